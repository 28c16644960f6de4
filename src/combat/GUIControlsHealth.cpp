// The player's health on the hub: display, game over and the drowning drain.
#include "core/GUIControls.h"
#include "core/HubLookup.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

void GUIControls::UpdatePlayerTotals() {
    if (PlayerTotals <= 0 && !PlayerKilled) OnGameOver(nullptr);
    if (PlayerTotalsSlider) PlayerTotalsSlider->SetValue(static_cast<float>(PlayerTotals));
    if (PlayerTotalsText) PlayerTotalsText->text = std::to_string(PlayerTotals) + "/100";
}

void GUIControls::OnPlayerShot(int amount) {
    if (PlayerKilled) return;
    PlayerTotals -= amount;
    UpdatePlayerTotals();
}

void GUIControls::OnGameOver(platform::SceneObject* vehicle) {
    if (GameOver) GameOver->SetActive(true);
    SetGameTimeScale(0);
    GameOverCar = nullptr;
    StartPlayerKilledTimer = true;
    SetLockGUI(true);
    if (vehicle) {
        GameOverCar = vehicle;
        StartPlayerKilledTimer = false;
    }
}

// The one drowning drain (a sinking vehicle sets SetOceanTotals): 1 point every 0.1 s of game
// time, the first at once, i.e. 10 points per second, stopping at 0.
void GUIControls::OceanDrainStep() {
    if (!SetOceanTotals) return;
    OceanTotalsTimer -= platform::Time::deltaTime();
    if (OceanTotalsTimer <= 0) {
        PlayerTotals -= 1;
        UpdatePlayerTotals();
        OceanTotalsTimer = 0.1f;
    }
    if (PlayerTotals <= 0) {
        PlayerTotals = 0;
        SetOceanTotals = false;
    }
}

// The aim and weapon buttons are minimal for now: the weapons feature fills them in later.
void GUIControls::OnAimButtonClick() {}
void GUIControls::OnWeaponButtonClick() {}

// ---- Start-up steps ----

void GUIControls::RestoreHealth() {
    using namespace HubLookup;
    platform::Scene& sc = scene();
    PlayerTotals = 100;
    if (platform::SceneObject* o = sc.Find("TotalsSlider")) PlayerTotalsSlider = o->GetComponent<platform::Slider>();
    if (platform::SceneObject* o = sc.Find("PlayerTotalsText")) PlayerTotalsText = o->GetComponent<platform::Text>();
    if (GameOver) {
        platform::SceneObject* body = Child(GameOver.get(), 0);
        GameOverYes = Get<platform::Button>(Child(body, 2));
        GameOverX = Get<platform::Button>(Child(body, 3));
        OnClick(GameOverYes, [this] { OnGameOverYesClick(); });
        OnClick(GameOverX, [this] { OnGameOverXClick(); });
    }
    UpdatePlayerTotals();
}

void GUIControls::StopOceanDrain() { SetOceanTotals = false; }
