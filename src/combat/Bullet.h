#pragma once

#include "core/Statics.h"

#include "platform/audio/AudioClip.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class AudioSource;
}

// Statics: one line each (see core/Statics.h).
#define BULLET_STATICS(X) X(int, GunDamge, 10) /* car damage per bullet */

// On a physical bullet of the keyboard test gun: it damages the car it hits, sounds its impact
// and goes (unless it is the "RealBullet" itself).
class Bullet : public platform::Behaviour {
public:
    BAYSIDE_STATICS(Bullet, BULLET_STATICS)

    platform::Ref<platform::AudioSource> BulletAudio;  // the impact sound's source
    platform::AudioClipPtr BulletSound;

    void OnCollisionEnter(const platform::Collision& c) override;
};
