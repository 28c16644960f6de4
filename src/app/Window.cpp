/*
 * Runs the game in an SDL window, with the player's input or with a script driving it. RunWindow
 * checks for a display, sets up the advert service, opens the window and hands over to Run, which
 * loads the start scene and loops until the window closes or the game quits. Each frame drains the
 * SDL events into the input mapping, steps the engine, draws the scene, swaps and then waits if
 * vertical sync is off. A script goes through the same frame function, but supplies its own fixed
 * time step. Opening must succeed before running, because drawing needs the context and renderer
 * made there.
 */
#include "app/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <set>
#include <sstream>

#include "app/Cli.h"
#include "app/FrameTimes.h"
#include "app/InputMapping.h"
#include "app/OpenALBackend.h"
#include "app/Screenshot.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/StartupProbe.h"
#include "app/WindowContext.h"
#include "content/Content.h"
#include "platform/audio/AudioBackend.h"
#include "platform/input/Input.h"
#include "platform/render/QualitySettings.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AdService.h"
#include "platform/services/Application.h"
#include "platform/services/LocalAdService.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"
#include "platform/ui/Screen.h"
#include "render/SceneRenderer.h"

namespace app {

namespace {

// Frames drawn before --screenshot is taken: the scene has started, textures and the first
// shadow map are in place.
constexpr int kScreenshotFrame = 10;
// Longest frame time handed to the engine (seconds); a stall (window dragged, debugger) must
// not become one huge step.
constexpr float kMaxFrameSeconds = 0.25f;

// Lower-cases SDL's name for the key, so "Left Shift" becomes "left shift" and "A" becomes "a".
// The unsigned char parameter matters: std::tolower is undefined for negative values, which bytes
// of non-ASCII key names could otherwise give.
std::string EngineKeyName(SDL_Keycode key) {
    std::string n = SDL_GetKeyName(key);
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return n;
}

// For a button without a counterpart it returns false and leaves `out` unwritten, so the caller
// must test the result before using the value.
bool PadButton(Uint8 b, InputMapping::PadButton& out) {
    using P = InputMapping::PadButton;
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: out = P::A; return true;
        case SDL_CONTROLLER_BUTTON_B: out = P::B; return true;
        case SDL_CONTROLLER_BUTTON_X: out = P::X; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = P::Y; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = P::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = P::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = P::LeftStick; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = P::RightStick; return true;
        case SDL_CONTROLLER_BUTTON_START: out = P::Start; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = P::Back; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = P::DpadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = P::DpadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = P::DpadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = P::DpadRight; return true;
        default: return false;
    }
}

}  // namespace

// Holds everything the window owns while it runs. `renderer` is a reference into `rendererPtr`, so
// the pointer must be declared first and not be reseated. Members are destroyed in reverse order,
// which leaves the context alive until after the members declared below it.
struct Window::Impl {
    AppOptions options;
    WindowContext context;
    std::shared_ptr<platform::SceneRenderer> rendererPtr = std::make_shared<platform::SceneRenderer>();
    platform::SceneRenderer& renderer = *rendererPtr;
    InputMapping mapping;
    platform::FrameLoop loop;
    std::set<std::string> heldKeys;
    std::vector<SDL_GameController*> pads;
    bool sdlInit = false;
    bool overlay = false;
    bool offscreen = false;
    int width = 0, height = 0;      // drawable pixels
    int winW = 1, winH = 1;         // window points (mouse coordinates)
    // Starts at -1 so that the first frame sees a difference from a count of 0 or more and applies
    // the swap interval.
    int appliedVSync = -1;
    int frames = 0;
    FrameTimes frameTimes;          // real frame times, for the overlay
    float engineMs = 0, renderMs = 0;
    std::unique_ptr<StartupProbe> probe = StartupProbe::FromEnvironment();

    // Clears the global device pointer only if it still names this renderer, so that it cannot
    // dangle and another device is left alone. Controllers are closed before their SDL subsystem
    // quits, and the quit happens only if the matching init succeeded.
    ~Impl() {
        if (platform::GraphicsDevice::current() == &renderer) platform::GraphicsDevice::SetCurrent(nullptr);
        context.KeepAlive(rendererPtr);  // its GL objects live as long as the context
        for (SDL_GameController* p : pads) SDL_GameControllerClose(p);
        if (sdlInit) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    }

