// The scenes around the levels: the world map, the skills, items and words
// screens, the tutorial and the ending.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/scene.hpp"
#include "lang/dictionary.hpp"
#include "level/level.hpp"
#include "progress/catalog.hpp"

namespace ekiroam::game {

class MapScene : public Scene {
 public:
  bool confirmNG = false;
  std::vector<level::LevelPtr> mains;
  std::map<std::string, std::vector<level::LevelPtr>> sides;
  int sel = 0;
  int side = 0;
  std::string msg;

  LoopRule Loop() const override { return LoopRule::MapMusic; }
  void Draw(Game& g, gfx::Image& screen) override;
  core::Status Update(Game& g) override;
  // The selected level, or nullptr when there are no main levels.
  const level::Level* current() const;
};

std::shared_ptr<MapScene> NewMapScene(Game& g);

class SkillsScene : public Scene {
 public:
  std::shared_ptr<Scene> back;
  std::vector<progress::Skill> skills;
  int sel = 0;
  int top = 0;
  std::string msg;

  LoopRule Loop() const override { return LoopRule::MapMusic; }
  void Draw(Game& g, gfx::Image& screen) override;
  core::Status Update(Game& g) override;
};
std::shared_ptr<SkillsScene> NewSkillsScene(Game& g, std::shared_ptr<Scene> back);

class ItemsScene : public Scene {
 public:
  std::shared_ptr<Scene> back;
  std::vector<progress::Item> items;
  int sel = 0;
  int top = 0;
  std::string msg;

  LoopRule Loop() const override { return LoopRule::MapMusic; }
  void Draw(Game& g, gfx::Image& screen) override;
  core::Status Update(Game& g) override;
};
std::shared_ptr<ItemsScene> NewItemsScene(Game& g, std::shared_ptr<Scene> back);

class WordsScene : public Scene {
 public:
  std::shared_ptr<Scene> back;
  std::vector<const lang::Entry*> entries;
  int sel = 0;
  int top = 0;
  std::string msg;

  LoopRule Loop() const override { return LoopRule::MapMusic; }
  void Draw(Game& g, gfx::Image& screen) override;
  core::Status Update(Game& g) override;
};
std::shared_ptr<WordsScene> NewWordsScene(Game& g, std::shared_ptr<Scene> back);

class TutorialScene : public Scene {
 public:
  explicit TutorialScene(std::shared_ptr<Scene> backTo) : back(std::move(backTo)) {}
  std::shared_ptr<Scene> back;
  int page = 0;

  LoopRule Loop() const override { return LoopRule::MapMusic; }
  void Draw(Game& g, gfx::Image& screen) override;
  core::Status Update(Game& g) override;
};

class EndingScene : public Scene {
 public:
  double t = 0;
  int phase = 0;  // 0 flight, 1 summary, 2 credits, 3 done
  std::vector<std::string> lines;

  LoopRule Loop() const override { return LoopRule::MapMusic; }
  void Draw(Game& g, gfx::Image& screen) override;
  core::Status Update(Game& g) override;
};
// Plays the aeroplane and splits the credits into lines.
std::shared_ptr<EndingScene> NewEndingScene(Game& g);

// The effect of a skill or item in words, for the lists and the shop.
std::string effectText(const Game& g, const progress::Effect& e);

}  // namespace ekiroam::game
