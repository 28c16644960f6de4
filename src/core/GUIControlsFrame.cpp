// The hub's own work every frame: shared timers and the request flags other behaviours raise.
#include "combat/GunIK.h"
#include "core/GUIControls.h"
#include "core/HubLookup.h"
#include "missions/RaceScript.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "player/CameraOrbit.h"
#include "player/ControlScript.h"

using namespace HubLookup;

// Runs the steps in a fixed order once per call. Several requests follow one pattern: a flag is
// raised, a timer counts down, and the step that finishes the work clears the flag and refills the
// timer for the next request. Most countdowns use deltaTime(), so they stand still while the time
// scale is 0, but the start screen counts unscaled time. Order matters where steps share state, as
// with CameraOrbit::SetPos between the start-screen hand-over and the freeze that follows it.
void GUIControls::FrameLoop() {
    const float dt = platform::Time::deltaTime();

    // 1. Interstitial adverts.
    if (ShowAds) {
        AdTimer -= dt;
        if (AdTimer <= 0) {
            ShowAd();
            AdTimer = static_cast<float>(AdsTimerInt());
        }
    }

    // 2. Death: the reload waits for the death animation.
    if (PlayerKilled && !reloadRequested_) {
        PlayerKilledTimer -= dt;
        if (PlayerKilledTimer <= 0) {
            if (Loading) Loading->SetActive(true);
            // PlayerKilled stays set here, so this latch is what stops later frames from
            // requesting the reload again.
            reloadRequested_ = true;
            platform::SceneManager::ReloadActiveScene();
        }
    }

    // 3.
    KillRewardStep();
    // 4.
    StartScreenHandOver();
    // 5.
    StartScreenFreeze();

    // 6. Target-range mode on.
    if (SetWeaponTarget) {
        if (StickControls) StickControls->SetActive(false);
        // Both range blocks raise the same SetAim flag, so it works as a request to switch; the
        // IsAiming test raises it only when the mode has to change.
        if (!GunIK::IsAiming) GunIK::SetAim = true;
        ControlScript::Input = platform::Vector3{};
        if (PlayerCamera)
            if (auto* orbit = PlayerCamera->gameObject().GetComponent<CameraOrbit>()) orbit->Offset = 0.62f;
        if (JumpButton) JumpButton->SetEnabled(false);
        SetWeaponTarget = false;
    }
    // 7. Target-range mode off.
    if (ResetWeaponTarget) {
        // This block runs after the one above, so if both flags are up in one frame, the stick,
        // jump button and camera offset end in their normal state.
        if (StickControls) StickControls->SetActive(true);
        if (GunIK::IsAiming) GunIK::SetAim = true;
        ControlScript::ResetControls = true;
        if (PlayerCamera)
            if (auto* orbit = PlayerCamera->gameObject().GetComponent<CameraOrbit>()) orbit->Offset = 0.5f;
        if (JumpButton) JumpButton->SetEnabled(true);
        ResetWeaponTarget = false;
        SetWeaponTarget = false;
    }

    // 8.
    EngineFadeStep();
    // 9.
    StuntRewardStep();

    // 10. Coins-video offer.
    if (ShowWatchVideo && WatchVideo && !WatchVideo->activeSelf()) {
        // ShowWatchVideo is not cleared here. Whoever closes the panel must also lower the flag,
        // or the next frame opens it and stops time again.
        WatchVideo->SetActive(true);
        SetGameTimeScale(0);
    }

    // 11. "No Ads Available" notice.
    if (ShowNoAdsText) {
        NoAdsTextTimer -= dt;
        if (NoAdsTextTimer <= 0) {
            if (AdsText) AdsText->SetEnabled(false);
            ShowNoAdsText = false;
            NoAdsTextTimer = 1;
        }
    }

    // 12. Aiming walk.
    if (GunIK::IsAiming) {
        // InputH and InputV keep their last values once aiming ends.
        InputH = ControlScript::Input.x;
        InputV = ControlScript::Input.y;
        if (PlayerAnimator) {
            PlayerAnimator->SetFloat("GoForward", InputV);
            PlayerAnimator->SetFloat("Turnx", InputH);
        }
    }

    // 13.
    LoadingOverlayStep();

    // 14.
    OnEnterCar();
    OnExitCar();
    // 15.
    BugRestartStep();
    // 16.
    OceanDrainStep();
    // 17.
    if (EnableMotorScripts) {
        OnEnterMotor();
        OnExitMotor();
    }
}

