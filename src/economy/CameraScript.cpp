/*
 * Drives the round minimap by sliding a map picture under a fixed arrow and turning its holder
 * with the camera. Start records where the map and the player begin, and later map offsets are
 * measured from that pair. LateUpdate runs two short timers: Scroll moves and turns the map and
 * redraws the disc, then UpdateMarkers stores the player position and arrow place from which
 * markers are set. Fixed places are children of the map and ride along with it, so LateUpdate
 * places them on its first frame and once more about half a second later. The Show and Set methods
 * switch markers on and off by saved house, player level and finished missions.
 */
#include "economy/CameraScript.h"

#include <algorithm>
#include <cmath>

#include "core/GUIControls.h"
#include "core/SaveKeys.h"
#include "missions/CompleteMissions.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/PreferenceStore.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIBuilder.h"

using platform::RectTransform;
using platform::SceneObject;
using platform::Transform;
using platform::Vector2;
using platform::Vector3;

namespace {

constexpr float kScrollInterval = 0.031f;  // seconds
constexpr float kMarkerInterval = 0.045f;  // seconds
// The pixel buffer grows with the square of this: 128 by 128 at four bytes each is 65536 bytes per
// redraw.
constexpr int kViewSize = 128;             // pixels of the round view

// Markers may be missing from the scene, so a null one is ignored and callers need no check.
void SetShown(RectTransform* r, bool show) {
    if (r) r->gameObject().SetActive(show);
}

}  // namespace

// The axes are crossed: world z moves the map along x, and world x moves it along y. With Dist at
// (-2, 2), a player 10 m further along x shifts the map by -20 in y, and 10 m further along z
// shifts it by +20 in x.
Vector2 CameraScript::MapPosition(const Vector3& player) const {
    const Vector2 diff(PlayerStartPos.x - player.x, PlayerStartPos.y - player.z);
    return {CameraStartPos.x + diff.y * Dist.x, CameraStartPos.y + diff.x * Dist.y};
}

// The choice between scaled place and rim uses the full distance, height included, while the
// offset itself uses only x and z. With dist2 at (-2, -2), a target 10 m away along +x lands 20
// units from the arrow, and one 200 m away lands at 50 * 2 = 100 units in the same direction.
Vector2 CameraScript::MarkerPosition(const Vector3& player, const Vector3& target) const {
    const float d = Vector3::Distance(player, target);
    const Vector2 delta(player.x - target.x, player.z - target.z);
    if (d < kRimDistance) return {CameraArrowPosV2.x + delta.x * dist2.y, CameraArrowPosV2.y + delta.y * dist2.x};
    const float len = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    // A far target straight above or below has no horizontal direction, so the marker falls on the
    // arrow instead of dividing by zero.
    const Vector2 n = len > 0 ? Vector2(delta.x / len, delta.y / len) : Vector2(0, 0);
    return {CameraArrowPosV2.x + n.x * kRimRadius * dist2.y, CameraArrowPosV2.y + n.y * kRimRadius * dist2.y};
}

void CameraScript::Start() {
    platform::Scene& sc = scene();
    if (!Player)
        if (SceneObject* p = sc.Find("Player")) Player = &p->transform();
    // The map offset and the player position are taken together, before the first Scroll, because
    // MapPosition treats them as the same moment. PlayerStartPos keeps world z in its y.
    if (CameraTexture) CameraStartPos = CameraTexture->anchoredPosition();
    if (Player) PlayerStartPos = Vector2(Player->position().x, Player->position().z);
    // Cleared first so that running Start again does not list the houses twice. The order of the
    // colliders decides the house numbers: entry 0 is house 1.
    Buildings.clear();
    if (SceneObject* b = sc.Find("Buildings1"))
        for (auto* c : b->GetComponentsInChildren<platform::CapsuleCollider>(true)) Buildings.push_back(&c->transform());
    BuildingInt = platform::PreferenceStore::Instance().GetInt(SaveKeys::BuildingInt);
    // A stored number outside 0 to 5 counts as no saved house, so 7 becomes 0.
    if (BuildingInt < 0 || BuildingInt > 5) BuildingInt = 0;
    // Creating the markers already hides the one of the saved house, so BuildingInt has to be
    // loaded and range checked before this. Markers that exist are kept, not doubled.
    if (SpawnedPointreds.empty()) CreateSpawnedPointreds();
    if (BuildingInt >= 1 && BuildingInt <= static_cast<int>(Buildings.size())) {
        ShowBuildingPointred1(true);
        BuildingTarget = Buildings[BuildingInt - 1];
    } else {
        ShowBuildingPointred1(false);
        // With no saved house the marker is hidden but still gets a target, the second house.
        if (Buildings.size() > 1) BuildingTarget = Buildings[1];
    }
    if (platform::Camera* cam = platform::Camera::main()) CameraTransform = &cam->transform();
    RifleMissionsEnabled = sc.Find("RifleMissions") != nullptr;
    SpawnedUpdateTimer = 0.5f;
    TotalUpdates = 0;
    DidCreate = false;
    // At zero, both timers run out on the first LateUpdate, which fills the values
    // CalculatePointreds needs there.
    UpdateTimer = TextureUpdateTimer = 0;
}

