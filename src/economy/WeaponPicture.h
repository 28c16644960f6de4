#pragma once

#include "platform/render/Camera.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

// A store picture: its weapon's studio camera draws into the picture's texture only while the
// picture shows, so one weapon is drawn at a time and none while the store is closed.
class WeaponPicture : public platform::Behaviour {
public:
    platform::Ref<platform::Camera> PictureCamera;

    void OnEnable() override {
        if (PictureCamera) PictureCamera->SetEnabled(true);
    }
    void OnDisable() override {
        if (PictureCamera) PictureCamera->SetEnabled(false);
    }
};
