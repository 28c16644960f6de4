// The hub object "GUI": child 0 the game canvas, child 1 the start screen, then the vehicle
// controls, the minimap's place, the dialogs, the settings pages and the overlays.
#include "content/Hud.h"
#include "content/HudParts.h"
#include "content/HudStyle.h"
#include "core/GUIControls.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIBuilder.h"
#include "player/CameraOrbit.h"

namespace content {

using namespace platform;

namespace {
// Short synthesised sounds for the hub's own source.
AudioClipPtr ClickClip() {
    static AudioClipPtr clip = AudioSynth::Envelope(*AudioSynth::Tone(1400, 0.05f, AudioSynth::Wave::Square, 0.3f), 0.002f, 0.03f);
    return clip;
}
AudioClipPtr CompletedClip() {
    static AudioClipPtr clip = AudioSynth::Concat(*AudioSynth::Tone(660, 0.12f, AudioSynth::Wave::Triangle, 0.5f),
                                                  *AudioSynth::Tone(990, 0.25f, AudioSynth::Wave::Triangle, 0.5f));
    return clip;
}
}  // namespace

GUIControls& BuildHub(Scene& scene) {
    SceneObject& gui = scene.CreateObject("GUI");
    GUIControls& hub = *gui.AddComponent<GUIControls>();
    AudioSource& audio = *gui.AddComponent<AudioSource>();
    audio.SetSpatialBlend(0);
    hub.Audio = &audio;
    hub.ClickSound = ClickClip();
    hub.CompletedSound = CompletedClip();
    hub.Button1 = HudStyle::ChosenOption();
    hub.Button2 = HudStyle::OtherOption();

    UIBuilder ui(scene);
    hud::BuildGameCanvas(ui, hub, gui.transform());
    hud::BuildStartScreenCanvas(ui, hub, gui.transform());
    hud::BuildVehicleControls(ui, hub, gui.transform());
    hud::BuildMinimapCanvas(ui, hub, gui.transform());
    Canvas& dialogs = ui.AddCanvas("DialogCanvas", hud::kDialogOrder, 0.0f, &gui.transform());
    hud::BuildResultDialogs(ui, hub, dialogs);
    hud::BuildWeaponStore(ui, hub, dialogs);
    hud::BuildMenus(ui, hub, dialogs, gui.transform());
    hud::BuildOverlays(ui, hub, gui.transform());
    hud::BuildAdverts(ui, hub, gui.transform());
    // Wider than 16:9 the HUD keeps its height and gains room at the sides (matching the width
    // there would shrink it to 549 units at 21:9 and pile the corner clusters onto each other);
    // up to 16:9 it keeps the width as before.
    for (Canvas* c : gui.GetComponentsInChildren<Canvas>(true)) {
        c->expand = true;
        c->Refresh();
    }

    SceneObject& killed = scene.CreateObject("EnemyKilledAudio", &gui.transform());
    AudioSource& killedAudio = *killed.AddComponent<AudioSource>();
    killedAudio.SetClip(AudioSynth::Envelope(*AudioSynth::Sweep(300, 900, 0.15f, AudioSynth::Wave::Saw, 0.4f), 0.005f, 0.08f));
    killedAudio.SetPlayOnAwake(false);
    killedAudio.SetSpatialBlend(0);
    return hub;
}

void ConnectHub(GUIControls& hub, SceneObject& player, SceneObject& camera) {
    hub.Player = &player;
    hub.PlayerCamera = camera.GetComponent<Camera>();
}

}  // namespace content
