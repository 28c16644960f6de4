/*
 * Finds where a script's finger should land on a named UI element of the active scene, and words
 * the reason when the movement stick is missing. That reason is read from the vehicle state at the
 * time of the call, so it belongs right after a failed lookup.
 */
#include "app/ScriptTouchTarget.h"

#include "core/GUIControls.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIQuery.h"
#include "vehicles/MotorScript.h"

namespace app {

std::optional<platform::Vector2> FindScriptTouchTarget(const std::string& name) {
    platform::Scene* scene = platform::SceneManager::GetActiveScene();
    if (!scene) return std::nullopt;
    return platform::UIQuery::FindTouchable(*scene, name);
}

std::string ExplainMissingTouchTarget(const std::string& name) {
    if (name != "StickArea" || !GUIControls::VehicleControlling) return {};
    // Flying is tested first, because its answer does not depend on the steering setting.
    if (GUIControls::FlyingHelicopter)
        return "the movement stick is hidden while flying: the helicopter flies on its buttons "
               "Helicopter1 to Helicopter6";
    const bool riding = GUIControls::CurrentPlayer && GUIControls::CurrentPlayer->CompareTag("Motor");
    if (riding && MotorScript::KeyTurning)
        return "the movement stick is hidden while riding with the steering setting on buttons: "
               "steer with press Left / press Right (the stick setting shows it)";
    if (!riding && !MotorScript::KeyTurning) return {};
    if (!riding)
        return "the movement stick is hidden while driving with the steering setting on buttons: "
               "steer with press SteerLeftButton / press SteerRightButton (the stick setting shows it)";
    // Only riding with KeyTurning off gets here, and that has no reason to give.
    return {};
}

}  // namespace app
