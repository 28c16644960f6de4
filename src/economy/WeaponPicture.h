#pragma once

#include "platform/render/Camera.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

// A store picture: its weapon's studio stand (the model and its camera) is live only while the
// picture shows, so one weapon is drawn at a time and none while the store is closed.
class WeaponPicture : public platform::Behaviour {
public:
    platform::Ref<platform::SceneObject> Stand;
    platform::Ref<platform::Camera> PictureCamera;

    void OnEnable() override {
        if (Stand) Stand->SetActive(true);
        if (PictureCamera) PictureCamera->SetEnabled(true);
    }
    void OnDisable() override {
        if (PictureCamera) PictureCamera->SetEnabled(false);
        if (Stand) Stand->SetActive(false);
    }
};
