#pragma once

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

class GUIControls;

namespace content {

struct CityInfo;

// What a driven vehicle's hint says at a place taken on foot only.
inline constexpr const char* kEnterTextHint = "Only on foot: get out of the vehicle.";

// The side activities: the stunt bonus volumes past the ramps' lips and the story's "Stunt"
// volume; the gun store's doors, its target range (marker, lane box, three targets, texts) and
// its GunStoreScript; posts across the doors of the gun store and the garage; the garage
// entrance's GarageScript and its hint. Built after the story
// (it hands the story the range's marker and first target) and the property (the garage).
void BuildSideActivities(platform::Scene& scene, GUIControls& hub, const CityInfo& city, platform::SceneObject& player);

// The drivers' hint volumes ("ShowEnterText") at the places taken on foot only, each under its
// place's object so that a hidden marker takes its hint with it, and the hint text "EnterText".
// Built once those places are: after the side activities and the rifle missions.
void BuildDriverHints(platform::Scene& scene, GUIControls& hub, const CityInfo& city);

}  // namespace content
