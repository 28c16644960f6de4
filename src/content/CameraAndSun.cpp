#include "content/CameraAndSun.h"

#include "platform/audio/AudioListener.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "player/CameraOrbit.h"
#include "vehicles/HelicopterCameraNew.h"
#include "vehicles/VehicleCamera.h"

namespace content {

using namespace platform;

SceneObject& BuildGameCamera(Scene& scene, SceneObject& player) {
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

}  // namespace content
