#pragma once

#include <array>

#include "core/Statics.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/services/StateRegistry.h"

namespace platform {
class BoxCollider;
class SceneObject;
class Text;
}  // namespace platform

// Statics: one line each (see core/Statics.h).
#define GUNSTORESCRIPT_STATICS(X)                                                 \
    X(bool, TargetEntered, false) /* the player stands at the target range */     \
    X(bool, MoveTargets, false) /* a level is running */                           \
    X(bool, ShowText, false) /* the range was entered: show its texts */           \
    X(int, Score, 0) /* points of the running level */                             \
    X(int, Level, 0) /* the range's level, 1 up */

// The target range in the gun store: one of three targets slides to and fro, the player scores
// 500 points per level against the clock (20 s for the first level, 10 s after), and the game
// over pays $10 for each level passed and keeps the best level reached ("GunLevel").
class GunStoreScript : public platform::Behaviour {
public:
    BAYSIDE_STATICS(GunStoreScript, GUNSTORESCRIPT_STATICS)

    static constexpr int kLevelScore = 500;        // points that pass a level
    static constexpr float kFirstLevelTime = 20;   // seconds
    static constexpr float kLevelTime = 10;        // seconds, every later level
    static constexpr float kLevelTextTime = 2;     // seconds the level text stands
    static constexpr float kTravel = 4;            // metres either side of the target's rest
    static constexpr float kHoldDistance = 0.2f;   // metres the player may stray from the marker
    static constexpr float kMarkerBackDistance = 1;  // metres: the marker comes back beyond this

    // ---- Scene ----
    platform::Ref<platform::SceneObject> Player;
    platform::Ref<platform::SceneObject> Target1, Target2, Target3;  // each moves inside its parent
    platform::Ref<platform::SceneObject> TargetEnter;  // the entry marker: mesh and capsule trigger
    platform::Ref<platform::BoxCollider> Collider;     // the range's box: keeps the lane shut
    platform::Ref<platform::Text> TimeText, ScoreText, LevelText;
    int CurrentTarget = 1;      // 1 to 3
    float TargetVelocity = 1;   // metres per second

    // ---- State ----
    std::array<bool, 3> TargetPosI{};          // moving towards +x
    std::array<float, 3> CurrentTargetPosX{};  // local x offsets, metres
    bool LevelUp = false, GameOver = false;
    float LevelTime = kFirstLevelTime;  // seconds left in the level
    bool ShowLevelText = false;
    float LevelTextTimer = kLevelTextTime;

    // Shows the current target's parent, hides the other two and puts every target at rest.
    void SetTargets();
    // The coins a game over at `level` pays.
    static int GameOverReward(int level) { return level * 10 - 10; }

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    platform::SceneObject* TargetAt(int index) const;  // 1 to 3
    void MoveTarget(float dt);
    void HoldPlayer();
    void ClockStep(float dt);
    void LevelUpStep();
    void UpdateTexts();
    void LevelTextStep(float dt);
    void EndGame();
    void MarkerStep();
    void Show(platform::Text* text, bool show);
    int shownScore_ = -1;
    platform::StateRegistry::Scoped stateReg_;
};