    // Scales points to pixels and flips y. With a 1280x720 window and a 2560x1440 drawable, the
    // point (100, 50) becomes (200, 1440 - 100) = (200, 1340).
    platform::Vector2 MouseToScreen(int x, int y) const {
        // Mouse events come in window points from the top; the engine counts pixels from the bottom.
        float sx = static_cast<float>(width) / static_cast<float>(std::max(1, winW));
        float sy = static_cast<float>(height) / static_cast<float>(std::max(1, winH));
        return {static_cast<float>(x) * sx, static_cast<float>(height) - static_cast<float>(y) * sy};
    }

    // Refreshes both sizes together, since MouseToScreen divides one by the other. The drawable is
    // kept at 1x1 or more, so later code does not get a zero size.
    void Resized() {
        context.DrawableSize(width, height);
        width = std::max(1, width);
        height = std::max(1, height);
        SDL_Window* w = SDL_GetWindowFromID(context.windowId());
        if (w) SDL_GetWindowSize(w, &winW, &winH);
        platform::Screen::SetSize(width, height);
    }

    // Sends a key-up for each key still recorded as held, then empties the mapping too. Without
    // it, a key held while the window loses focus could stay pressed in the game if its release
    // goes elsewhere.
    void ReleaseKeys() {
        for (const std::string& k : heldKeys) platform::Input::FeedKey(k, false);
        heldKeys.clear();
        mapping.ReleaseAll();
    }

    bool HandleEvent(const SDL_Event& e);
    std::string OverlayText() const;
    bool Frame(float dt, Uint64 now);
    int RunScript();
    bool WriteFrame(const std::string& file, std::string* error);
    void TakeScreenshot(const std::string& file);
};

Window::Window(const AppOptions& options) : impl_(std::make_unique<Impl>()) { impl_->options = options; }
// This body runs before `impl_` is destroyed, so the global renderer pointer is cleared while the
// renderer still exists.
Window::~Window() {
    SetWindowRenderer(nullptr);
    platform::AudioBackend::Install(nullptr);
}

std::string Window::NoDisplayMessage() {
    return "bayside: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
           "  To play, run it on a desktop session.\n"
           "  To run without a display, use the headless runner:\n"
           "    bayside --headless --script FILE [--screenshot OUT.png]\n"
           "  (SDL_VIDEODRIVER=offscreen bayside --screenshot OUT.png also draws one picture and exits.)\n";
}

// The steps depend on each other: SDL's subsystems, then the window with its context, then the
// renderer that draws through it, then the sizes. On failure it returns at once and leaves the
// cleanup of what was already set up to the destructors.
bool Window::Open(std::string* error) {
    Impl& d = *impl_;
    // An explicitly chosen offscreen driver runs the window unseen (a screenshot, then exit).
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    d.offscreen = driver && std::string(driver) == "offscreen";
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as fingers
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        if (error) *error = std::string("SDL: ") + SDL_GetError();
        return false;
    }
    // Set straight after the init succeeds, so that the destructor also quits the subsystems when
    // a later step fails.
    d.sdlInit = true;
    WindowContext::Options wo;
    wo.title = "Bayside";
    wo.width = d.options.screenWidth > 0 ? d.options.screenWidth : 1280;
    wo.height = d.options.screenHeight > 0 ? d.options.screenHeight : 720;
    wo.visible = !d.offscreen;
    wo.api = d.options.gl;
    if (!d.context.Open(wo, error)) return false;
    std::string why;
    if (!d.renderer.Initialize(&why)) {
        if (error) *error = "renderer: " + why;
        return false;
    }
    // Registered only once initialised, so a renderer that failed to start is not handed out to
    // others.
    SetWindowRenderer(&d.renderer);
    d.Resized();
    std::fprintf(stderr, "bayside: %dx%d, %s\n", d.width, d.height, d.context.Describe().c_str());
    OpenALBackend::InstallDeviceOrNull();
    return true;
}

