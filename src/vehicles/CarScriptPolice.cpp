// The police car's lights on the car body.
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/audio/AudioSource.h"
#include "vehicles/CarScript.h"

// lightsOn_ stays false for a car that isn't Car5 and for one the player drives, so a call with
// true on a driven police car stops the lights instead of starting them.
void CarScript::SetCar5Lights(bool show) {
    lightsOn_ = show && Car5 && !PlayerCar;
    if (!Car5) return;
    if (lightsOn_) {
        if (Light1) Light1->Play();
        if (Light2) Light2->Play();
        if (platform::SceneObject* siren = scene().Find("PoliceSound"))
            if (auto* a = siren->GetComponent<platform::AudioSource>()) a->PlayOneShot(a->clip());
    } else {
        if (Light1) Light1->Stop();
        if (Light2) Light2->Stop();
    }
}
