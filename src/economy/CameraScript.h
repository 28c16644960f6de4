#pragma once

#include <memory>
#include <vector>

#include "core/Statics.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Sprite.h"

namespace platform {
class RawImage;
class RectTransform;
class SceneObject;
class Texture2D;
class Transform;
}  // namespace platform

// Statics: one line each (see core/Statics.h).
#define CAMERASCRIPT_STATICS(X)                                                 \
    X(int, BuildingInt, 0) /* house of the last save 1 to 5, 0 none */          \
    X(float, PlayerRotationOffset, 0) /* arrow heading fix while in a car */

// The minimap on "GUI": the map scrolls under the fixed player arrow and turns with the camera;
// markers show the mission, race, saved-house and rifle targets (clamped to the rim when far)
// and the fixed places, the five houses first (green when owned).
class CameraScript : public platform::Behaviour {
public:
    BAYSIDE_STATICS(CameraScript, CAMERASCRIPT_STATICS)

    static constexpr float kRimDistance = 43;  // metres: farther targets sit on the rim
    static constexpr float kRimRadius = 50;    // rim radius in units of dist2.y

    // ---- Scene ----
    platform::Ref<platform::RectTransform> CameraTexture;   // the map (moved to scroll), parent of markers
    platform::Ref<platform::RectTransform> CameraTexture1;  // the rotating holder
    platform::Ref<platform::RectTransform> CameraArrow;
    platform::Ref<platform::Transform> Player;
    platform::Ref<platform::Transform> CameraTransform;
    platform::Ref<platform::RectTransform> Pointred1, RacePointred, BuildingPointred, RiflePointred;
    std::vector<platform::Ref<platform::Transform>> SpawnedTransforms;  // fixed places, the houses first
    std::vector<platform::Ref<platform::RectTransform>> SpawnedPointreds;
    std::vector<platform::Sprite> Textures;  // icons: 0 houses, i - 4 for place i >= 5
    platform::Vector2 Dist{-2, 2}, dist2{-2, -2}, SpawnedPos{-2, -2};
    // The picture: the city map seen from above (north up), sampled round the player into View.
    const platform::Texture2D* MapTexture = nullptr;
    platform::Vector2 MapOrigin;       // world (x, z) of the map's lower-left corner
    float MapMetresPerPixel = 1;
    platform::Ref<platform::RawImage> View;
    float ViewRadius = 50;  // metres shown from the centre to the rim

    // ---- State ----
    platform::Vector2 CameraStartPos, PlayerStartPos, PlayerStartDifference, NewTexturePosition, CameraTexturePos;
    platform::Ref<platform::Transform> PointredTarget, RaceTarget, BuildingTarget, RifleTarget;
    bool ShowPointred = true, ShowRacePointred = false, ShowBuildingPointred = false, ShowRiflePointred = false;
    bool RifleMissionsEnabled = false;
    std::vector<platform::Ref<platform::Transform>> Buildings;  // the five houses
    platform::Vector3 PlayerPos;
    platform::Vector2 CameraArrowPosV2;
    float UpdateTimer = 0, TextureUpdateTimer = 0;  // 0.031 s and 0.045 s intervals
    bool DidCreate = false;
    float SpawnedUpdateTimer = 0.5f;
    int TotalUpdates = 0;

    void ShowPointred1(bool show);
    void ShowRacePointred1(bool show);
    void ShowRiflePointred1(bool show);
    void ShowBuildingPointred1(bool show);
    void SetBuildingTarget(int house);
    void SetSpawnedPointreds(int index, bool show);
    void SetBuildingPointreds(int index);
    void CalculateSpawnedPointreds();
    void CalculatePointreds();
    void ResetTextures(int show);

    // Where a moving marker goes for a target, in the map's frame (the rim clamp included).
    platform::Vector2 MarkerPosition(const platform::Vector3& player, const platform::Vector3& target) const;
    // The map's position for a player at (x, z).
    platform::Vector2 MapPosition(const platform::Vector3& player) const;

    void Start() override;
    void LateUpdate() override;

private:
    void CreateSpawnedPointreds();
    void PlaceMarker(platform::RectTransform* marker, const platform::Transform* target, bool show);
    void Scroll();
    void UpdateMarkers();
    void DrawView();
    std::shared_ptr<platform::Texture2D> viewTexture_;
    // The view as last drawn: redrawn once the player has moved a fraction of a pixel from it.
    std::vector<uint8_t> viewPixels_;
    platform::Vector3 viewDrawnAt_;
    float viewDrawnRadius_ = 0;
    const platform::Texture2D* viewDrawnFrom_ = nullptr;
};
