#pragma once

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

class GUIControls;

namespace content {

struct CityInfo;

// The five houses with their volumes and start positions, the garage with its cars, the save
// and purchase dialogs and their SaveGameScript; the story marker "Pointred" with every mission
// object and its CompleteMissions; the minimap's map, markers and arrow on "GUI".
void BuildProperty(platform::Scene& scene, GUIControls& hub, const CityInfo& city, platform::SceneObject& player);
void BuildStory(platform::Scene& scene, GUIControls& hub, const CityInfo& city);
void BuildMinimap(platform::Scene& scene, GUIControls& hub, const CityInfo& city, platform::SceneObject& player);

}  // namespace content
