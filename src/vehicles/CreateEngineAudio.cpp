/*
 * Setting CreateAudio makes the next Update go through the listed cars once and then clear the
 * flag; the name given to each copy is also the one searched for, so a repeated run adds no second
 * sound.
 */
#include "vehicles/CreateEngineAudio.h"

#include "platform/math/Quaternion.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "vehicles/CarScript.h"

void CreateEngineAudio::Update() {
    if (!CreateAudio) return;
    for (auto& car : cars) {
        if (!car || car->transform().Find("CarEngineAudio")) continue;
        platform::SceneObject* copy = platform::Instantiate(AudioSource, {}, platform::Quaternion::identity(),
                                                            &car->transform(), &scene());
        if (!copy) continue;
        copy->transform().SetLocalPosition({});
        copy->transform().SetLocalRotation(platform::Quaternion::identity());
        copy->SetName("CarEngineAudio");
    }
    CreateAudio = false;
}
