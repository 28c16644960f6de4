#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class Animator;
class Camera;
class Collider;
class RigidBody;
class SceneObject;
class Transform;
}  // namespace platform

class GUIControls;
class RifleMissions;
class SpawnPolice;

// Health, hits and death of an armed person: police officers, drivers who got out, rifle-mission
// gangsters. Its armed half is the CharacterWeapon on the same object.
class CharacterScript : public platform::Behaviour {
public:
    float CharacterTotals = 100;  // health
    bool SetAim = false;          // engage once the first frame runs
    float HitTimer = 0.1f;        // flinch left, seconds
    bool StartHitTimer = false;
    bool EnemyKilled = false;
    platform::Ref<platform::Transform> Player;
    platform::Ref<platform::Transform> SpawnPoliceTransform;  // "SpawnPolice"
    platform::Ref<platform::Transform> CameraTransform;
    platform::Ref<RifleMissions> Rifle;
    platform::Ref<GUIControls> GUI;
    bool StartKilledTimer = false;
    float EnemyKilledTimer = 10, EnemyKilledTimer1 = 10;  // seconds the body stays, 5 to 14
    float DestroyTimer = 4;
    bool Gangster = false, NPC = false, Police = false;  // kind flags
    float NPCDestroyTimer = 2;
    bool DestroyPolice = false;  // the police were called off before this one started

    // Counts toward the police pressure: neither a gangster nor a driver, or an officer.
    bool CountsForPolice() const { return (!Gangster && !NPC) || Police; }

    void Start() override;
    void Update() override;

    void OnNPCShot(float damage);
    void OnNPCHit();
    void ResetLock();
    void SetEnemyColliders();

private:
    void Kill();
    void RemoveFromPolice();
    platform::Collider* OwnCollider() const;

    float killedAge_ = 0;        // seconds since death
    bool countedOut_ = false;    // already taken off the police count
};
