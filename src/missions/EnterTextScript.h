#pragma once

#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class Collider;
class SceneObject;
class Text;
}  // namespace platform

class CompleteMissions;

// On every drivable vehicle: lets the vehicle take part in the trigger volumes that matter while
// it is driven (hints, stunts, the story marker; the race start). On only while the player
// drives it; the volumes reach it even when it is off, so each branch checks that first.
class EnterTextScript : public platform::Behaviour {
public:
    // The hint of volumes tagged "ShowEnterText"; the scene's "EnterText" when unset.
    platform::Ref<platform::Text> EnterText;
    bool StartEnterText = false;
    float EnterTextTimer = 1.5f;  // seconds the hint still shows
    platform::Ref<CompleteMissions> Pointred;  // the story controller; found when unset
    std::string HitObject;  // template of the collision sound, copied at the vehicle

    static constexpr float kHintTime = 1.5f;      // seconds
    static constexpr float kHitSoundTime = 1.5f;  // seconds before the sound's copy goes

    // Leaving the vehicle: the hint goes and its timer stops.
    void OnExitVehicle();
    // A collision: a copy of HitObject at the vehicle, gone after 1.5 s.
    void CreateSound();

    void Update() override;
    // Off (the player has left the vehicle): the hint goes with it, or nothing would hide it.
    void OnDisable() override;
    void OnTriggerEnter(platform::Collider& other) override;
    // The race start marker "RacePointred": the race begins with this vehicle on the grid.
    void EnterRacePointred();

private:
    void EnterHintVolume(const platform::SceneObject& volume);
    // "Stunt" (the story's stunt mission) and the bonus volumes "+100", "+200", "+300".
    void EnterStuntVolume(const std::string& volume);
    void EnterStoryMarker(const std::string& volume);
};
