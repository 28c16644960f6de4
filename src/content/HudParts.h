#pragma once

#include "platform/ui/UIBuilder.h"

class GUIControls;
namespace platform {
class Component;
}

// The pieces of the hub's build, each filling its part of the hub's references.
namespace content::hud {

void BuildGameCanvas(platform::UIBuilder& ui, GUIControls& hub, const platform::Component& gui);
void BuildStartScreenCanvas(platform::UIBuilder& ui, GUIControls& hub, const platform::Component& gui);
void BuildVehicleControls(platform::UIBuilder& ui, GUIControls& hub, const platform::Component& gui);
void BuildMinimapCanvas(platform::UIBuilder& ui, GUIControls& hub, const platform::Component& gui);
void BuildResultDialogs(platform::UIBuilder& ui, GUIControls& hub, const platform::Component& dialogCanvas);
void BuildMenus(platform::UIBuilder& ui, GUIControls& hub, const platform::Component& dialogCanvas,
                const platform::Component& gui);
void BuildWeaponStore(platform::UIBuilder& ui, GUIControls& hub, const platform::Component& dialogCanvas);
// The scope overlay "RifleGUI" (built first on the game canvas, so that every control draws
// over it) and the weapon controls: crosshair, weapon box, ammunition text, zoom slider.
void BuildScopeOverlay(platform::UIBuilder& ui, const platform::Component& canvas);
void BuildWeaponHud(platform::UIBuilder& ui, GUIControls& hub, const platform::Component& canvas,
                    const platform::Component& cameraGui);
void BuildOverlays(platform::UIBuilder& ui, GUIControls& hub, const platform::Component& gui);
// The advert controller "Ads" with its result text, and the full-screen house advert canvas.
void BuildAdverts(platform::UIBuilder& ui, GUIControls& hub, const platform::Component& gui);
// The crime-level stars "CrimeLevels" on the game canvas.
void BuildCrimeStars(platform::UIBuilder& ui, GUIControls& hub, const platform::Component& canvas);

// Canvas drawing orders, low to high: what is drawn later is on top and touched first.
inline constexpr int kMinimapOrder = -1;
inline constexpr int kGameOrder = 0;
inline constexpr int kVehicleOrder = 1;
inline constexpr int kStartScreenOrder = 50;
inline constexpr int kLockOrder = 55;
inline constexpr int kDialogOrder = 60;
inline constexpr int kSettingsOrder = 70;
inline constexpr int kLoadingOrder = 90;
inline constexpr int kAdvertOrder = 95;  // a shown advert covers everything

}  // namespace content::hud
