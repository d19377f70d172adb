// The small menu scenes: the title, the first language choice and the
// settings screen. All are vertical lists moved with the menu keys.
#pragma once

#include <memory>
#include <string>

#include "game/scene.hpp"

namespace ekiroam::game {

class TitleScene : public Scene {
 public:
  int sel = 0;
  double t = 0;
  bool confirm = false;  // quit asked once

  LoopRule Loop() const override { return LoopRule::MapMusic; }
  void Draw(Game& g, gfx::Image& screen) override;
  core::Status Update(Game& g) override;
};

class LangScene : public Scene {
 public:
  int sel = 0;

  LoopRule Loop() const override { return LoopRule::MapMusic; }
  void Draw(Game& g, gfx::Image& screen) override;
  core::Status Update(Game& g) override;
};

class SettingsScene : public Scene {
 public:
  explicit SettingsScene(std::shared_ptr<Scene> backTo) : back(std::move(backTo)) {}
  std::shared_ptr<Scene> back;
  int sel = 0;

  // Opened from the pause menu it keeps the level's sound; from the title
  // or the map, the map music.
  LoopRule Loop() const override { return back ? back->Loop() : LoopRule::MapMusic; }
  void Draw(Game& g, gfx::Image& screen) override;
  core::Status Update(Game& g) override;
};

class LevelScene;

// The pause menu laid over a running level; the level does not advance.
class PauseScene : public Scene {
 public:
  explicit PauseScene(std::shared_ptr<LevelScene> level) : from(std::move(level)) {}
  std::shared_ptr<LevelScene> from;
  int sel = 0;
  bool confirm = false;

  LoopRule Loop() const override { return LoopRule::Keep; }
  void Draw(Game& g, gfx::Image& screen) override;
  core::Status Update(Game& g) override;
};

// The fixed list of languages.
inline constexpr const char* kLanguages[] = {"sv", "en"};

}  // namespace ekiroam::game
