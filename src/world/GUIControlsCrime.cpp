// The crime level on the hub: the stars, the police spawner's level, the siren and the lights.
#include "core/GUIControls.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "vehicles/CarScript.h"
#include "world/SpawnPolice.h"

void GUIControls::SetCrimeLevel(int level, bool playSound) {
    if (level != CrimeLevel) {
        CrimeLevel = level;
        if (CrimeLevels)
            for (int i = 0; i < 5; ++i)
                if (platform::Transform* star = CrimeLevels->transform().GetChild(i))
                    if (auto* image = star->gameObject().GetComponent<platform::Image>())
                        image->color = i < level ? platform::Color{1, 1, 0, 1} : platform::Color::white();
        // Once with the new level: each call re-arms the spawner's timers.
        if (platform::SceneObject* sp = scene().Find("SpawnPolice"))
            if (auto* police = sp->GetComponent<SpawnPolice>()) police->SetCrimeLevel(level);
    }
    if (playSound)
        if (platform::SceneObject* siren = scene().Find("PoliceSound"))
            if (auto* a = siren->GetComponent<platform::AudioSource>()) a->PlayOneShot(a->clip());
    if (platform::SceneObject* ai = scene().Find("AI"))
        for (platform::Transform* t : ai->transform().children())
            if (auto* car = t->gameObject().GetComponent<CarScript>(); car && car->Car5) car->SetCar5Lights(level > 0);
}