// Returns false only for SDL_QUIT. Keys go both to the engine's Input and to the mapping; mouse,
// touch and controller events go to the mapping alone.
bool Window::Impl::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) Resized();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseKeys();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            // Auto-repeat sends further key-downs while a key is held; dropping them makes one
            // press one key-down.
            if (down && e.key.repeat) break;
            const std::string name = EngineKeyName(e.key.keysym.sym);
            // F11 and F3 do not end the case, so the game receives them as ordinary keys as well.
            if (down && e.key.keysym.sym == SDLK_F11) {
                context.SetFullscreen(!context.fullscreen());
                Resized();
            }
            if (down && e.key.keysym.sym == SDLK_F3) overlay = !overlay;
            platform::Input::FeedKey(name, down);
            if (down)
                heldKeys.insert(name);
            else
                heldKeys.erase(name);
            mapping.SetKey(name, down);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Mouse events that SDL makes up from touches are skipped, since the same touch is
            // already handled as a finger; otherwise one tap would count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // Left becomes 1 and right becomes 3; 0 marks the other buttons, which are ignored.
            int button = e.button.button == SDL_BUTTON_LEFT ? 1 : (e.button.button == SDL_BUTTON_RIGHT ? 3 : 0);
            if (!button) break;
            platform::Vector2 p = MouseToScreen(e.button.x, e.button.y);
            if (e.type == SDL_MOUSEBUTTONDOWN)
                mapping.MouseDown(button, p);
            else
                mapping.MouseUp(button, p);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            platform::Vector2 p = MouseToScreen(e.motion.x, e.motion.y);
            float sx = static_cast<float>(width) / static_cast<float>(std::max(1, winW));
            // The step is scaled to pixels and its y negated to match MouseToScreen: 10 points
            // down at a scale of 2 gives -20.
            mapping.MouseMove(p, {static_cast<float>(e.motion.xrel) * sx, -static_cast<float>(e.motion.yrel) * sx});
            break;
        }
        // Finger positions run from 0 to 1, so y = 0.25 in a window 1080 pixels high becomes 0.75
        // * 1080 = 810 from the bottom. The finger id tells simultaneous touches apart, and a
        // release needs nothing else.
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Normalised to the window, from the top.
            platform::Vector2 p(e.tfinger.x * static_cast<float>(width), (1.0f - e.tfinger.y) * static_cast<float>(height));
            if (e.type == SDL_FINGERDOWN)
                mapping.TouchDown(e.tfinger.fingerId, p);
            else if (e.type == SDL_FINGERMOTION)
                mapping.TouchMove(e.tfinger.fingerId, p);
            else
                mapping.TouchUp(e.tfinger.fingerId);
            break;
        }
        // In this event `which` is a device index, as SDL_GameControllerOpen expects; in the
        // removal event it is an instance id, hence the lookup there.
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* p = SDL_GameControllerOpen(e.cdevice.which)) pads.push_back(p);
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            SDL_GameController* p = SDL_GameControllerFromInstanceID(e.cdevice.which);
            if (p) {
                // The pointer leaves the list before it is closed, or the destructor would close
                // it a second time. The mapping is released because an unplugged pad can no longer
                // report its buttons going up.
                pads.erase(std::remove(pads.begin(), pads.end(), p), pads.end());
                SDL_GameControllerClose(p);
                mapping.ReleaseAll();
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            InputMapping::PadButton b;
            if (PadButton(e.cbutton.button, b)) mapping.SetPadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            using A = InputMapping::PadAxis;
            // SDL's sticks run from -32768 to 32767, so full deflection gives 1.0 one way and a
            // hair beyond -1.0 the other. Triggers run from 0 to 1.
            float v = static_cast<float>(e.caxis.value) / 32767.0f;
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: mapping.SetPadAxis(A::LeftX, v); break;
                case SDL_CONTROLLER_AXIS_LEFTY: mapping.SetPadAxis(A::LeftY, -v); break;  // SDL's y grows down
                case SDL_CONTROLLER_AXIS_RIGHTX: mapping.SetPadAxis(A::RightX, v); break;
                case SDL_CONTROLLER_AXIS_RIGHTY: mapping.SetPadAxis(A::RightY, -v); break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: mapping.SetPadAxis(A::LeftTrigger, v); break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: mapping.SetPadAxis(A::RightTrigger, v); break;
                default: break;
            }
            break;
        }
        default:
            break;
    }
    return true;
}

std::string Window::Impl::OverlayText() const {
    // Both times are in seconds. An average of 0.02 prints as 50.0 fps and 20.00 ms; with no
    // average yet the rate prints as 0 instead of dividing by zero.
    const double avg = frameTimes.Average(), worst = frameTimes.Worst();
    const platform::RenderStats& s = renderer.stats();
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "%.1f fps  %.2f ms avg  %.1f ms worst (%.0f s)%s\n"
                  "engine %.2f ms  render %.2f ms (cpu %.2f)\n"
                  "draw calls %d  triangles %d  pieces %d  culled %d\n"
                  "shadow casters %d  map %d  particles %d  ui quads %d\n"
                  "%dx%d  vsync %d  target fps %d  scene %s",
                  avg > 0 ? 1.0 / avg : 0.0, avg * 1000, worst * 1000, FrameTimes::kWorstSeconds,
                  renderer.softwareRasterizer() ? "  software GL" : "", engineMs, renderMs, s.cpuMs, s.drawCalls,
                  s.triangles, s.instances, s.renderersCulled, s.shadowCasters, s.shadowMapSize, s.particles,
                  s.uiQuads, width, height, platform::QualitySettings::vSyncCount(), platform::Time::targetFrameRate(),
                  platform::SceneManager::activeName().c_str());
    return buf;
}