// Without the mission marker to copy or the map to hang them on, the list stays empty, and the
// methods that use it accept that.
void CameraScript::CreateSpawnedPointreds() {
    if (!Pointred1 || !CameraTexture) return;
    for (size_t i = 0; i < SpawnedTransforms.size(); ++i) {
        // A copy of the mission marker's look.
        platform::UIBuilder ui(scene());
        const auto* look = Pointred1->gameObject().GetComponent<platform::Image>();
        platform::Image& img = ui.AddImage(*CameraTexture, "SpawnedPointred" + std::to_string(i),
                                           platform::UIRect::At(platform::UIAnchor::Center, {}, Pointred1->sizeDelta()),
                                           look ? look->color : platform::Color::white(),
                                           look ? look->sprite : platform::Sprite{});
        img.raycastTarget = false;
        SpawnedPointreds.push_back(img.GetComponent<RectTransform>());
    }
    CalculatePointreds();
    CalculateSpawnedPointreds();
}

// Positions are in the map's own frame. Walking changes PlayerPos and CameraArrowPosV2 by matching
// amounts, so a marker once placed stays right while the map scrolls. Both must have been set by
// UpdateMarkers for the result to count; the pass made during Start is replaced on the first
// LateUpdate.
void CameraScript::CalculatePointreds() {
    auto& prefs = platform::PreferenceStore::Instance();
    for (size_t i = 0; i < SpawnedPointreds.size() && i < SpawnedTransforms.size(); ++i) {
        RectTransform* m = SpawnedPointreds[i].get();
        Transform* place = SpawnedTransforms[i].get();
        if (!m || !place) continue;
        const Vector3 p = place->position();
        m->SetAnchoredPosition({CameraArrowPosV2.x + (PlayerPos.x - p.x) * SpawnedPos.x,
                                CameraArrowPosV2.y + (PlayerPos.z - p.z) * SpawnedPos.y});
        if (auto* img = m->gameObject().GetComponent<platform::Image>()) {
            // Place 5 takes icon 1 and place 7 takes icon 3. If Textures is too short, the marker
            // keeps the sprite it has.
            const size_t icon = i < 5 ? 0 : i - 4;
            if (icon < Textures.size()) img->sprite = Textures[icon];
            // White shows the icon in its own colours and also clears an earlier tint, so
            // ownership is decided afresh on each pass. The ownership key counts houses from 1.
            img->color = platform::Color::white();
            if (i < 5 && prefs.GetInt(SaveKeys::OwnHouse(static_cast<int>(i) + 1)) == 1)
                img->color = platform::Color(0, 1, 0);
        }
    }
}

// The order matters: Scroll stores the map offset, UpdateMarkers turns it into the arrow's place,
// and CalculatePointreds works from that. The timers are reset rather than topped up, so a long
// frame of 0.1 s gives one scroll, not three.
void CameraScript::LateUpdate() {
    const float dt = platform::Time::deltaTime();
    UpdateTimer -= dt;
    if (UpdateTimer <= 0) {
        UpdateTimer = kScrollInterval;
        Scroll();
    }
    TextureUpdateTimer -= dt;
    if (TextureUpdateTimer <= 0) {
        TextureUpdateTimer = kMarkerInterval;
        UpdateMarkers();
    }
    if (!DidCreate) {
        CalculatePointreds();
        DidCreate = true;
    }
    // One extra pass half a second in. After it LateUpdate makes no more, so a later change of
    // ownership needs its own call to CalculatePointreds.
    if (TotalUpdates == 0) {
        SpawnedUpdateTimer -= dt;
        if (SpawnedUpdateTimer <= 0) {
            CalculatePointreds();
            TotalUpdates = 1;
        }
    }
}

void CameraScript::Scroll() {
    if (!Player || !CameraTexture) return;
    CameraTexturePos = CameraTexture->anchoredPosition();
    const Vector3 p = Player->position();
    PlayerStartDifference = Vector2(PlayerStartPos.x - p.x, PlayerStartPos.y - p.z);
    NewTexturePosition = MapPosition(p);
    CameraTexture->SetAnchoredPosition(NewTexturePosition);
    // A camera yaw of 90 leaves the holder unturned; a yaw of 0 turns it by -90.
    if (CameraTexture1 && CameraTransform)
        CameraTexture1->transform().SetLocalEulerAngles({0, 0, CameraTransform->eulerAngles().y - 90});
    if (CameraArrow)
        CameraArrow->transform().SetLocalEulerAngles({180, 0, Player->eulerAngles().y - 180 - PlayerRotationOffset});
    DrawView();
}

