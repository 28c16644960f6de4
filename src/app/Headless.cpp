#include "app/Headless.h"

#include <ostream>
#include <string>
#include <vector>

#include "app/Cli.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/ScriptScreenshot.h"
#include "content/Content.h"
#include "missions/RifleMissions.h"
#include "platform/audio/AudioBackend.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Analytics.h"
#include "platform/services/Application.h"
#include "platform/services/BugReporter.h"
#include "platform/services/PreferenceStore.h"
#include "platform/time/Time.h"

namespace app {

namespace {

// Leaves the process-wide services as a fresh process has them, so that the data directory
// is released and a later run in the same process starts clean.
void TearDown() {
    RifleMissions::DeveloperKeys = false;
    ReleaseScriptScreenshots();
    platform::SceneManager::Reset();
    platform::Input::Reset();
    platform::Analytics::Instance().Close();
    platform::BugReporter::Instance().Close();
    platform::PreferenceStore::Instance().OpenInMemory();
    platform::Application::SetUrlLauncher({});
}

}  // namespace

int RunHeadless(const AppOptions& options, std::ostream& out, std::ostream& err) {
    Script script;
    std::vector<std::string> errors;
    if (!Script::Load(options.script, script, errors)) {
        for (const auto& e : errors) err << e << "\n";
        return kExitUsage;
    }

    platform::SceneManager::Reset();
    platform::Input::Reset();
    platform::Time::Reset();
    platform::Application::ClearQuitRequest();
    // No sound card: the null backend keeps the play state that scenarios can inspect.
    platform::AudioBackend::Install(nullptr);
    // No desktop either: a scenario that taps a link must not start the tester's browser.
    platform::Application::SetUrlLauncher([&err](const std::vector<std::string>& argv) {
        err << "bayside: headless, link not opened: " << argv.back() << "\n";
        return true;
    });

    std::string error;
    if (!ApplyOptions(options, error)) {
        err << "bayside: " << error << "\n";
        TearDown();
        return kExitFailed;
    }

    content::RegisterContent();
    // Scripted runs may use the developers' shortcut keys; play never does.
    RifleMissions::DeveloperKeys = true;
    const std::string start = content::StartSceneName();
    if (!platform::SceneManager::LoadScene(start)) {
        err << "bayside: the start scene '" << start << "' is not registered\n";
        TearDown();
        return kExitFailed;
    }

    ScriptRunner runner({}, options.fps);
    int status = runner.Run(script, out, err);
    if (status == kExitOk && !options.screenshot.empty() && !TakeScriptScreenshot(options.screenshot, &error)) {
        err << "bayside: --screenshot " << options.screenshot << ": " << error << "\n";
        status = kExitFailed;
    }
    TearDown();
    return status;
}

}  // namespace app
