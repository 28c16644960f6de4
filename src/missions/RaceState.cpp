/*
 * Copies the live race into the state dump, reading the game and changing nothing in it. Publish
 * takes the track controller as its source and leaves the dump untouched when the scene has none.
 * It then sums up the opponents under SpawnedCars and adds the mission clock from the marker
 * controller. Describe covers a single car, writing a section for each of the two components it
 * finds.
 */
#include "missions/RaceState.h"

#include <algorithm>

#include "missions/CurrentWaypoint.h"
#include "missions/RaceScript.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/StateNode.h"
#include "world/AICar.h"

namespace race_state {

void Publish(platform::StateNode& root) {
    RaceScript* track = RaceScript::Track();
    if (!track) return;
    platform::StateNode& n = root.Child("RaceScript");
    n.Set("Race", track->Race);
    n.Set("StartRace", track->StartRace);
    n.Set("RaceTimer", track->RaceTimer);
    n.Set("StartRaceTimer", track->StartRaceTimer);
    n.Set("PlayerPos", track->PlayerPos);
    // The player may have no lap tracker yet, in which case the lap is reported as 0.
    const CurrentWaypoint* mine = track->PlayerWaypoint();
    n.Set("Lap", mine ? mine->Completions : 0);
    n.Set("MaxCompletions", track->MaxCompletions);
    n.Set("TotalCarsCompleted", track->TotalCarsCompleted);
    n.Set("Opponents", track->SpawnedCars ? track->SpawnedCars->transform().childCount() : 0);
    // The opponents' progress, also when they are out of the `nearby` radius.
    float least = 0, most = 0;
    // All of these stay 0 when no opponent carries a CurrentWaypoint.
    int lap = 0, driving = 0, finished = 0;
    bool first = true;
    if (track->SpawnedCars)
        for (platform::Transform* c : track->SpawnedCars->transform().children()) {
            const auto* w = c->gameObject().GetComponent<CurrentWaypoint>();
            const auto* d = c->gameObject().GetComponent<AICar>();
            if (!w) continue;
            // The first car sets both ends of the range. Starting from 0 instead would pin the
            // minimum there: progress of 3 and 5 must give 3 and 5, not 0 and 5.
            least = first ? w->Completion : std::min(least, w->Completion);
            most = first ? w->Completion : std::max(most, w->Completion);
            first = false;
            lap = std::max(lap, w->Completions);
            // The condition adds 1 or 0, so an opponent without an AICar counts as neither driving
            // nor finished.
            driving += d && d->enabled();
            finished += d && d->RaceCompleted;
        }
    n.Set("OpponentCompletionMin", least);
    n.Set("OpponentCompletionMax", most);
    n.Set("OpponentLapMax", lap);
    n.Set("OpponentsDriving", driving);
    n.Set("OpponentsFinished", finished);
    n.Set("TrackEnabled", track->enabled());
    // The mission clock runs on the marker controller, a separate RaceScript, so these keys are
    // absent when the scene has no marker.
    if (RaceScript* marker = RaceScript::Marker()) {
        n.Set("MissionsTimer", marker->MissionsTimer);
        n.Set("ShowMissionsTimer", marker->ShowMissionsTimer);
    }
}

void Describe(const platform::SceneObject& car, platform::StateNode& into) {
    if (const auto* d = car.GetComponent<AICar>()) {
        platform::StateNode& n = into.Child("AICar");
        n.Set("enabled", d->enabled());
        n.Set("Velocity", d->Velocity);
        n.Set("CarVelocity", d->CarVelocity);
        n.Set("MaxCarVelocity", d->MaxCarVelocity);
        n.Set("HitPosDistance", d->HitPosDistance);
        n.Set("ResetTarget", d->ResetTarget);
        n.Set("StartResetTimer", d->StartResetTimer);
        n.Set("RaceCompleted", d->RaceCompleted);
    }
    // Independent of the AICar section: a car with just a lap tracker still gets this one.
    if (const auto* w = car.GetComponent<CurrentWaypoint>()) {
        platform::StateNode& n = into.Child("CurrentWaypoint");
        n.Set("CurrentWaypointInt", w->CurrentWaypointInt);
        n.Set("Completions", w->Completions);
        n.Set("Completion", w->Completion);
        n.Set("CalculateCompletion", w->CalculateCompletion);
        n.Set("MinRace", w->MinRace);
        n.Set("Player", w->Player);
    }
}

bool IsOpponent(const platform::SceneObject& o) { return o.GetComponent<AICar>() != nullptr; }

}  // namespace race_state