// A hidden marker keeps its old place, and catches up on the first marker step after it is shown.
void CameraScript::PlaceMarker(RectTransform* marker, const Transform* target, bool show) {
    if (!marker || !show || !target) return;
    marker->SetAnchoredPosition(MarkerPosition(PlayerPos, target->position()));
}

void CameraScript::UpdateMarkers() {
    if (!Player) return;
    PlayerPos = Player->position();
    // The arrow stands still while the map slides, so its place in the map's frame comes from the
    // map's offset with a quarter turn: an offset of (0, -20) gives (20, 0).
    CameraArrowPosV2 = Vector2(-CameraTexturePos.y, CameraTexturePos.x);
    PlaceMarker(Pointred1.get(), PointredTarget.get(), ShowPointred);
    PlaceMarker(RacePointred.get(), RaceTarget.get(), ShowRacePointred);
    PlaceMarker(BuildingPointred.get(), BuildingTarget.get(), ShowBuildingPointred);
    PlaceMarker(RiflePointred.get(), RifleTarget.get(), ShowRiflePointred);
    // Fixed places past the rim would draw outside the round frame: their picture goes off there.
    for (size_t i = 0; i < SpawnedPointreds.size() && i < SpawnedTransforms.size(); ++i) {
        RectTransform* m = SpawnedPointreds[i].get();
        const Transform* place = SpawnedTransforms[i].get();
        if (!m || !place) continue;
        const Vector3 d = place->position() - PlayerPos;
        // Only the picture is switched, not the object, so a place hidden through
        // SetSpawnedPointreds stays hidden even when it is within range.
        if (auto* img = m->gameObject().GetComponent<platform::Image>())
            img->SetEnabled(std::sqrt(d.x * d.x + d.z * d.z) <= ViewRadius);
    }
}

// The picture under the frame: the map round the player, north up, cut to a disc (the UI has
// no clipping), turned with the holder like the map itself.
void CameraScript::DrawView() {
    if (!View || !MapTexture || !Player) return;
    if (!viewTexture_) {
        viewTexture_ = std::make_shared<platform::Texture2D>(kViewSize, kViewSize, platform::Color(0, 0, 0, 0));
        viewTexture_->mipmaps = false;
        viewTexture_->name = "MinimapView";
    }
    const Vector3 p = Player->position();
    // Under a quarter of a pixel (of the view or of the map) from the last drawing: the same picture.
    const float still = 0.25f * std::min(2 * ViewRadius / kViewSize, MapMetresPerPixel);
    // The map is compared by pointer, so new pixels in the same texture appear only after the
    // player moves or the radius changes. The first call always draws, since nothing has been
    // recorded yet.
    if (viewDrawnFrom_ == MapTexture && viewDrawnRadius_ == ViewRadius && std::fabs(p.x - viewDrawnAt_.x) < still &&
        std::fabs(p.z - viewDrawnAt_.z) < still) {
        View->texture = viewTexture_.get();
        return;
    }
    viewDrawnAt_ = p;
    viewDrawnFrom_ = MapTexture;
    viewDrawnRadius_ = ViewRadius;
    const auto& src = MapTexture->pixels32();
    const int mw = MapTexture->width(), mh = MapTexture->height();
    std::vector<uint8_t>& out = viewPixels_;
    // Zero alpha everywhere keeps the corners outside the disc transparent, because the loop skips
    // them.
    out.assign(static_cast<size_t>(kViewSize) * kViewSize * 4, 0);
    const float half = kViewSize * 0.5f;
    for (int y = 0; y < kViewSize; ++y)
        for (int x = 0; x < kViewSize; ++x) {
            // Measured at pixel centres, from about -0.992 at index 0 to 0.992 at index 127.
            const float u = (x + 0.5f - half) / half, v = (y + 0.5f - half) / half;
            const float r2 = u * u + v * v;
            if (r2 > 1) continue;
            const float wx = p.x + u * ViewRadius, wz = p.z + v * ViewRadius;
            // Rounding down matters at the map's edge: -0.3 becomes -1 and counts as off the map,
            // where a plain cast would give 0.
            const int sx = static_cast<int>(std::floor((wx - MapOrigin.x) / MapMetresPerPixel));
            const int sy = static_cast<int>(std::floor((wz - MapOrigin.y) / MapMetresPerPixel));
            uint8_t* o = &out[(static_cast<size_t>(y) * kViewSize + x) * 4];
            if (sx < 0 || sy < 0 || sx >= mw || sy >= mh) {
                o[0] = 30, o[1] = 80, o[2] = 140, o[3] = 255;  // off the map: open sea
                continue;
            }
            const uint8_t* s = &src[(static_cast<size_t>(sy) * mw + sx) * 4];
            o[0] = s[0], o[1] = s[1], o[2] = s[2], o[3] = 255;
            if (r2 > 0.9f) o[0] = o[1] = o[2] = 235;  // the rim
        }
    viewTexture_->SetPixels32(out);
    viewTexture_->Apply();
    View->texture = viewTexture_.get();
}

