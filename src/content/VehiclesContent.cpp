/*
 * Spawns the parked motorbikes and the helicopter at named anchors in the player's scene, then
 * links the helicopter to the fire button and the chase camera and adds a hidden unlock text.
 * Templates are registered before anything is instantiated, and a missing anchor or component
 * skips just the steps that depend on it.
 */
#include "content/VehiclesContent.h"

#include <string>

#include "content/HudStyle.h"
#include "content/templates/Helicopter.h"
#include "content/templates/Motorbike.h"
#include "core/GUIControls.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"
#include "vehicles/CarEnterExit.h"
#include "vehicles/HelicopterCameraNew.h"
#include "vehicles/HelicopterControls.h"

namespace content {

using platform::Quaternion;
using platform::SceneObject;
using platform::Transform;
using platform::Vector3;

namespace {

// The city's place anchors stay inactive; they are looked for among inactive objects too.
Transform* Anchor(platform::Scene& s, const std::string& name) {
    // Scans the scene's transforms on each call and returns the first exact name match, or null,
    // so callers must test the result.
    for (Transform* t : s.FindObjectsOfType<Transform>(true))
        if (t->gameObject().name() == name) return t;
    return nullptr;
}

}  // namespace

void PlaceMotorbikesAndHelicopter(GUIControls& hub, SceneObject& player, SceneObject& camera) {
    platform::Scene& s = player.scene();
    templates::RegisterMotorbike();
    templates::RegisterHelicopter();
    for (int i = 0; i < 3; ++i) {
        Transform* a = Anchor(s, "ParkedMotorbike" + std::to_string(i));
        if (!a) continue;
        // Only the anchor's yaw is kept, so a tilted anchor still gives an upright bike; the 0.02
        // lift starts it just above the anchor point.
        platform::Instantiate(templates::kMotorbikePrefab, a->position() + Vector3(0, 0.02f, 0),
                              Quaternion::Euler(0, a->eulerAngles().y, 0), nullptr, &s);
    }
    // Stays null when there is no pad or no instance was made; the button and camera wiring below
    // both test it.
    SceneObject* heli = nullptr;
    if (Transform* pad = Anchor(s, "HelicopterPad")) {
        heli = platform::Instantiate(templates::kHelicopterPrefab, pad->position() + Vector3(0, 0.02f, 0),
                                     Quaternion::Euler(0, pad->eulerAngles().y, 0), nullptr, &s);
        if (heli) heli->SetName("Helicopter");
    }

    // The fire button and the chase camera.
    if (heli)
        if (auto* controls = heli->GetComponent<HelicopterControls>(); controls && hub.HelicopterControls)
            if (Transform* fire = hub.HelicopterControls->transform().Find("HelicopterFire"))
                controls->HelicopterFire = fire->gameObject().GetComponent<platform::Button>();
    if (auto* chase = camera.GetComponent<HelicopterCameraNew>(); chase && heli) chase->Helicopter = &heli->transform();

    // "Complete mission 9 to unlock the helicopter.", on the game canvas, hidden until needed.
    if (Transform* game = hub.transform().childCount() > 0 ? hub.transform().GetChild(0) : nullptr) {
        // The hub's first child is taken as the game canvas, so the order of its children matters
        // here.
        platform::UIBuilder ui(s);
        platform::Text& text = ui.AddText(*game, "HelicopterText",
                                          platform::UIRect::At(platform::UIAnchor::Center, {0, 120}, {900, 60}),
                                          "Complete mission 9 to unlock the helicopter.", 30,
                                          platform::Text::Anchor::MiddleCenter, HudStyle::TextColor);
        // Keeps the 900 by 60 text area from catching clicks meant for controls beneath it.
        text.raycastTarget = false;
        text.SetEnabled(false);
        if (auto* areas = player.GetComponent<CarEnterExit>()) areas->HelicopterText = &text;
    }
}

}  // namespace content
