/*
 * Runs the shooting range game: a moving target, a clock, levels that need a score, and a payout.
 * While TargetEntered is set, Update takes its steps in a fixed order and they talk through shared
 * flags: MoveTargets separates play from the pauses with level text, LevelUp carries a passed
 * level into the next frame, and GameOver leads to EndGame. A level opens with its text, then the
 * target and clock start together. EndGame pays out and puts the state back for a new game.
 */
#include "missions/GunStoreScript.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "combat/GunIK.h"
#include "core/GUIControls.h"
#include "core/SaveKeys.h"
#include "missions/CompleteMissions.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/PreferenceStore.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "vehicles/CarEnterExit.h"

using platform::SceneObject;
using platform::Vector3;

namespace {

// Picture and collider change together, so a hidden marker cannot be entered.
void ShowMarker(SceneObject* marker, bool show) {
    if (!marker) return;
    if (auto* r = marker->GetComponent<platform::MeshRenderer>()) r->SetEnabled(show);
    if (auto* c = marker->GetComponent<platform::CapsuleCollider>()) c->SetEnabled(show);
}

}  // namespace

// Numbers are 1-based; anything else gives null, which callers treat as no target.
SceneObject* GunStoreScript::TargetAt(int index) const {
    switch (index) {
        case 1: return Target1.get();
        case 2: return Target2.get();
        case 3: return Target3.get();
        default: return nullptr;
    }
}

void GunStoreScript::Start() {
    TargetEntered = false;
    Score = 0;
    Level = 1;
    LevelTime = kFirstLevelTime;
    LevelTextTimer = kLevelTextTime;
    MoveTargets = false;
    SetTargets();
}

void GunStoreScript::OnEnable() {
    stateReg_ = platform::StateRegistry::Scoped("GunStoreScript", [this](platform::StateNode& s) {
        s.Set("enabled", enabled());
        s.Set("CurrentTarget", CurrentTarget);
        s.Set("TargetVelocity", TargetVelocity);
        s.Set("LevelTime", LevelTime);
        s.Set("GameOver", GameOver);
        s.Set("ShowLevelText", ShowLevelText);
        if (SceneObject* t = TargetAt(CurrentTarget)) s.Set("TargetX", t->transform().localPosition().x);
        if (TargetEnter)
            if (auto* r = TargetEnter->GetComponent<platform::MeshRenderer>()) s.Set("MarkerShown", r->enabled());
    });
}

// The registered function captures this object, so it must not stay registered once the component
// is off.
void GunStoreScript::OnDisable() { stateReg_.Reset(); }

void GunStoreScript::SetTargets() {
    // The targets are shown and hidden through their parents. With CurrentTarget at 0 their
    // visibility is left alone, but all are still centred.
    if (CurrentTarget != 0)
        for (int i = 1; i <= 3; ++i)
            if (SceneObject* t = TargetAt(i))
                if (platform::Transform* parent = t->transform().parent())
                    parent->gameObject().SetActive(i == CurrentTarget);
    for (int i = 1; i <= 3; ++i)
        if (SceneObject* t = TargetAt(i)) {
            Vector3 p = t->transform().localPosition();
            t->transform().SetLocalPosition({0, p.y, p.z});
        }
    // The stored positions must match the x of 0 just set, or a target would jump on its first
    // move.
    CurrentTargetPosX = {};
    TargetPosI = {};
}

void GunStoreScript::Show(platform::Text* text, bool show) {
    if (text) text->SetEnabled(show);
}

void GunStoreScript::Update() {
    const float dt = platform::Time::deltaTime();
    if (TargetEntered) {
        // 1.
        if (MoveTargets) MoveTarget(dt);
        // 2.
        HoldPlayer();
        // 3.
        ClockStep(dt);
        // 4.
        LevelUpStep();
        // 5.
        UpdateTexts();
        // 6.
        LevelTextStep(dt);
    }
    MarkerStep();
    // A one-time request: the texts come up and the flag drops. The game-over block comes after
    // it, so it wins if both are set in one frame.
    if (ShowText) {
        Show(TimeText.get(), true);
        Show(ScoreText.get(), true);
        Show(LevelText.get(), true);
        ShowLevelText = true;
        ShowText = false;
    }
    // Repeats every frame until EndGame clears the flag; the level text stays up because it
    // carries the result.
    if (GameOver) {
        Show(TimeText.get(), false);
        Show(ScoreText.get(), false);
        Show(LevelText.get(), true);
        GUIControls::ResetWeaponTarget = true;
        CarEnterExit::InGunStore = false;
        ShowText = false;
    }
}

// Moves just the local x. At velocity 1 the first leg takes 4 s and each full crossing 8 s.
// Clamping at the ends stops a long frame from carrying the target past them.
void GunStoreScript::MoveTarget(float dt) {
    SceneObject* t = TargetAt(CurrentTarget);
    if (!t) return;
    const size_t i = static_cast<size_t>(CurrentTarget - 1);
    float& x = CurrentTargetPosX[i];
    // Out to -4 first, then across to +4 and back.
    if (TargetPosI[i]) {
        x += dt * TargetVelocity;
        if (x >= kTravel) x = kTravel, TargetPosI[i] = false;
    } else {
        x -= dt * TargetVelocity;
        if (x <= -kTravel) x = -kTravel, TargetPosI[i] = true;
    }
    Vector3 p = t->transform().localPosition();
    t->transform().SetLocalPosition({x, p.y, p.z});
}

