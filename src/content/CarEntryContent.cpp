/*
 * Synthesises the two car door sounds and hands them to the GUIControls hub, together with a new
 * audio source and the layer mask for the door probes. ConnectCarEntry does the wiring. It takes
 * the clips from two builders private to this source and the mask from DoorProbeMask, which can
 * also be called on its own.
 */
#include "content/CarEntryContent.h"

#include "content/GameLayers.h"
#include "core/GUIControls.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace content {

using platform::AudioSynth;

namespace {
// The latch letting go and the hinge: a short click over a soft creak.
platform::AudioClipPtr DoorOpenClip() {
    // Built on the first call and kept in the static, so later calls return the same clip without
    // synthesising it again.
    static platform::AudioClipPtr clip =
        AudioSynth::Mix(*AudioSynth::Burst(0.08f, 0.002f, 0.05f, AudioSynth::NoiseColour::White, 0.5f, 3),
                        *AudioSynth::Envelope(*AudioSynth::Sweep(320, 180, 0.35f, AudioSynth::Wave::Triangle, 0.25f),
                                              0.03f, 0.15f),
                        1.0f, 1.0f)
            ->Renamed("CarDoorOpen");
    return clip;
}
// A shut door: a low thump with a rattle.
platform::AudioClipPtr DoorShutClip() {
    static platform::AudioClipPtr clip =
        AudioSynth::Mix(*AudioSynth::Envelope(*AudioSynth::Tone(70, 0.25f, AudioSynth::Wave::Sine, 0.9f), 0.002f, 0.2f),
                        *AudioSynth::Burst(0.15f, 0.001f, 0.1f, AudioSynth::NoiseColour::Brown, 0.6f, 5), 1.0f, 1.0f)
            ->Renamed("CarDoorShut");
    return clip;
}
}  // namespace

unsigned DoorProbeMask() {
    using namespace layers;
    unsigned m = 0;
    // Each layer listed adds its bit to the mask; a new layer that should stop a door probe has to
    // be added here.
    for (int l : {Default, Environment, Road, SmallProps, NoTrafficGround, Bushes, DrivenVehicle, StaticObstacle,
                  RoughGround, AIVehicle, LeftVehicle, Cars, Terrain, Enemy, GangMember, Pedestrians})
        m |= Bit(l);
    return m;
}

void ConnectCarEntry(GUIControls& hub, platform::SceneObject& player) {
    platform::SceneObject& o = player.scene().CreateObject("CarDoorAudio");
    auto* a = o.AddComponent<platform::AudioSource>();
    a->SetSpatialBlend(0);
    hub.CarDoorAudio = a;
    hub.CarDoorSound1 = DoorOpenClip();
    hub.CarDoorSound2 = DoorShutClip();
    hub.NPCMask = DoorProbeMask();
}

}  // namespace content
