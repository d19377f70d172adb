// The skill tree.
#include "scenes/skills_scene.hpp"

#include <algorithm>

#include "core/format.hpp"
#include "core/utf8.hpp"
#include "game/game.hpp"
#include "scenes/scene_kit.hpp"
#include "ui/colors.hpp"

namespace ekiroam::scenes {

using ui::repeatText;

namespace {

// A skill group in the player's language ("Chizu" is the map group); the
// catalogue's own name where the texts have none.
std::string branchName(const Assets& a, const std::string& branch) {
  const std::string key = "skills.branch." + core::AsciiLower(branch);
  std::string name = a.T(key);
  return name == key ? branch : name;
}

}  // namespace

std::shared_ptr<SkillsScene> NewSkillsScene(Game& g) {
  auto s = std::make_shared<SkillsScene>();
  s->skills = g.Catalog.Skills;
  std::stable_sort(s->skills.begin(), s->skills.end(),
                   [](const progress::Skill& a, const progress::Skill& b) {
                     if (a.Branch != b.Branch) return a.Branch < b.Branch;
                     return a.Requires.size() < b.Requires.size();
                   });
  return s;
}

core::Status SkillsScene::Update(Game& g) {
  if (backJustPressed(g.input) || letterJustPressed(g.input, 't')) {
    g.Return();
    return core::Ok();
  }
  scroll(g.input, std::ssize(skills), 8, sel, top);
  if (skills.empty() || !confirmJustPressed(g.input)) return core::Ok();
  const progress::Skill& sk = skills[static_cast<size_t>(sel)];
  const Assets& a = *g.Assets;
  if (g.Progress->Has(sk.ID)) {
    msg = a.T("skills.already");
  } else if (g.Progress->Unlock(g.Catalog, sk.ID)) {
    msg = core::Sprintf(a.T("skills.unlocked"), sk.Name.Get(a.lang));
    g.Save();
  } else if (g.Progress->SkillPoints < sk.Cost) {
    msg = core::Sprintf(a.TN("skills.need_points", sk.Cost), sk.Cost);
  } else {
    msg = a.T("skills.need_req");
  }
  return core::Ok();
}

void SkillsScene::Draw(Game& g, gfx::Image& s) {
  const Assets& a = *g.Assets;
  const progress::Progress& p = *g.Progress;
  listFrame(a, s, a.T("skills.title"),
            core::Sprintf("%s %d   %s %d  %s %d", a.T("map.skill_points"), p.SkillPoints, a.T("map.level"),
                          p.Level(), a.T("skills.to_next"), progress::XPToNext(p.XP)));
  for (int row = 0; row < 8 && top + row < std::ssize(skills); ++row) {
    const int i = top + row;
    const progress::Skill& sk = skills[static_cast<size_t>(i)];
    const int y = 30 + 12 * row;
    if (i == sel) gfx::FillRect(s, kInset, y - 1, kWideW, kLineH, kLine);
    a.Draw(s, a.fitText(branchName(a, sk.Branch), 70), kMargin, y, kDim);
    const bool owned = p.Has(sk.ID);
    gfx::Color c = owned ? kGreen : p.CanUnlock(g.Catalog, sk.ID) ? kAccent : kDim;
    a.Draw(s, a.fitText(sk.Name.Get(a.lang), 108), 80, y, c);
    if (!sk.Requires.empty()) {
      std::vector<std::string> names;
      for (const auto& id : sk.Requires) {
        const progress::Skill* r = g.Catalog.Skill(id);
        names.push_back(r != nullptr ? r->Name.Get(a.lang) : id);
      }
      a.Draw(s, a.fitText("← " + core::Join(names, ", "), 80), 190, y, kDim);
    }
    std::string mark = owned ? "✓" : repeatText("●", sk.Cost);
    a.Draw(s, mark, kTextRight - a.Width(mark), y, c);
  }
  if (!skills.empty())
    a.drawLines(s, a.wrapLine({{skills[static_cast<size_t>(sel)].Desc.Get(a.lang), kWhite}}, kTextW), 8, 130);
  // What the dots and SP mean, until a message takes the row.
  if (!msg.empty()) {
    a.Draw(s, msg, kMargin, kMessageY, kAccent);
  } else {
    a.Draw(s, a.fitText(a.T("skills.legend"), kTextW), kMargin, kMessageY, kDim);
  }
  a.Draw(s, a.T("skills.hint"), kMargin, kHintY - 1, kDim);
}

}  // namespace ekiroam::scenes