// Counts unscaled time so the start screen can still end after StartScreenFreeze has set the time
// scale to 0.
void GUIControls::StartScreenHandOver() {
    if (!StartTimer) return;
    StartScreenTimer -= platform::Time::unscaledDeltaTime();
    CameraOrbit::ResetCameraVelocity = 15;
    if (StartScreenTimer > 0) return;
    // StartScreenFreeze returns early while this is set, so it cannot undo the time scale of 1
    // restored below.
    CameraOrbit::SetPos = true;
    // The children are found by position: 0 is the game screen, 1 the start screen. Reordering
    // them in the scene breaks this, and LoadingOverlayStep relies on child 0 too.
    if (platform::SceneObject* game = Child(&gameObject(), 0)) {
        game->SetActive(true);
        if (auto* c = game->GetComponent<platform::Canvas>()) c->SetEnabled(true);
    }
    if (platform::SceneObject* start = Child(&gameObject(), 1)) start->SetActive(false);
    if (PlayerCamera)
        if (platform::SceneObject* c = Child(&PlayerCamera->gameObject(), 0)) c->SetActive(true);
    if (RaceMissionsPointred) RaceMissionsPointred->SetEnabled(true);
    if (CameraCanvas) CameraCanvas->SetEnabled(true);
    SetGameTimeScale(1);
    StartTimer = false;
    if (Loading) Loading->SetActive(false);
}

void GUIControls::StartScreenFreeze() {
    if (!StartFreezeTimer || CameraOrbit::SetPos) return;
    FreezeTimer -= platform::Time::deltaTime();
    if (FreezeTimer <= 0) {
        SetGameTimeScale(0);
        StartFreezeTimer = false;
    }
}

void GUIControls::StuntRewardStep() {
    if (!ShowStuntsText) return;
    StuntTextTimer -= platform::Time::deltaTime();
    // The text is built only while the label is off, so a later change to StuntReward does not
    // alter it. A reward of 250 shows "+$250" above "+10 XP".
    if (StuntsText && !StuntsText->enabled()) {
        StuntsText->text = "+$" + std::to_string(StuntReward) + "\n+10 XP";
        StuntsText->SetEnabled(true);
    }
    // Paid once per display, however long the text stays up.
    if (!DidAddReward) {
        DidAddReward = true;
        TotalCoins = AddSaturated(TotalCoins, StuntReward);
        UpdateCoinsText();
        TotalXP = AddSaturated(TotalXP, 10);
        UpdatePlayerLevel();
    }
    if (StuntTextTimer <= 0) {
        if (StuntsText) StuntsText->SetEnabled(false);
        ShowStuntsText = false;
        // Rearms the payout for the next display.
        DidAddReward = false;
        StuntTextTimer = 2;
    }
}

void GUIControls::LoadingOverlayStep() {
    if (!ShowLoading) return;
    LoadingTimer -= platform::Time::deltaTime();
    // Set again each frame until the overlay ends, when the last lines release it.
    platform::AudioListener::pause = true;
    if (Loading && !Loading->activeSelf()) Loading->SetActive(true);
    if (LoadingTimer > 0) return;
    if (Loading) Loading->SetActive(false);
    if (SetLoadingCanvas) {
        if (platform::SceneObject* game = Child(&gameObject(), 0)) game->SetActive(false);
        SetLoadingCanvas = false;
    }
    ShowLoading = false;
    LoadingTimer = 1;
    platform::AudioListener::pause = false;
}

void GUIControls::SetLockGUI(bool Set) {
    if (LockGUI) LockGUI->SetEnabled(Set);
}

// After leaving a car its engine falls to the idle pitch at 0.5 per second.
void GUIControls::EngineFadeStep() {
    if (!SetAudioPitch) return;
    if (!CarAudio) {
        SetAudioPitch = false;
        return;
    }
    // From pitch 1.5 to an AudioPitch of 1.0 the fall takes about one second.
    if (CarAudio->pitch() > AudioPitch) {
        CarAudio->SetPitch(CarAudio->pitch() - platform::Time::deltaTime() * 0.5f);
    } else {
        // Corrects the last step's overshoot; a pitch that starts below the target jumps straight
        // up to it.
        CarAudio->SetPitch(AudioPitch);
        SetAudioPitch = false;
    }
}

void GUIControls::PlayClick() {
    if (Audio && ClickSound) Audio->PlayOneShot(ClickSound);
}