// The flag and the object change together, because the flag tells UpdateMarkers whether to move
// the marker.
void CameraScript::ShowPointred1(bool show) {
    ShowPointred = show;
    SetShown(Pointred1.get(), show);
}

// A request to show below level 10, or without GUIControls, leaves the marker as it was; hiding
// works at any level.
void CameraScript::ShowRacePointred1(bool show) {
    if (show && GUIControls::Find() && GUIControls::Find()->PlayerLevel >= 10) {
        ShowRacePointred = true;
        SetShown(RacePointred.get(), true);
    } else if (!show) {
        ShowRacePointred = false;
        SetShown(RacePointred.get(), false);
    }
    CalculateSpawnedPointreds();
}

void CameraScript::ShowRiflePointred1(bool show) {
    // Rifle missions come with their own feature: until then none are left to show.
    if (!show) {
        ShowRiflePointred = false;
        SetShown(RiflePointred.get(), false);
    } else if (RifleMissionsEnabled) {
        ShowRiflePointred = true;
        SetShown(RiflePointred.get(), true);
    }
}

void CameraScript::ShowBuildingPointred1(bool show) {
    ShowBuildingPointred = show;
    SetShown(BuildingPointred.get(), show);
    CalculateSpawnedPointreds();
}

// Houses count from 1. A number out of range keeps the former target but still shows the marker.
// BuildingInt is not touched, so the fixed house marker that is hidden still follows the save.
void CameraScript::SetBuildingTarget(int house) {
    if (house >= 1 && house <= static_cast<int>(Buildings.size())) BuildingTarget = Buildings[house - 1];
    ShowBuildingPointred1(true);
}

// Index -1 means every fixed place; other indices outside the list do nothing.
void CameraScript::SetSpawnedPointreds(int index, bool show) {
    if (SpawnedPointreds.empty()) return;
    if (index == -1) {
        for (auto& m : SpawnedPointreds) SetShown(m.get(), show);
    } else if (index >= 0 && index < static_cast<int>(SpawnedPointreds.size())) {
        SetShown(SpawnedPointreds[index].get(), show);
    }
}

// Shows the five houses again before hiding one, so the house hidden earlier comes back when the
// index changes.
void CameraScript::SetBuildingPointreds(int index) {
    for (int i = 0; i < 5 && i < static_cast<int>(SpawnedPointreds.size()); ++i) SetShown(SpawnedPointreds[i].get(), true);
    SetSpawnedPointreds(index, false);
}

void CameraScript::CalculateSpawnedPointreds() {
    GUIControls* hub = GUIControls::Find();
    if (hub && hub->PlayerLevel > 9) SetSpawnedPointreds(7, false);
    // The check for 0 is needed: it would pass -1 on, which hides all the fixed places. House 3
    // hides marker 2, leaving the saved-house marker alone at that spot.
    if (BuildingInt != 0) SetBuildingPointreds(BuildingInt - 1);
}

// With 1, everything is switched on and then whatever the save, level or missions do not allow is
// taken back. Any other value hides the race, house and rifle markers and leaves the mission
// marker alone.
void CameraScript::ResetTextures(int show) {
    if (show == 1) {
        ShowPointred1(true);
        ShowRacePointred1(true);
        ShowBuildingPointred1(true);
        ShowRiflePointred1(true);
        if (CompleteMissions::CompletedAllMissions) ShowPointred1(false);
        if (BuildingInt >= 1 && BuildingInt <= static_cast<int>(Buildings.size())) {
            BuildingTarget = Buildings[BuildingInt - 1];
        } else {
            ShowBuildingPointred1(false);
            if (Buildings.size() > 1) BuildingTarget = Buildings[1];
        }
        if (!RifleMissionsEnabled) ShowRiflePointred1(false);
        GUIControls* hub = GUIControls::Find();
        // Needed even though showing is refused below level 10, because a refused request does not
        // hide a marker that was already on.
        if (!hub || hub->PlayerLevel <= 9) ShowRacePointred1(false);
        if (!PointredTarget) {
            if (CompleteMissions::CompletedAllMissions)
                ShowPointred1(false);
            else if (CompleteMissions* m = CompleteMissions::Find())
                PointredTarget = &m->transform();
        }
    } else {
        ShowRacePointred1(false);
        ShowBuildingPointred1(false);
        ShowRiflePointred1(false);
    }
    CalculateSpawnedPointreds();
}
