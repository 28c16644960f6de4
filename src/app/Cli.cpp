/*
 * Turns the argument list into a CommandLine, then puts the resulting options into effect on the
 * process-wide services. ParseCommandLine walks the words once, passes flags with values through
 * TakesValue and ApplyFlag, and settles the run mode only after the last word, because rules such
 * as --headless needing --script depend on words that may still come. A repeated flag overwrites
 * its earlier value. PrepareDataDirectory has to run before ApplyOptions, which uses
 * options.dataDir as it stands and does not fill in the default. Failures come back as false with
 * a message in `error`.
 */
#include "app/Cli.h"

#include "app/ScriptSetup.h"
#include <cctype>
#include <charconv>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/math/Random.h"
#include "platform/services/AdService.h"
#include "platform/services/Analytics.h"
#include "platform/services/Application.h"
#include "platform/services/BugReporter.h"
#include "platform/services/Device.h"
#include "platform/services/LocalAdService.h"
#include "platform/services/PreferenceStore.h"
#include "platform/services/RemoteConfig.h"
#include "platform/ui/Screen.h"

namespace app {

namespace {

// Succeeds only when the number fills the whole text: "60" passes, while "60fps", " 60" and "+60"
// fail. A number too large for T fails through ec. `value` may already be written when the result
// is false ("60fps" leaves 60), so callers parse into a local and copy it after the check.
template <class T>
bool ParseWhole(std::string_view text, T& value) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// Largest screen side we accept (pixels); anything bigger is a typo.
constexpr int kMaxScreenSide = 16384;
// Processors the game may be told it has; their product stays far inside an int.
constexpr int kMaxCpuCount = 1024;
// At both limits the product is 1024 * 100000 = 102,400,000, against 2,147,483,647 for a 32-bit
// int.
constexpr int kMaxCpuMhz = 100000;
// Headless frame rates outside this range make no sense for a fixed-step run.
constexpr int kMaxFps = 1000;

// Tells the parser whether to fetch a value for the flag. The list has to match the branches of
// ApplyFlag: a flag missing here is reported as unknown, and one listed only here would be
// accepted and then do nothing.
bool TakesValue(std::string_view flag) {
    return flag == "--script" || flag == "--data-dir" || flag == "--remote-config" || flag == "--seed" ||
           flag == "--screen" || flag == "--cpu" || flag == "--ads" || flag == "--fps" || flag == "--screenshot" ||
           flag == "--gl";
}

// Checks one value and stores it in `o`. Each branch writes its option only after its checks have
// passed, so a refused value leaves the option as it was. A flag with no branch falls through to
// true, which is why TakesValue has to filter first.
bool ApplyFlag(std::string_view flag, const std::string& value, AppOptions& o, std::string& error) {
    // Sets the message and returns false, so a branch can report and leave in one statement.
    auto bad = [&](std::string_view why) {
        error = std::string(flag) + ": " + std::string(why) + " (got '" + value + "')";
        return false;
    };
    if (flag == "--script") {
        if (value.empty()) return bad("needs a file name");
        std::error_code ec;
        // The error_code overload reports a missing path as a "not found" status instead of
        // throwing. Such a path is not a directory, so a missing script passes here and is left to
        // whoever loads it.
        const auto status = std::filesystem::status(value, ec);
        if (std::filesystem::is_directory(status)) return bad("is a directory, not a script");
        o.script = value;
    } else if (flag == "--data-dir") {
        if (value.empty()) return bad("needs a directory");
        o.dataDir = value;
    } else if (flag == "--remote-config") {
        if (value.empty()) return bad("needs a file name");
        std::error_code ec;
        const auto status = std::filesystem::status(value, ec);
        if (std::filesystem::is_directory(status)) return bad("is a directory, not a file");
        // Unlike --script, a missing file is refused here. The order of the three checks picks the
        // most specific message, since a directory or a missing path would also fail the
        // regular-file test.
        if (!std::filesystem::exists(status)) return bad("no such file");
        if (!std::filesystem::is_regular_file(status)) return bad("is not a regular file");
        o.remoteConfig = value;
    } else if (flag == "--seed") {
        // Parsed as unsigned 32-bit, so from_chars itself refuses "-1" and 4294967296.
        uint32_t seed = 0;
        if (!ParseWhole(value, seed)) return bad("expects an integer from 0 to 4294967295");
        o.seed = seed;
    } else if (flag == "--screen") {
        // Splits at the first x: "800x600" has it at index 3, giving "800" and "600". "800x"
        // leaves an empty height and "800x600x2" leaves "600x2"; ParseWhole refuses both.
        const auto x = value.find_first_of("xX");
        int w = 0, h = 0;
        if (x == std::string::npos || !ParseWhole(std::string_view(value).substr(0, x), w) ||
            !ParseWhole(std::string_view(value).substr(x + 1), h) || w < 1 || h < 1 || w > kMaxScreenSide ||
            h > kMaxScreenSide)
            return bad("expects WIDTHxHEIGHT in pixels, each from 1 to 16384");
        o.screenWidth = w;
        o.screenHeight = h;
    } else if (flag == "--cpu") {
        auto info = platform::Device::ParseProcessor(value);
        if (!info || info->count > kMaxCpuCount || info->mhz > kMaxCpuMhz)
            return bad("expects COUNTxMHZ, a count from 1 to 1024 and MHz from 1 to 100000 (e.g. 4x1800)");
        o.cpuCount = info->count;
        o.cpuMhz = info->mhz;
    } else if (flag == "--ads") {
        // Only checks the word; the option stays text and ApplyOptions parses it again.
        if (!platform::LocalAdService::ParseOutcome(value)) return bad("expects finished, skipped, failed or unavailable");
        o.ads = value;
    } else if (flag == "--fps") {
        int fps = 0;
        if (!ParseWhole(value, fps) || fps < 1 || fps > kMaxFps) return bad("expects an integer from 1 to 1000");
        o.fps = fps;
    } else if (flag == "--screenshot") {
        if (value.empty()) return bad("needs a file name");
        std::error_code ec;
        // Only a directory is refused: the picture may not exist yet, and an existing file is
        // accepted.
        if (std::filesystem::is_directory(value, ec)) return bad("is a directory, not a file");
        o.screenshot = value;
    } else if (flag == "--gl") {
        auto api = ParseGlApi(value);
        if (!api) return bad("expects core (desktop OpenGL 3.3) or es (OpenGL ES 3.0)");
        o.gl = *api;
    }
    return true;
}

}  // namespace

// After a false return `out` can hold the options read before the bad word, so callers should use
// it only on success.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    // Starts from the defaults, so a reused CommandLine carries nothing over.
    out = CommandLine{};
    // The environment picks the GL first, so that --gl on the command line wins.
    if (!GlApiFromEnvironment(out.options.gl, error)) return false;
    bool prefs = false;
    bool help = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!arg.starts_with("-")) {
            // Once "prefs" has been seen, plain words are collected unchecked, including a second
            // "prefs", which may be a key or value.
            if (prefs) {
                out.prefsArgs.push_back(arg);
            } else if (arg == "prefs") {
                prefs = true;
            } else {
                error = "unknown argument '" + arg + "' (see --help)";
                return false;
            }
            continue;
        }
        // After "prefs", a word like "-1" is a value to store, not a flag.
        if (prefs && arg.size() > 1 && (std::isdigit(static_cast<unsigned char>(arg[1])) || arg[1] == '.')) {
            out.prefsArgs.push_back(arg);
            continue;
        }
        // Without '=' eq is npos and substr keeps the whole word. "--seed=7" has eq 6, giving
        // "--seed" and later "7". Only the first '=' splits, so a file name may contain others.
        const auto eq = arg.find('=');
        const std::string flag = arg.substr(0, eq);
        if (flag == "--help" || flag == "-h") {
            // Only noted, so the words after it are still checked and a bad one still fails the
            // parse.
            help = true;
            continue;
        }
        if (flag == "--headless") {
            if (eq != std::string::npos) {
                error = "--headless takes no value";
                return false;
            }
            out.options.headless = true;
            continue;
        }
        if (!TakesValue(flag)) {
            error = "unknown flag '" + flag + "' (see --help)";
            return false;
        }
        // "--script=" yields an empty value rather than a missing one; ApplyFlag decides whether
        // that is acceptable.
        std::string value;
        if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
        } else if (i + 1 < args.size()) {
            // Takes the next word whatever it looks like, even one starting with a dash, and
            // advances i so the loop does not read it again as an argument.
            value = args[++i];
        } else {
            error = flag + " needs a value";
            return false;
        }
        if (!ApplyFlag(flag, value, out.options, error)) return false;
    }

    // Comes before the mode checks, so "--headless --help" prints the help instead of asking for a
    // script.
    if (help) {
        out.mode = RunMode::Help;
        return true;
    }
    if (prefs) {
        // Checked after the loop because these flags may stand on either side of "prefs".
        if (out.options.headless || !out.options.script.empty()) {
            error = "prefs: --headless and --script do not apply to the prefs command";
            return false;
        }
        out.mode = RunMode::Prefs;
        return true;
    }
    // Only headless runs require a script; in a window it is optional.
    if (out.options.headless && out.options.script.empty()) {
        error = "--headless needs --script FILE";
        return false;
    }
    out.mode = out.options.headless ? RunMode::Headless : RunMode::Window;
    return true;
}

