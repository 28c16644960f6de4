/*
 * Fills a loader scene with a plain-coloured camera, a canvas holding the title and spinner, and
 * an object whose StartScreenScript takes over once the scene runs. Both public builders call the
 * same function, so the two scenes have equal contents and a change to one changes both.
 */
#include "content/LoaderScenes.h"

#include "content/HudStyle.h"
#include "core/StartScreenScript.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"

namespace content {

using namespace platform;

namespace {

void BuildLoader(Scene& scene) {
    // Named so that it lasts until the function returns and spans all the creation below; an
    // unnamed temporary would end on this line.
    Scene::BuildScope build(scene);
    SceneObject& cam = scene.CreateObject("Main Camera");
    Camera& camera = *cam.AddComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Color{0.03f, 0.04f, 0.06f, 1};

    UIBuilder ui(scene);
    Canvas& canvas = ui.AddCanvas("LoaderCanvas");
    Text& title = ui.AddText(canvas, "GameTitle", UIRect::At(UIAnchor::Center, {0, 80}, {900, 140}), "BAYSIDE", 96,
                             Text::Anchor::MiddleCenter, HudStyle::Gold);
    title.fontStyle = Text::FontStyle::Bold;
    ui.AddText(canvas, "LoadingText", UIRect::At(UIAnchor::Center, {0, -20}, {600, 60}), "Loading...", 34,
               Text::Anchor::MiddleCenter, HudStyle::MutedText);
    RawImage& spinner = ui.AddRawImage(canvas, "Spinner", UIRect::At(UIAnchor::Bottom, {0, 120}, {90, 90}), nullptr,
                                       HudStyle::Gold);
    // A notch so that the turning can be seen on a plain square.
    ui.AddImage(spinner, "Notch", UIRect::At(UIAnchor::Top, {0, 0}, {20, 30}), Color{0.03f, 0.04f, 0.06f, 1})
        .raycastTarget = false;

    SceneObject& loader = scene.CreateObject("StartScreen");
    StartScreenScript& script = *loader.AddComponent<StartScreenScript>();
    // The script is handed the spinner directly, which is why the canvas is built before it.
    script.Image = &spinner;
}

}  // namespace

void BuildFirstLoader(Scene& scene) { BuildLoader(scene); }
void BuildSecondLoader(Scene& scene) { BuildLoader(scene); }

}  // namespace content
