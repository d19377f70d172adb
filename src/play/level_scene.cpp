#include "play/level_scene.hpp"

#include <algorithm>
#include <cmath>

#include "core/format.hpp"
#include "game/game.hpp"
#include "minigame/rand_src.hpp"
#include "play/pause_scene.hpp"
#include "play/result_scene.hpp"

namespace ekiroam::play {

using game::kTick;
using ui::kScreenW;

std::shared_ptr<LevelScene> newLevelSceneFor(Game& g, level::LevelPtr lvl, const std::string& id,
                                             const rng::Seed& seed, int endlessStep) {
  auto s = std::make_shared<LevelScene>();
  s->id = id;
  s->endless = endlessStep >= 0;
  s->endlessStep = std::max(0, endlessStep);
  s->owned = std::move(lvl);
  sim::RunOptions opts = g.runOptions(id, seed, s->chain, s->endless);
  // The chain from the loaded list starts with the loaded copy of this level;
  // the run rides the fresh copy first and the rest of the chain after it.
  s->run = sim::NewRun(*s->owned, opts);
  s->rng = rng::Seed{1, 2}.New();
  // A level's card of what is new in it comes once, before its first run.
  s->briefing = !s->endless && !s->owned->Briefing.Get(g.Assets->lang).empty() && !g.Progress->Briefed[id];
  s->rebind(g);
  return s;
}

void LevelScene::rebind(Game& g) {
  level = run->Level;
  int w = 0, h = 0;
  if (!level->Floors.empty() && !level->Floors[0].Grid.empty()) {
    h = static_cast<int>(level->Floors[0].Grid.size());
    w = static_cast<int>(level->Floors[0].Grid[0].size());
  }
  cam = sim::NewCamera(kScreenW, kScreenH, 16.0 * w, 16.0 * h);
  cam.Margin = 16;
  lastPhase.clear();
  particles.clear();
  buildTracks();
  buildPosters();
  g.startChatter(level->Noise);
  for (const auto& t : tracks) lastPhase[t.tile] = run->PlatformPhase(t.tile).first;
  followPlayer();
}

void LevelScene::followPlayer() {
  const sim::Mover& m = run->Player;
  double px = 16.0 * m.Tile.X + 8, py = 16.0 * m.Tile.Y + 8;
  if (m.Moving()) {
    px = 16.0 * m.Tile.X + 16.0 * (m.Target.X - m.Tile.X) * m.Progress + 8;
    py = 16.0 * m.Tile.Y + 16.0 * (m.Target.Y - m.Tile.Y) * m.Progress + 8;
  }
  cam.Follow(px, py);
}

core::Status LevelScene::Update(Game& g) {
  if (briefing) {
    // Any of the keys that go on closes it, Esc too: the card is skipped.
    if (confirmJustPressed(g.input) || backJustPressed(g.input)) {
      briefing = false;
      g.Progress->Briefed[id] = true;
      g.Save();
    }
    return core::Ok();
  }
  // A player called away from the window finds the level paused, not lost.
  if (g.input.Devices.FocusLost && run->Outcome == sim::OutcomePlaying) {
    g.OpenOver(std::make_shared<PauseScene>(endless));
    return core::Ok();
  }
  if (shop) {
    updateShop(g);
    return core::Ok();
  }
  updateEffects(g);
  updateSfx(g);
  updateTips(g);
  highlight = !endless && g.Beginner();

  if (run->MiniOpen()) {
    auto [mx, my] = miniMoveXY(g.input);
    minigame::Input in;
    in.Move = my;
    in.MoveX = mx;
    in.Confirm = confirmJustPressed(g.input) ||
                 (g.input.Devices.Clicked && clickMini(g.input.Devices.MouseX, g.input.Devices.MouseY));
    in.Hold = confirmHeld(g.input);
    in.Cancel = backJustPressed(g.input);
    run->StepMini(kTick, in);
    if (run->Level != level) rebind(g);
  } else if (backJustPressed(g.input) || pausePressed(g.input)) {
    g.OpenOver(std::make_shared<PauseScene>(endless));
    return core::Ok();
  } else {
    if (letterJustPressed(g.input, 'b') && !run->Player.Moving() &&
        level->At(run->Player.Tile) == level::TileKiosk) {
      openShop(g);
      return core::Ok();
    }
    if (helpJustPressed(g.input)) run->AskHelp();
    if (mapJustPressed(g.input)) hideMap = !hideMap;
    // Waiting for a train on its way goes four times as fast, every tick
    // stepped as usual, until it comes in or the player moves on.
    const sim::Dir dir = dirInput(g.input);
    const bool confirm = confirmJustPressed(g.input);
    if (waitJustPressed(g.input) && run->CanWaitForTrain()) fastWait = !fastWait;
    if (dir != sim::DirNone || confirm) fastWait = false;
    for (int i = 0; i < (fastWait ? kWaitSpeed : 1); ++i) {
      run->Step(kTick, dir, confirm && i == 0);
      if (fastWait && !run->CanWaitForTrain()) fastWait = false;
    }
    animT = run->Player.Moving() ? animT + kTick : 0;
    followPlayer();
  }
  if (run->Outcome != sim::OutcomePlaying && !booked) {
    booked = true;
    outcome = g.levelEnded(*run, id);
    if (endless) g.endlessGoalEnded(*run, outcome);
    g.OpenOver(std::make_shared<ResultScene>(*run, outcome, id, endless));
  }
  return core::Ok();
}

void LevelScene::updateSfx(Game& g) {
  const sim::Run& r = *run;
  if (sfx.init) {
    if (r.GatePasses > sfx.gatePasses) {
      g.Play("gate-beep", 0.7);
    } else if ((r.DeniedAt >= 0 && r.DeniedAt != sfx.deniedAt) ||
               (r.NoExitAt >= 0 && r.NoExitAt != sfx.noExitAt)) {
      g.Play("gate-deny", 0.7);
    }
    if (r.Served > sfx.served) {
      if (sfx.facility && !r.Facility.Active)
        g.Play("toilet", 0.6);
      else
        g.Play("kiosk", 0.7);
    }
    if (r.LearnedAt >= 0 && r.LearnedAt != sfx.learnedAt) g.Play("learn", 0.8);
    if (r.TransferAt >= 0 && r.TransferAt != sfx.transferAt) g.Play("transfer", 0.8);
    if (r.StaffCalls > sfx.staffCalls) g.Play("staff", 0.7);
    if (r.MiniOpen() && !sfx.mini) g.Play("confirm", 0.5);
    if (r.FlashAt >= 0 && r.FlashAt != sfx.flashAt && r.FlashKey != "hud.transfer_done" &&
        r.FlashKey != "hud.staff_unlocked")
      g.Play("cancel", 0.6);
    if (r.Outcome != sfx.outcome) {
      if (r.Outcome == sim::OutcomeWon) g.Play("win", 0.9);
      if (r.Outcome == sim::OutcomeLost) g.Play("lose", 0.9);
    }
  }
  sfx.init = true;
  sfx.gatePasses = r.GatePasses;
  sfx.served = r.Served;
  sfx.staffCalls = r.StaffCalls;
  sfx.deniedAt = r.DeniedAt;
  sfx.noExitAt = r.NoExitAt;
  sfx.learnedAt = r.LearnedAt;
  sfx.transferAt = r.TransferAt;
  sfx.flashAt = r.FlashAt;
  sfx.facility = r.Facility.Active;
  sfx.mini = r.MiniOpen();
  sfx.outcome = r.Outcome;
}

void LevelScene::openShop(Game& g) {
  std::vector<std::string> ids = level->Shop;
  if (ids.empty()) {
    std::vector<const progress::Item*> pool = g.Catalog.Purchasable();
    rng::Rand r = run->Seed.Derive("shop").New();
    r.Shuffle(static_cast<int>(pool.size()),
              [&](int i, int j) { std::swap(pool[static_cast<size_t>(i)], pool[static_cast<size_t>(j)]); });
    for (size_t i = 0; i < pool.size() && i < 5; ++i) ids.push_back(pool[i]->ID);
  }
  shopState st;
  for (const auto& id : ids)
    if (const progress::Item* it = g.Catalog.Item(id)) st.items.push_back(*it);
  shop = std::move(st);
}

void LevelScene::updateShop(Game& g) {
  if (backJustPressed(g.input) || letterJustPressed(g.input, 'b')) {
    shop.reset();
    return;
  }
  int n = static_cast<int>(shop->items.size());
  if (n == 0) return;
  shop->cursor = ((shop->cursor + menuMove(g.input)) % n + n) % n;
  if (!confirmJustPressed(g.input)) return;
  const progress::Item& item = shop->items[static_cast<size_t>(shop->cursor)];
  if (g.Progress->Own(item.ID)) {
    shop->msg = g.Assets->T("shop.owned");
  } else if (g.Progress->Buy(g.Catalog, item.ID, [&](int yen) { return g.Wallet->PayCash(yen); })) {
    shop->msg = core::Sprintf(g.Assets->T("shop.bought"), item.Name.Get(g.Assets->lang));
    g.Save();
  } else {
    shop->msg = g.Assets->T("shop.too_expensive");
  }
}

bool LevelScene::clickMini(int x, int y) {
  // Where the minigame screens draw their choices (see mini_draw.cpp): rows
  // 12 pixels apart from y 72 in a panel from x 12 to 308; cars side by side
  // from x 20 at y 84.
  auto rowAt = [&](int n, int x1) {
    return x >= 18 && x < x1 && y >= 71 ? ((y - 71) / 12 < n ? (y - 71) / 12 : -1) : -1;
  };
  int want = -1, n = 0;
  minigame::Input step;
  const int* cursor = nullptr;
  if (auto* tk = std::get_if<minigame::Ticket>(&run->Mini); tk && tk->Stage == minigame::TicketChooseDest) {
    n = static_cast<int>(tk->Options.size());
    want = rowAt(n, 302);
    step.Move = 1;
    cursor = &tk->Cursor;
  } else if (auto* pay = std::get_if<minigame::Payer>(&run->Mini)) {
    n = static_cast<int>(pay->Options.size());
    want = rowAt(n, 238);
    step.MoveX = 1;
    cursor = &pay->Cursor;
  } else if (auto* cp = std::get_if<minigame::CarPick>(&run->Mini);
             cp && cp->Alighting <= minigame::timeEps) {
    n = static_cast<int>(cp->Cars.size());
    const int w = std::min(64, 280 / std::max(1, n) - 4);
    if (y >= 84 && y < 117 && x >= 20 && (x - 20) % (w + 4) < w) want = (x - 20) / (w + 4);
    if (want >= n) want = -1;
    step.MoveX = 1;
    cursor = &cp->Cursor;
  }
  if (want < 0 || cursor == nullptr) return false;
  for (int i = 0; i < n && *cursor != want; ++i) run->StepMini(0, step);
  return *cursor == want;
}

// ---- the script's questions

bool LevelScene::ForceUrge(const std::string& name) {
  for (auto& m : run->Party.Members) {
    if (m.Name == name) {
      m.Meters.Drink = 5.0;
      m.Urge = sim::UrgeThirsty;
      return true;
    }
  }
  return false;
}

bool LevelScene::LevelOver() { return run->Outcome != sim::OutcomePlaying; }

bool LevelScene::RideAtDest() {
  const auto* ride = std::get_if<minigame::Ride>(&run->Mini);
  return ride == nullptr || ride->Index == ride->Dest;
}

std::string LevelScene::TrackPhaseName() {
  sim::TrackInfo t = run->NearTrack(2);
  if (!t.Found) return "";
  return level::String(t.Phase);
}

bool LevelScene::TrainHere() {
  auto p = run->PlatformHere();
  return p && p->Train != nullptr && p->Boardable;
}

bool LevelScene::PlayerMoving() { return run->Player.Moving(); }
level::Point LevelScene::PlayerTile() { return run->Player.Tile; }

bool LevelScene::MiniPick(const std::string& text) {
  if (!run->MiniOpen()) return true;
  minigame::Input in;
  bool step = false;
  if (const auto* cp = std::get_if<minigame::CarPick>(&run->Mini)) {
    if (text == "calm") {
      int best = -1;
      for (size_t i = 0; i < cp->Cars.size(); ++i) {
        const auto& c = cp->Cars[i];
        if (c.WomenOnly) continue;
        if (best < 0 || c.Crowd < cp->Cars[static_cast<size_t>(best)].Crowd) best = static_cast<int>(i);
      }
      if (best >= 0 && best != cp->Cursor) step = true, in.MoveX = 1;
    }
  } else if (const auto* tu = std::get_if<minigame::TopUp>(&run->Mini)) {
    if (tu->Stage == minigame::TopUpMenu && tu->Cursor >= 0 &&
        static_cast<size_t>(tu->Cursor) < tu->Buttons.size() &&
        tu->Buttons[static_cast<size_t>(tu->Cursor)] != text)
      step = true, in.MoveX = 1;
    else if (tu->Stage == minigame::TopUpPickMember && tu->Cursor >= 0 &&
             static_cast<size_t>(tu->Cursor) < tu->Members.size() &&
             tu->Members[static_cast<size_t>(tu->Cursor)] != text)
      step = true, in.Move = 1;
  } else if (const auto* pay = std::get_if<minigame::Payer>(&run->Mini)) {
    if (pay->Cursor >= 0 && static_cast<size_t>(pay->Cursor) < pay->Options.size()) {
      const auto& o = pay->Options[static_cast<size_t>(pay->Cursor)];
      if (o.Name != text && !(text == "cash" && o.Cash)) step = true, in.MoveX = 1;
    }
  } else if (const auto* tk = std::get_if<minigame::Ticket>(&run->Mini)) {
    if (tk->Stage == minigame::TicketChooseDest && tk->Cursor >= 0 &&
        static_cast<size_t>(tk->Cursor) < tk->Options.size() &&
        tk->Options[static_cast<size_t>(tk->Cursor)].Dest != text)
      step = true, in.Move = 1;
  }
  if (!step) return true;
  run->StepMini(0, in);
  return false;
}

}  // namespace ekiroam::play