// The limits and defaults in the text are typed by hand, so a change to the kMax constants or to
// the AppOptions defaults has to be repeated here and in ApplyFlag's messages. The raw literal is
// printed as laid out, line breaks included, and is split once to insert the setup commands.
std::string HelpText() {
    return R"(usage:
  bayside [FLAGS]                          play in a window
  bayside --headless --script FILE [FLAGS] run a scenario script with no window and no sound
  bayside --script FILE [FLAGS]            play a scenario script in the window, to watch it
  bayside prefs list|get KEY|set KEY VALUE|reset [--data-dir DIR]
                                           inspect or edit the preference store

flags:
  --data-dir DIR          preferences, analytics and bug reports (default $XDG_DATA_HOME/bayside,
                          else ~/.local/share/bayside; created when missing)
  --remote-config FILE    remote configuration: one flat JSON object of integer values
  --seed N                random seed, 0 to 4294967295 (default 1)
  --screen WxH            screen size in pixels (default 1280x720)
  --cpu COUNTxMHZ         processor count (1 to 1024) and frequency in MHz (1 to 100000) the game
                          sees (default: this machine)
  --ads RESULT            advert result: finished, skipped, failed or unavailable (default finished)
  --fps N                 fixed frame rate of scenario runs, 1 to 1000 (default 60)
  --screenshot FILE       write a PNG of the last frame
  --gl core|es            desktop OpenGL 3.3 core (default) or OpenGL ES 3.0 as on phones, for the
                          window and for screenshots (the environment's BAYSIDE_GL sets the default)
  --help                  this text

prefs:
  list                    every stored key as KEY VALUE lines, sorted by key
  get KEY                 the stored value; an unset key prints 0 (what the game reads) and a
                          note on stderr
  set KEY VALUE           stores VALUE as a float when it has a dot or an exponent (1.5, 2e3),
                          else as an integer
  reset                   deletes every key

scenario scripts: one command a line, '#' starts a comment; times in seconds at the fixed
frame rate, screen positions in pixels from the bottom-left corner. The whole script is
checked before it runs. Input lines take effect from the next frame, so follow them with
wait or frames.
  wait S | frames N                      advance
  tap NAME | press NAME | release NAME   pointer on the first active, touchable UI element NAME
  touch down ID X Y | touch move ID X Y | touch up ID      (ID 0 to 99)
  stick X Y | stick release              hold the movement stick at (X, Y), each in [-1, 1]
  look DX DY                             drag the look area by (DX, DY) pixels within one frame
  key down K | key up K
  teleport X Y Z                         move the object named Player
  log message|warning|error TEXT         log TEXT as the game would (an error opens the bug report)
  state                                  print the state as one JSON line
  expect PATH OP VALUE                   OP: == != < <= > >=; PATH dotted (position.1, dialogs.length);
                                         VALUE a number, true/false or a string ("quoted", \\n a line break, or bare);
                                         == on numbers allows a relative difference of 1e-6
  screenshot FILE                        PNG of the current frame
)" + SetupCommandsHelp() + R"(
exit status: 0 success, 1 a failed expectation or step, 2 a bad flag, value or script line.
)";
}

