/*
 * Carries one level from its briefing card to its result: a factory builds the run and the scene
 * state around it, each tick feeds it input, and drawing only reads it. A tick goes to the first
 * thing that claims it, in the order briefing card, lost focus, shop, minigame, walking, and the
 * first three return before the run is stepped. Whenever the run moves to another leg, level,
 * camera and world view must be bound to it again. Sounds come from comparing the run with a
 * snapshot of the tick before.
 */
#include "play/level_scene.hpp"

#include <algorithm>
#include <cmath>

#include "core/format.hpp"
#include "game/game.hpp"
#include "minigame/rand_src.hpp"
#include "play/mini_draw.hpp"
#include "play/pause_scene.hpp"
#include "play/result_scene.hpp"

namespace ekiroam::play {

using game::kTick;

std::shared_ptr<LevelScene> newLevelSceneFor(Game& g, level::LevelPtr lvl, const std::string& id,
                                             const rng::Seed& seed, int endlessStep) {
  auto s = std::make_shared<LevelScene>();
  s->id = id;
  s->endless = endlessStep >= 0;
  s->endlessStep = std::max(0, endlessStep);
  // The level moves into the scene before the run is made, because the run is built on a reference
  // to it. From here on lvl is empty and only s->owned may be used.
  s->owned = std::move(lvl);
  sim::RunOptions opts = game::NewRunOptions(g, id, seed, s->chain, s->endless);
  // The chain from the loaded list starts with the loaded copy of this level;
  // the run rides the fresh copy first and the rest of the chain after it.
  s->run = sim::NewRun(*s->owned, opts);
  // A level's card of what is new in it comes once, before its first run.
  // Looked up without inserting: a card not yet shown leaves no entry in the save.
  const auto briefed = g.Progress->Briefed.find(id);
  const bool shown = briefed != g.Progress->Briefed.end() && briefed->second;
  // An entry that holds false counts the same as no entry: the card is still due. Goals of the
  // endless run never show one.
  s->briefing = !s->endless && !s->owned->Briefing.Get(g.Assets->lang).empty() && !shown;
  s->rebind(g);
  return s;
}

// Needed at the start and after every change of leg. Until it has run, level is null or still
// names the leg before.
void LevelScene::rebind(Game& g) {
  level = run->Level;
  int w = 0, h = 0;
  // The size in tiles comes from the first floor alone: 20 rows of 60 tiles give h = 20 and w =
  // 60. A level without a floor or rows keeps 0 by 0 instead of reading past an empty grid.
  if (!level->Floors.empty() && !level->Floors[0].Grid.empty()) {
    h = std::ssize(level->Floors[0].Grid);
    w = std::ssize(level->Floors[0].Grid[0]);
  }
  cam = sim::NewCamera(kScreenW, kScreenH, kTile * w, kTile * h);
  cam.Margin = kTile;
  world.Build(*run);
  game::StartChatter(g, level->Noise);
  followPlayer();
}

void LevelScene::followPlayer() {
  // The camera follows the middle of the leader's figure.
  auto [x, y] = run->Player.WorldPos(kTile);
  cam.Follow(x + kTile / 2.0, y + kTile / 2.0);
}

sceneView LevelScene::View() const {
  const sim::Run& r = *run;
  sceneView v{*level, cam};
  v.endless = endless;
  v.endlessStep = endlessStep;
  v.highlight = highlight;
  v.fastWait = fastWait;
  v.waitSpeed = kWaitSpeed;
  // False as soon as a card, the shop or a minigame covers the station or the run has ended; Draw
  // then leaves the minimap out.
  v.open = r.Outcome == sim::OutcomePlaying && !r.MiniOpen() && !shop && !briefing;
  v.briefing = briefing;
  return v;
}

void LevelScene::Draw(Game& g, gfx::Image& screen) {
  // Drawing sees the run as it stands and cannot change it; only Update
  // steps it.
  const sim::Run& r = *run;
  const sceneView v = View();
  frame f;
  f.world = world.Draw(g, screen, r, cam, animT);
  // Each part gets what the earlier ones put into f, so the order of these calls is also an order
  // of data. What is drawn later also lies on top.
  f.hud = hud.Draw(g, screen, r, v, f.world);
  f.bands = tips.Draw(g, screen, r, v, f);
  if (v.open && !hideMap) minimap.Draw(*g.Assets, screen, r, v, f);
  if (r.MiniOpen()) DrawMinigame(*g.Assets, screen, r, miniTexts);
  if (shop) shop->Draw(g, screen);
  if (briefing) DrawBriefing(*g.Assets, screen, *level);
}

core::Status LevelScene::Update(Game& g) {
  if (briefing) {
    // Any of the keys that go on closes it, Esc too: the card is skipped.
    if (confirmJustPressed(g.input) || backJustPressed(g.input)) {
      briefing = false;
      // Noted on closing rather than on showing, so a card that was never closed comes again. The
      // return below keeps the same key press from also acting in the run.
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
    if (!shop->Update(g)) shop.reset();
    return core::Ok();
  }
  world.Update(g, *run);
  // Heard before the run is stepped below, so a sound answers the step of the tick before. What
  // changes while the shop is open is noticed on the first tick after it closes.
  updateSfx(g);
  tips.Update(g, *run, endless);
  highlight = !endless && g.Beginner();

  // Comes before the check for pause, so the back key cancels an open minigame instead of pausing
  // the level.
  if (run->MiniOpen()) {
    auto [mx, my] = miniMoveXY(g.input);
    minigame::Input in;
    in.Move = my;
    in.MoveX = mx;
    // A click first moves the cursor to the box that was hit, and counts as confirm only if it got
    // there. With the key pressed the click is not looked at, so the cursor stays where it is.
    in.Confirm =
        confirmJustPressed(g.input) ||
        (g.input.Devices.Clicked && ClickMinigame(*run, g.input.Devices.MouseX, g.input.Devices.MouseY));
    in.Hold =
        confirmHeld(g.input) || (g.input.Devices.MouseHeld &&
                                 HoldingInMinigame(*run, g.input.Devices.MouseX, g.input.Devices.MouseY));
    in.Cancel = backJustPressed(g.input);
    run->StepMini(kTick, in);
    // A step of the minigame can leave the run on its next leg; without this the map and camera
    // would stay with the old one.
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
    // Placed after the toggle, so a move or confirm in the same tick wins over the wait key.
    if (dir != sim::DirNone || confirm) fastWait = false;
    // Confirm goes to the first step only, or one press would act four times. The bound is read
    // anew each round: if the wait ends in the step with i = 1, fastWait drops, the bound becomes
    // 1 and i = 2 ends the loop.
    for (int i = 0; i < (fastWait ? kWaitSpeed : 1); ++i) {
      run->Step(kTick, dir, confirm && i == 0);
      if (fastWait && !run->CanWaitForTrain()) fastWait = false;
    }
    animT = run->Player.Moving() ? animT + kTick : 0;
    followPlayer();
  }
  // Outside both branches, so a run that ends in a minigame is booked like one that ends on foot.
  // The flag keeps later ticks from booking it again, and outcome must be filled before the calls
  // that take it.
  if (run->Outcome != sim::OutcomePlaying && !booked) {
    booked = true;
    outcome = game::LevelEnded(g, *run, id);
    if (endless) game::EndlessGoalEnded(g, *run, outcome);
    g.OpenOver(std::make_shared<ResultScene>(*run, outcome, id, endless));
  }
  return core::Ok();
}

void LevelScene::updateSfx(Game& g) {
  const sim::Run& r = *run;
  // The first tick only takes the snapshot, so the values a run starts with make no sound.
  if (sfx.init) {
    // Counters tell of an event by rising, the At fields by a new value that is not negative. A
    // pass through a gate silences a refusal noticed in the same tick.
    if (r.GatePasses > sfx.gatePasses) {
      g.Play("gate-beep", 0.7);
    } else if ((r.DeniedAt >= 0 && r.DeniedAt != sfx.deniedAt) ||
               (r.NoExitAt >= 0 && r.NoExitAt != sfx.noExitAt)) {
      g.Play("gate-deny", 0.7);
    }
    if (r.Served > sfx.served) {
      // A facility in use a tick ago and no longer now means the service just counted was that
      // one; otherwise it was the kiosk.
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
  // Follows all the comparisons. A field compared above but not copied here would sound every
  // tick: one gate pass against a kept 0 would beep without end.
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

void LevelScene::openShop(Game& g) { shop = OpenShop(g, *level, *run); }

// ---- the script's questions

bool LevelScene::ForceUrge(const std::string& name) {
  // Changes the first member of that name, meter and urge together; false means the party has no
  // such member.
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

// True also when no ride is open. With Index 3 and Dest 5 it is false until the two meet.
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

// Moves the cursor at most one step per call and returns true once nothing is left to move: for an
// option two steps on, two calls give false and the third true. It never confirms. A text that
// matches no option keeps giving false, so the caller must name one that is there.
bool LevelScene::MiniPick(const std::string& text) {
  if (!run->MiniOpen()) return true;
  minigame::Input in;
  bool step = false;
  if (const auto* cp = std::get_if<minigame::CarPick>(&run->Mini)) {
    if (text == "calm") {
      // Finds the least crowded car that is not women-only. The strict comparison keeps the first
      // of equals: crowds 2, 1, 1 give index 1. If every car is women-only, best stays -1 and the
      // cursor is left alone.
      int best = -1;
      for (int i = 0; i < std::ssize(cp->Cars); ++i) {
        const auto& c = cp->Cars[static_cast<size_t>(i)];
        if (c.WomenOnly) continue;
        if (best < 0 || c.Crowd < cp->Cars[static_cast<size_t>(best)].Crowd) best = i;
      }
      if (best >= 0 && best != cp->Cursor) step = true, in.MoveX = 1;
    }
  } else if (const auto* tu = std::get_if<minigame::TopUp>(&run->Mini)) {
    if (tu->Stage == minigame::TopUpMenu && tu->Cursor >= 0 && tu->Cursor < std::ssize(tu->Buttons) &&
        tu->Buttons[static_cast<size_t>(tu->Cursor)] != text)
      step = true, in.MoveX = 1;
    else if (tu->Stage == minigame::TopUpPickMember && tu->Cursor >= 0 &&
             tu->Cursor < std::ssize(tu->Members) && tu->Members[static_cast<size_t>(tu->Cursor)] != text)
      step = true, in.Move = 1;
  } else if (const auto* pay = std::get_if<minigame::Payer>(&run->Mini)) {
    if (pay->Cursor >= 0 && pay->Cursor < std::ssize(pay->Options)) {
      const auto& o = pay->Options[static_cast<size_t>(pay->Cursor)];
      // The word "cash" fits the cash option whatever its name is.
      if (o.Name != text && !(text == "cash" && o.Cash)) step = true, in.MoveX = 1;
    }
  } else if (const auto* tk = std::get_if<minigame::Ticket>(&run->Mini)) {
    if (tk->Stage == minigame::TicketChooseDest && tk->Cursor >= 0 && tk->Cursor < std::ssize(tk->Options) &&
        tk->Options[static_cast<size_t>(tk->Cursor)].Dest != text)
      step = true, in.Move = 1;
  }
  if (!step) return true;
  // A step of no time moves the cursor without running the minigame's clock.
  run->StepMini(0, in);
  return false;
}

}  // namespace ekiroam::play