void GunStoreScript::HoldPlayer() {
    if (!Player || !TargetEnter) return;
    const Vector3 p = Player->transform().position();
    const Vector3 m = TargetEnter->transform().position();
    // The axes are tested separately, so the allowed area is a square round the marker. Height is
    // ignored and kept.
    if (std::fabs(p.x - m.x) > kHoldDistance || std::fabs(p.z - m.z) > kHoldDistance)
        Player->transform().SetPosition({m.x, p.y, m.z});
}

void GunStoreScript::ClockStep(float dt) {
    // A level passed in the clock's last frame still counts.
    if (LevelTime <= 0 || LevelUp) return;
    // Time runs just while the target moves, so reading the level text costs none.
    if (MoveTargets) LevelTime -= dt;
    if (LevelTime <= 0) {
        MoveTargets = false;
        // The clock is refilled at once, but with MoveTargets off it stands still and cannot run
        // out a second time.
        LevelTime = kLevelTime;
        LevelTextTimer = kLevelTextTime;
        GameOver = true;
        ShowLevelText = true;
    }
}

void GunStoreScript::LevelUpStep() {
    if (LevelUp) {
        LevelUp = false;
        Level += 1;
        // Points above the goal do not carry over, and the zero keeps the check below from passing
        // another level straight away.
        Score = 0;
        LevelTime = kLevelTime;
        LevelTextTimer = kLevelTextTime;
        ShowLevelText = true;
        Show(LevelText.get(), true);
        MoveTargets = false;
        // From target 1 at velocity 1, levels 1 to 3 use targets 1 to 3; level 4 returns to target
        // 1 at velocity 2, level 7 at velocity 3.
        if (++CurrentTarget > 3) {
            CurrentTarget = 1;
            TargetVelocity += 1;
        }
        SetTargets();
    }
    // Flagged for the next frame, so that the hit's frame still shows 500.
    if (Score >= kLevelScore && !GameOver) LevelUp = true;
}

void GunStoreScript::UpdateTexts() {
    if (TimeText) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "Time: %.1fs", static_cast<double>(std::max(LevelTime, 0.0f)));
        TimeText->text = buf;
    }
    // The score text is rebuilt just when the number changes.
    if (ScoreText && Score != shownScore_) {
        ScoreText->text = "Score: " + std::to_string(Score);
        shownScore_ = Score;
    }
}

// Handles the pause between levels and after the game. When the timer runs out, either play starts
// or EndGame closes the game; during play it does nothing.
void GunStoreScript::LevelTextStep(float dt) {
    if (!ShowLevelText || MoveTargets) return;
    LevelTextTimer -= dt;
    if (GameOver) {
        const int reward = GameOverReward(Level);
        if (LevelText)
            LevelText->text = "Game Over\nLevel: " + std::to_string(Level) + "\n+$" + std::to_string(reward);
        if (LevelTextTimer <= 0) EndGame();
        return;
    }
    if (LevelText) LevelText->text = Level == 1 ? "Level 1\nScore 500 points" : "Level: " + std::to_string(Level);
    if (LevelTextTimer <= 0) {
        MoveTargets = true;
        LevelTextTimer = kLevelTextTime;
        ShowLevelText = false;
        Show(LevelText.get(), false);
        Show(TimeText.get(), true);
    }
}

void GunStoreScript::EndGame() {
    LevelTextTimer = kLevelTextTime;
    Score = 0;
    // The payout and the saved level both need the level reached, so they must come before Level
    // goes back to 1.
    const int reward = GameOverReward(Level);
    GUIControls::TotalCoins = GUIControls::AddSaturated(GUIControls::TotalCoins, reward);
    if (GUIControls* hub = GUIControls::Find()) hub->UpdateCoinsText();
    auto& prefs = platform::PreferenceStore::Instance();
    // The saved level only rises: reaching 3 after a stored 5 leaves 5.
    if (Level > prefs.GetInt(SaveKeys::GunLevel)) prefs.SetInt(SaveKeys::GunLevel, Level);
    // A story mission played meanwhile ends with the range's game (unless it was completed).
    if (CompleteMissions::MissionsCompleting) CompleteMissions::MissionTime = 0;
    ShowLevelText = false;
    Show(LevelText.get(), false);
    GameOver = false;
    LevelUp = false;
    // The next game's first level has its full 20 s again.
    LevelTime = kFirstLevelTime;
    if (Collider) Collider->SetEnabled(true);
    CurrentTarget = 1;
    Level = 1;
    TargetVelocity = 1;
    GunIK::ResetWeaponAim = true;
    SetTargets();
    // Stops the game steps in Update until the flag is set again; the marker check goes on.
    TargetEntered = false;
}

void GunStoreScript::MarkerStep() {
    if (!Player || !TargetEnter) return;
    auto* r = TargetEnter->GetComponent<platform::MeshRenderer>();
    // The renderer's state serves as the flag: a visible marker needs nothing.
    if (!r || r->enabled()) return;
    // Waiting for some distance keeps the collider from coming back around a player who still
    // stands on the spot.
    if (Vector3::Distance(Player->transform().position(), TargetEnter->transform().position()) > kMarkerBackDistance)
        ShowMarker(TargetEnter.get(), true);
}