// Leaves options.dataDir untouched on failure and writes the resolved path back on success, so
// later steps see the directory actually used.
bool PrepareDataDirectory(AppOptions& options, std::string& error) {
    std::filesystem::path dir =
        options.dataDir.empty() ? platform::Application::DefaultDataDirectory("bayside") : std::filesystem::path(options.dataDir);
    std::error_code ec;
    // Creates missing parents too; a directory that already exists is not an error.
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        error = "--data-dir: cannot create '" + dir.string() + "': " + (ec ? ec.message() : "not a directory");
        return false;
    }
    options.dataDir = dir.string();
    return true;
}

// Expects dataDir to be filled in and created already. The order matters for the store: its
// write-failure setting is made before it opens.
bool ApplyOptions(const AppOptions& o, std::string& error) {
    const std::filesystem::path dir(o.dataDir);
    platform::Application::SetDataDirectory(dir);
    try {
        // A full disk or a read-only directory must not end the game: it plays on with the
        // settings in memory and warns once.
        platform::PreferenceStore::Instance().SetKeepInMemoryOnWriteFailure(true);
        platform::PreferenceStore::Instance().Open(dir);
    } catch (const std::exception& e) {
        // Returns before the remaining services are touched, so the screen size, random seed and
        // GL choice keep their earlier values.
        error = e.what();
        return false;
    }
    auto& remote = platform::RemoteConfig::Instance();
    // Clearing comes first even without a file, so an earlier run's configuration in the same
    // process does not carry over.
    remote.Clear();
    // A malformed file warns through the log and leaves the defaults: the run goes on.
    if (!o.remoteConfig.empty()) remote.Load(o.remoteConfig);
    platform::Analytics::Instance().Open(dir);
    platform::BugReporter::Instance().Open(dir);

    platform::Screen::SetSize(o.screenWidth, o.screenHeight);
    // Zero means no --cpu was given; the reset then also undoes a processor set by an earlier run.
    if (o.cpuCount > 0)
        platform::Device::SetProcessor(o.cpuCount, o.cpuMhz);
    else
        platform::Device::ResetProcessor();

    // Each advert completes with the --ads result at the next Update(). A window that draws
    // its own house advert switches auto-complete off and completes it when the player is done.
    const auto outcome = platform::LocalAdService::ParseOutcome(o.ads).value_or(platform::LocalAdService::Outcome::Finished);
    platform::AdService::SetInstance(std::make_unique<platform::LocalAdService>(outcome, true));

    platform::Random::InitState(o.seed);
    SelectGlApi(o.gl);
    return true;
}

}  // namespace app
