#include "content/PlaceholderWorld.h"

#include <memory>

#include "combat/GunIK.h"
#include "platform/audio/AudioListener.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "player/CameraOrbit.h"
#include "player/ThirdPersonCharacter.h"
#include "player/ThirdPersonUserControl.h"
#include "vehicles/HelicopterCameraNew.h"
#include "vehicles/VehicleCamera.h"

namespace content::placeholder {

using namespace platform;

namespace {
std::shared_ptr<Material> Mat(const char* name, Color c) { return std::make_shared<Material>(name, c); }

// Where the player stands: open ground in front of the start-screen camera at (-70, 14, 14),
// which looks along +x.
constexpr Vector3 kPlayerStart{-25, 0, 14};
}  // namespace

void BuildGround(Scene& scene) {
    // 400 m square of ground (the plane primitive is 10 m) with a collider to stand on.
    SceneObject& ground = Primitives::CreateObject(scene, PrimitiveType::Plane, "Ground",
                                                   Mat("Ground", Color{0.36f, 0.42f, 0.3f, 1}));
    ground.transform().SetLocalScale({40, 1, 40});
    ground.SetLayer(18);
    BoxCollider* box = ground.AddComponent<BoxCollider>();
    box->SetSize({10, 0.2f, 10});
    box->SetCenter({0, -0.1f, 0});

    // A few blocks so the open ground reads as a place and distances can be judged.
    auto block = [&](const char* name, Vector3 pos, Vector3 size, Color c) {
        SceneObject& b = Primitives::CreateObject(scene, PrimitiveType::Box, name, Mat(name, c));
        b.transform().SetPosition({pos.x, size.y * 0.5f, pos.z});
        b.transform().SetLocalScale(size);
        b.AddComponent<BoxCollider>();
    };
    block("Block1", {10, 0, 40}, {16, 24, 16}, Color{0.62f, 0.58f, 0.52f, 1});
    block("Block2", {30, 0, -10}, {20, 36, 14}, Color{0.5f, 0.55f, 0.62f, 1});
    block("Block3", {-5, 0, -30}, {12, 14, 12}, Color{0.7f, 0.5f, 0.42f, 1});
    block("Block4", {45, 0, 25}, {14, 18, 22}, Color{0.55f, 0.6f, 0.5f, 1});
}

SceneObject& BuildPlayer(Scene& scene) {
    SceneObject& player = scene.CreateObject("Player");
    player.SetTag("Player");
    player.SetLayer(12);
    player.transform().SetPosition(kPlayerStart);
    player.transform().SetEulerAngles({0, 270, 0});  // facing the start-screen camera
    player.AddComponent<ThirdPersonCharacter>();
    player.AddComponent<ThirdPersonUserControl>();
    player.AddComponent<GunIK>();
    // A 1.8 m figure: capsule body and a head.
    SceneObject& body = Primitives::CreateObject(scene, PrimitiveType::Capsule, "Body",
                                                 Mat("Shirt", Color{0.8f, 0.2f, 0.2f, 1}), &player.transform());
    body.transform().SetLocalPosition({0, 0.8f, 0});
    body.transform().SetLocalScale({0.5f, 0.8f, 0.5f});
    SceneObject& head = Primitives::CreateObject(scene, PrimitiveType::Sphere, "Head",
                                                 Mat("Skin", Color{0.85f, 0.68f, 0.55f, 1}), &player.transform());
    head.transform().SetLocalPosition({0, 1.7f, 0});
    head.transform().SetLocalScale({0.3f, 0.3f, 0.3f});
    // The point the follow camera orbits, at chest height.
    SceneObject& target = scene.CreateObject("CameraTarget", &player.transform());
    target.transform().SetLocalPosition({0, 1.4f, 0});
    return player;
}

SceneObject& BuildCamera(Scene& scene, SceneObject& player) {
    SceneObject& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    Camera& camera = *cam.AddComponent<Camera>();
    camera.backgroundColor = Color{0.64f, 0.76f, 0.90f, 1};  // the city's horizon haze
    camera.clearFlags = CameraClearFlags::SolidColor;
    cam.AddComponent<AudioListener>();
    CameraOrbit& orbit = *cam.AddComponent<CameraOrbit>();
    orbit.Target = player.transform().Find("CameraTarget");
    orbit.Player = &player;
    cam.AddComponent<VehicleCamera>()->SetEnabled(false);
    cam.AddComponent<HelicopterCameraNew>()->SetEnabled(false);
    // The camera's first child: effects that follow the view, off behind the start screen.
    scene.CreateObject("CameraEffects", &cam.transform());
    return cam;
}

SceneObject& BuildSun(Scene& scene) {
    SceneObject& sun = scene.CreateObject("Light1");
    Light& light = *sun.AddComponent<Light>();
    light.type = LightType::Directional;
    light.intensity = 1.1f;
    light.shadows = LightShadows::Soft;
    // From behind the start-screen camera (which looks along +x), so the view is lit.
    sun.transform().SetEulerAngles({45, 70, 0});
    return sun;
}

}  // namespace content::placeholder