// Serves both the --screenshot option and the script's screenshot hook. The picture has the
// drawable's size in pixels, which can exceed the window's size in points.
bool Window::Impl::WriteFrame(const std::string& file, std::string* error) {
    std::vector<uint8_t> pixels;
    renderer.ReadFramebuffer(width, height, pixels);
    return WritePng(file, width, height, pixels, error);
}

void Window::Impl::TakeScreenshot(const std::string& file) {
    std::string error;
    if (WriteFrame(file, &error))
        std::fprintf(stderr, "bayside: screenshot written to %s\n", file.c_str());
    else
        std::fprintf(stderr, "bayside: --screenshot: %s\n", error.c_str());
}

// One frame: input, the engine step of `dt`, the picture. False once the window closes or the
// game quits.
bool Window::Impl::Frame(float dt, Uint64 now) {
    SDL_Event e;
    // All waiting events are taken before the step, so the engine sees this frame's input. A close
    // request leaves at once, without stepping or drawing again.
    while (SDL_PollEvent(&e))
        if (!HandleEvent(e)) return false;

    // Vertical sync follows the quality setting whenever the game changes it.
    const int vsync = platform::QualitySettings::vSyncCount();
    if (vsync != appliedVSync) {
        context.SetSwapInterval(vsync);
        appliedVSync = vsync;
    }

    platform::Scene* scene = platform::SceneManager::GetActiveScene();
    // Must come before the tick, so that the step below works with the input just gathered.
    mapping.Update(scene, dt);
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 e0 = SDL_GetPerformanceCounter();
    // Advert results land between frames, in real time (a paused game still gets them).
    platform::AdService::Instance().Update();
    loop.Tick(dt);
    Uint64 e1 = SDL_GetPerformanceCounter();
    engineMs = static_cast<float>(static_cast<double>(e1 - e0) / freq * 1000.0);

    // Fetched again because the tick may have changed the active scene, and the pointer from
    // before it could be stale.
    scene = platform::SceneManager::GetActiveScene();
    // The text is built before drawing, so its engine time is from this frame while its render
    // time and draw counts are from the previous one.
    renderer.SetOverlayText(overlay ? OverlayText() : std::string());
    if (scene) renderer.RenderFrame(*scene, width, height, 0);
    renderMs = static_cast<float>(static_cast<double>(SDL_GetPerformanceCounter() - e1) / freq * 1000.0);
    ++frames;
    bool keepGoing = true;
    // The counter has already been raised, so this matches once, on the tenth frame. It must
    // precede the swap, after which the back buffer's contents are undefined. With a script,
    // RunScript writes the picture at the end instead.
    if (!options.screenshot.empty() && options.script.empty() && frames == kScreenshotFrame) {
        TakeScreenshot(options.screenshot);
        if (offscreen) keepGoing = false;  // nobody is watching: the picture was the point
    }
    context.Swap();
    if (probe && !probe->AfterFrame(mapping)) keepGoing = false;
    if (platform::Application::IsQuitRequested()) keepGoing = false;

    // Frame pacing: vsync paces by itself; otherwise aim at the target frame rate.
    const int target = platform::Time::targetFrameRate();
    // A target of 0 or less means no limit. At 60 fps the budget is 16.7 ms: after 6 ms of work
    // about 10.7 ms remain, so it sleeps 9 ms and spins for the rest. The time is counted from
    // `now`, the start of the frame, so event handling is included.
    if (vsync == 0 && target > 0) {
        const double budget = 1.0 / target;
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
        if (spent < budget) {
            // Sleep most of the wait, then spin the last millisecond for an even rate.
            double wait = budget - spent;
            if (wait > 0.002) SDL_Delay(static_cast<Uint32>((wait - 0.001) * 1000));
            while (static_cast<double>(SDL_GetPerformanceCounter() - now) / freq < budget) {
            }
        }
    }
    return keepGoing;
}

// Returns the usage code when the script does not load, the failure code when the window closes
// early or the final picture cannot be written, and otherwise the runner's own status.
int Window::Impl::RunScript() {
    Script script;
    std::vector<std::string> errors;
    if (!Script::Load(options.script, script, errors)) {
        for (const auto& e : errors) std::cerr << e << "\n";
        return kExitUsage;
    }
    // The script's fixed frame time drives the game, as in a headless run, so it plays the same;
    // the window only shows it (at the speed the machine draws it).
    bool open = true;
    ScriptHooks hooks;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    // The hook captures locals by reference, which holds because the runner does not outlive this
    // function. Once the window has closed, the remaining ticks do nothing and the runner can
    // finish without drawing.
    hooks.tick = [this, &open, &last, freq](float dt) {
        if (!open) return;
        const Uint64 now = SDL_GetPerformanceCounter();
        // The overlay shows what the machine draws, not the script's fixed frame time.
        frameTimes.Add(static_cast<double>(now) / freq, static_cast<double>(now - last) / freq);
        last = now;
        open = Frame(dt, now);
    };
    hooks.screenshot = [this](const std::string& file, std::string* error) { return WriteFrame(file, error); };
    ScriptRunner runner(hooks, options.fps);
    int status = runner.Run(script, std::cout, std::cerr);
    // Tested before the status, so a script whose last ticks were skipped cannot be reported as
    // passed.
    if (!open) {
        std::cerr << "bayside: the window closed before the script ended\n";
        return kExitFailed;
    }
    if (status == kExitOk && !options.screenshot.empty()) {
        std::string error;
        if (!WriteFrame(options.screenshot, &error)) {
            std::cerr << "bayside: --screenshot " << options.screenshot << ": " << error << "\n";
            status = kExitFailed;
        }
    }
    return status;
}

int Window::Run() {
    Impl& d = *impl_;
    // The content must be registered before the start scene is loaded, since loading finds a scene
    // by its registered name.
    content::RegisterContent();
    const std::string start = content::StartSceneName();
    if (!platform::SceneManager::LoadScene(start)) {
        std::fprintf(stderr, "bayside: the start scene '%s' is not registered\n", start.c_str());
        return kExitFailed;
    }
    int status = kExitOk;
    if (!d.options.script.empty()) {
        status = d.RunScript();
    } else {
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        for (;;) {
            Uint64 now = SDL_GetPerformanceCounter();
            const double real = static_cast<double>(now - last) / freq;
            last = now;
            d.frameTimes.Add(static_cast<double>(now) / freq, real);
            // Only the step is capped. A stall of 1.5 s is recorded as 1.5 s in the frame times,
            // but the engine advances by 0.25 s.
            if (!d.Frame(std::min(static_cast<float>(real), kMaxFrameSeconds), now)) break;
        }
    }
    // Held keys are released before the input is reset, and the scenes are torn down here while
    // the window and its graphics context still exist.
    d.ReleaseKeys();
    platform::SceneManager::Reset();
    platform::Input::Reset();
    return status;
}

int RunWindow(const AppOptions& options) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // A driver named in the environment skips the display check, which is what lets the offscreen
    // driver run without a desktop. An empty variable counts as not set.
    const bool driverChosen = driver && *driver;
    if (!driverChosen && !WindowContext::HasDisplay()) {
        std::fputs(Window::NoDisplayMessage().c_str(), stderr);
        return kExitUsage;
    }
    // Play: the advert service runs out of test mode, and a watched or skipped advert stays on
    // screen as the house advert until the player closes it.
    platform::AdService::SetTestModeSetting(false);
    if (auto* local = dynamic_cast<platform::LocalAdService*>(&platform::AdService::Instance())) {
        using Outcome = platform::LocalAdService::Outcome;
        // Only the failed and unavailable outcomes complete by themselves; the others wait for the
        // player.
        local->SetAutoComplete(local->GetOutcome() == Outcome::Failed || local->GetOutcome() == Outcome::Unavailable);
    }
    Window window(options);
    std::string error;
    if (!window.Open(&error)) {
        std::fprintf(stderr, "bayside: cannot open the window: %s\n", error.c_str());
        // Reached without a display only when a driver was chosen explicitly, so the advice is
        // added to the error here.
        if (!WindowContext::HasDisplay()) std::fputs(Window::NoDisplayMessage().c_str(), stderr);
        return kExitFailed;
    }
    return window.Run();
}

}  // namespace app
