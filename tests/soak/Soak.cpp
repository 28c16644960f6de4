// `make soak`: random play on the headless game. For every mode and seed it writes a random
// scenario script, runs `bayside --headless --script` on it in a process of its own, and fails
// on a crash, a hang, a sanitizer report, an error-level log, a non-finite number in the state
// or the player below the world. The scripts stay in the work directory, so a failing run replays as printed.
//
// Adding a mode (on foot, driving, riding, flying, ...): append a Mode to Modes() with the lines
// that take a fresh game into it, the `mode` value the state shows there, its actions and any
// stored keys it needs first.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kFps = 60;
constexpr int kScreenW = 1280, kScreenH = 720;  // bayside's default --screen
// Lower than any floor, beach or sea bed of the city: a player here fell through the world.
constexpr double kBelowWorld = -20;

// Writes one random script; counts what it asked for.
class Gen {
  public:
    Gen(uint64_t seed, std::map<std::string, int>& counts) : rng_(seed), counts_(counts) {}

    double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    int Int(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }
    bool Chance(double p) { return Uniform(0, 1) < p; }

    // One input line, counted under `kind`.
    void Input(const std::string& kind, const std::string& line) {
        text_ << line << "\n";
        ++counts_[kind];
    }
    // Lines that are not input (setup, state, expectations).
    void Line(const std::string& line) { text_ << line << "\n"; }
    void Frames(int n) {
        text_ << "frames " << n << "\n";
        frames_ += n;
    }
    // A random number as a script word: short, sometimes exactly on an edge.
    static std::string Num(double v) {
        std::ostringstream s;
        s << std::round(v * 1000) / 1000;
        return s.str();
    }
    double Edge(double a, double b) {
        if (Chance(0.15)) return Chance(0.5) ? a : b;
        return Uniform(a, b);
    }

    // Holds NAME down until the next toggle of it.
    void Toggle(const std::string& name) {
        if (held_.erase(name)) {
            Input("release " + name, "release " + name);
        } else {
            held_.insert(name);
            Input("press " + name, "press " + name);
        }
    }
    void ReleaseAll() {
        for (const auto& name : held_) Input("release " + name, "release " + name);
        held_.clear();
    }

    int64_t frames() const { return frames_; }
    std::string text() const { return text_.str(); }

  private:
    std::mt19937_64 rng_;
    std::map<std::string, int>& counts_;
    std::ostringstream text_;
    int64_t frames_ = 0;
    std::set<std::string> held_;
};

struct Action {
    std::string kind;
    int weight;
    std::function<void(Gen&)> emit;
};

struct Mode {
    std::string name;                  // as given to --modes
    std::string state;                 // the state's `mode` while in it
    std::function<void(Gen&)> enter;   // from the start screen into the mode
    std::vector<Action> actions;
    // Stored with `bayside prefs set` before the run (a story position the mode needs).
    std::vector<std::pair<std::string, std::string>> prefs = {};
};

void Tap(Gen& g, const std::string& name) { g.Input("tap " + name, "tap " + name); }

// A finger that lands on the play area and wanders; it may leave the screen, as real fingers
// do at the edges. The top of the screen (pause, camera and car buttons) and the store button
// are left alone: a menu would end the run's play.
void Finger(Gen& g) {
    const int id = g.Int(0, 4);
    double x = g.Uniform(150, kScreenW), y = g.Uniform(0, kScreenH * 0.5);
    g.Input("touch", "touch down " + std::to_string(id) + " " + Gen::Num(x) + " " + Gen::Num(y));
    for (int i = g.Int(0, 6); i > 0; --i) {
        g.Frames(g.Int(1, 4));
        const bool off = g.Chance(0.1);
        x += off ? g.Uniform(-2000, 2000) : g.Uniform(-150, 150);
        y += off ? g.Uniform(-2000, 2000) : g.Uniform(-150, 150);
        g.Input("touch", "touch move " + std::to_string(id) + " " + Gen::Num(x) + " " + Gen::Num(y));
    }
    g.Frames(g.Int(1, 4));
    g.Input("touch", "touch up " + std::to_string(id));
}

// What every mode allows: waiting, stray fingers, the camera button, pause and back.
std::vector<Action> CommonActions() {
    return {
        {"wait", 3, [](Gen& g) { g.Frames(g.Int(10, 120)); }},
        {"touch", 2, Finger},
        {"camera", 1, [](Gen& g) { Tap(g, "CameraButton"); }},
        {"pause", 1,
         [](Gen& g) {
             g.ReleaseAll();
             Tap(g, "PauseButton");
             g.Frames(g.Int(5, 40));
             Tap(g, "PauseResume");
             g.Frames(3);  // the HUD is back once the tap has gone down and up
         }},
    };
}

// Places on foot where a teleport lands on open ground: the start plaza and the beach.
struct Spot {
    double x, y, z;
};
constexpr Spot kFootSpots[] = {{-48, 4.2, 14}, {0, 3.6, -138}};

std::vector<Mode> Modes() {
    std::vector<Mode> modes;

    Mode foot{"on-foot", "OnFoot",
              [](Gen& g) {
                  g.Line("frames 3");
                  g.Line("tap Play");
                  g.Frames(120);
              },
              CommonActions()};
    auto& a = foot.actions;
    a.push_back({"look", 4, [](Gen& g) {
                     const double r = g.Chance(0.1) ? 20000 : 600;
                     g.Input("look", "look " + Gen::Num(g.Uniform(-r, r)) + " " + Gen::Num(g.Uniform(-r, r)));
                 }});
    a.push_back({"stick", 6, [](Gen& g) {
                     g.Input("stick", "stick " + Gen::Num(g.Edge(-1, 1)) + " " + Gen::Num(g.Edge(-1, 1)));
                 }});
    a.push_back({"stick release", 2, [](Gen& g) { g.Input("stick release", "stick release"); }});
    for (const char* button : {"JumpButton", "CrouchButton", "AimButton", "FireButton", "ReloadButton", "WeaponButton"})
        a.push_back({button, 1, [button](Gen& g) { Tap(g, button); }});
    a.push_back({"teleport", 1, [](Gen& g) {
                     const Spot& s = kFootSpots[g.Int(0, std::size(kFootSpots) - 1)];
                     g.Input("teleport", "teleport " + Gen::Num(s.x + g.Uniform(-3, 3)) + " " +
                                             Gen::Num(s.y + g.Uniform(0, 4)) + " " + Gen::Num(s.z + g.Uniform(-3, 3)));
                 }});
    modes.push_back(std::move(foot));

    // Into the parked car by the start plaza through its door, then pedals, arrows, handbrake,
    // and now and then out and back in.
    Mode car{"driving", "Driving",
             [](Gen& g) {
                 g.Line("frames 3");
                 g.Line("tap Play");
                 g.Frames(90);
                 g.Line("goto EnterArea");
                 g.Frames(30);
                 g.Line("tap SwitchCarButton");
                 g.Frames(420);
             },
             CommonActions()};
    auto& d = car.actions;
    d.push_back({"gas", 5, [](Gen& g) { g.Toggle("GasPedal"); }});
    d.push_back({"brake", 2, [](Gen& g) { g.Toggle("BrakePedal"); }});
    d.push_back({"steer", 4, [](Gen& g) { g.Toggle(g.Chance(0.5) ? "SteerLeftButton" : "SteerRightButton"); }});
    d.push_back({"handbrake", 1, [](Gen& g) { g.Toggle("HandbrakeButton"); }});
    d.push_back({"leave and return", 1, [](Gen& g) {
                     g.ReleaseAll();
                     // A state each second shows how long getting out and in takes.
                     for (int i = 0; i < 2; ++i) {
                         Tap(g, "SwitchCarButton");
                         for (int second = 0; second < 11; ++second) {
                             g.Frames(60);
                             g.Line("state");
                         }
                     }
                 }});
    modes.push_back(std::move(car));

    // Onto the parked motorbike at the plaza's kerb, then the riding buttons, and now and then
    // off and back on.
    Mode bike{"riding", "Riding",
              [](Gen& g) {
                  g.Line("frames 3");
                  g.Line("tap Play");
                  g.Frames(90);
                  g.Line("goto MotorArea");
                  g.Frames(30);
                  g.Line("tap SwitchCarButton");
                  g.Frames(240);
              },
              CommonActions()};
    auto& r = bike.actions;
    r.push_back({"drive", 5, [](Gen& g) { g.Toggle("Drive"); }});
    r.push_back({"stop", 2, [](Gen& g) { g.Toggle("Stop"); }});
    r.push_back({"off and on", 1, [](Gen& g) {
                     g.ReleaseAll();
                     for (int i = 0; i < 2; ++i) {
                         Tap(g, "SwitchCarButton");
                         for (int second = 0; second < 6; ++second) {
                             g.Frames(60);
                             g.Line("state");
                         }
                     }
                 }});
    modes.push_back(std::move(bike));

    // Into the helicopter on its pad (the stored story position unlocks it), then the six
    // flight buttons and the missiles, and now and then out and back in.
    Mode heli{"flying", "Flying",
              [](Gen& g) {
                  g.Line("frames 3");
                  g.Line("tap Play");
                  g.Frames(90);
                  g.Line("goto HelicopterArea");
                  g.Frames(30);
                  g.Line("tap SwitchCarButton");
                  g.Frames(540);
              },
              CommonActions(),
              {{"CurrentMission", "7"}}};
    auto& h = heli.actions;
    h.push_back({"climb", 5, [](Gen& g) { g.Toggle("Helicopter1"); }});
    h.push_back({"descend", 3, [](Gen& g) { g.Toggle("Helicopter2"); }});
    h.push_back({"yaw", 3, [](Gen& g) { g.Toggle(g.Chance(0.5) ? "Helicopter3" : "Helicopter4"); }});
    h.push_back({"tilt", 3, [](Gen& g) { g.Toggle(g.Chance(0.5) ? "Helicopter5" : "Helicopter6"); }});
    h.push_back({"fire", 2, [](Gen& g) { Tap(g, "HelicopterFire"); }});
    h.push_back({"leave and return", 1, [](Gen& g) {
                     g.ReleaseAll();
                     // Out (once it stands or floats), back to its door wherever it came down, in again.
                     Tap(g, "SwitchCarButton");
                     for (int second = 0; second < 8; ++second) {
                         g.Frames(60);
                         g.Line("state");
                     }
                     g.Line("goto HelicopterArea");
                     g.Frames(30);
                     Tap(g, "SwitchCarButton");
                     for (int second = 0; second < 10; ++second) {
                         g.Frames(60);
                         g.Line("state");
                     }
                 }});
    modes.push_back(std::move(heli));
    return modes;
}

// The whole random script for one run of `seconds` of play in `mode`.
std::string MakeScript(const Mode& mode, uint64_t seed, double seconds, std::map<std::string, int>& counts) {
    Gen g(seed, counts);
    g.Line("# soak: mode " + mode.name + ", seed " + std::to_string(seed));
    mode.enter(g);
    g.Line("expect mode == " + mode.state);
    int total = 0;
    for (const Action& a : mode.actions) total += a.weight;
    const int64_t end = g.frames() + static_cast<int64_t>(seconds * kFps);
    while (g.frames() < end) {
        int pick = g.Int(0, total - 1);
        for (const Action& a : mode.actions) {
            if (pick < a.weight) {
                a.emit(g);
                break;
            }
            pick -= a.weight;
        }
        g.Frames(g.Int(1, 30));
        g.Line("state");
    }
    return g.text();
}

struct Run {
    const Mode* mode = nullptr;
    uint64_t seed = 0;
    fs::path script, out, err, data;
    pid_t pid = -1;
    std::chrono::steady_clock::time_point started;
};

// Modes between two others; the game moves on from each within seconds (the car door has a
// 10 s fallback), so one that lasts longer is reported as a stall.
const std::set<std::string> kPassingModes = {"EnteringCar", "LeavingCar", "MountingMotorbike", "Dismounting",
                                             "LeavingHelicopter"};
constexpr double kStallSeconds = 9;

struct Coverage {
    int runs = 0, endedInMenu = 0;
    std::vector<std::string> stalls;
    int64_t frames = 0, states = 0;
    std::map<std::string, int> inputs;
    std::set<std::string> modesSeen;
    double minX = 1e9, maxX = -1e9, minZ = 1e9, maxZ = -1e9, minY = 1e9, maxY = -1e9;
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// First non-finite number (dumped as null) or "nan"/"inf" text in the state; empty when clean.
std::string FindNonFinite(const nlohmann::json& j, const std::string& path) {
    if (j.is_null()) return path;
    if (j.is_number_float() && !std::isfinite(j.get<double>())) return path;
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        for (const char* bad : {"nan", "inf"}) {
            for (size_t at = s.find(bad); at != std::string::npos; at = s.find(bad, at + 1)) {
                const bool startWord = at == 0 || !std::isalpha(static_cast<unsigned char>(s[at - 1]));
                const size_t e = at + 3;
                const bool endWord = e >= s.size() || !std::isalpha(static_cast<unsigned char>(s[e]));
                if (startWord && endWord) return path + " (\"" + j.get<std::string>() + "\")";
            }
        }
    }
    if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it)
            if (auto bad = FindNonFinite(it.value(), path.empty() ? it.key() : path + "." + it.key()); !bad.empty())
                return bad;
    if (j.is_array())
        for (size_t i = 0; i < j.size(); ++i)
            if (auto bad = FindNonFinite(j[i], path + "." + std::to_string(i)); !bad.empty()) return bad;
    return {};
}

// Why the finished run failed; empty when it is clean. Adds what it saw to `cov`.
std::string Judge(const Run& r, int status, bool timedOut, Coverage& cov) {
    const std::string err = ReadFile(r.err);
    for (const char* report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "ThreadSanitizer"})
        if (err.find(report) != std::string::npos) return std::string("sanitizer report (") + report + ")";
    if (timedOut) return "hang: killed after the time limit";
    if (WIFSIGNALED(status)) return "crash: signal " + std::to_string(WTERMSIG(status));
    // An error-level log opens the bug-report dialog in play: random input must never cause one.
    {
        std::istringstream lines(err);
        for (std::string l; std::getline(lines, l);)
            for (const char* level : {"Error: ", "Exception: ", "Assert: "})
                if (l.rfind(level, 0) == 0) return "error log: " + l;
    }

    std::ifstream out(r.out);
    std::string line;
    int64_t lineNo = 0, lastFrame = 0;
    std::string passing;  // the passing mode the player is in, if any
    double passingSince = 0;
    bool stalled = false;
    struct AddFrames {
        Coverage& cov;
        int64_t& frames;
        ~AddFrames() { cov.frames += frames; }
    } addFrames{cov, lastFrame};
    while (std::getline(out, line)) {
        ++lineNo;
        if (line.empty() || line[0] != '{') continue;
        nlohmann::json state;
        try {
            state = nlohmann::json::parse(line);
        } catch (const std::exception& e) {
            return "state line " + std::to_string(lineNo) + " is not JSON: " + e.what();
        }
        ++cov.states;
        if (auto bad = FindNonFinite(state, ""); !bad.empty())
            return "non-finite value at frame " + state.value("frame", nlohmann::json(0)).dump() + ": " + bad;
        if (state.contains("mode") && state["mode"].is_string()) {
            const std::string mode = state["mode"].get<std::string>();
            const double time = state.value("time", 0.0);
            cov.modesSeen.insert(mode);
            if (mode != passing) {
                passing = kPassingModes.count(mode) ? mode : "";
                passingSince = time;
                stalled = false;
            }
            if (!passing.empty() && !stalled && time - passingSince > kStallSeconds) {
                stalled = true;
                cov.stalls.push_back("seed " + std::to_string(r.seed) + ": " + passing + " for over " +
                                     std::to_string(static_cast<int>(kStallSeconds)) + " s from t = " +
                                     std::to_string(passingSince) + " s (" + r.script.string() + ")");
            }
        }
        if (state.contains("frame") && state["frame"].is_number_integer())
            lastFrame = std::max<int64_t>(lastFrame, state["frame"].get<int64_t>());
        const auto& p = state.value("position", nlohmann::json::array());
        if (p.is_array() && p.size() == 3 && p[0].is_number() && p[1].is_number() && p[2].is_number()) {
            const double x = p[0].get<double>(), y = p[1].get<double>(), z = p[2].get<double>();
            cov.minX = std::min(cov.minX, x), cov.maxX = std::max(cov.maxX, x);
            cov.minY = std::min(cov.minY, y), cov.maxY = std::max(cov.maxY, y);
            cov.minZ = std::min(cov.minZ, z), cov.maxZ = std::max(cov.maxZ, z);
            if (y < kBelowWorld)
                return "player below the world at frame " + state.value("frame", nlohmann::json(0)).dump() +
                       ": y = " + std::to_string(y);
        }
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 1 && err.find("no active, touchable UI element") != std::string::npos) {
        // A stray finger opened a menu, or a stall hid a button: the play ended early. Menus are
        // no fault of the game; stalls are listed on their own.
        ++cov.endedInMenu;
        return {};
    }
    if (code != 0) {
        const std::string first = err.substr(0, err.find('\n'));
        return "exit status " + std::to_string(code) + (first.empty() ? "" : ": " + first);
    }
    return {};
}

pid_t Spawn(const std::vector<std::string>& args, const fs::path& out, const fs::path& err) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    return rc == 0 ? pid : -1;
}

void Usage() {
    std::cerr << "usage: bayside_soak --bayside PATH [--seeds N] [--first SEED] [--seconds S] [--jobs N]\n"
                 "                    [--modes a,b] [--work DIR]\n";
}

}  // namespace

int main(int argc, char** argv) {
    std::string bayside;
    int seeds = 24, jobs = std::max(1u, std::min(4u, std::thread::hardware_concurrency() / 2));
    uint64_t first = 1;
    double seconds = 40;
    std::string onlyModes;
    fs::path work = "soak";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                Usage();
                std::exit(2);
            }
            return argv[++i];
        };
        try {
            if (a == "--bayside") bayside = next();
            else if (a == "--seeds") seeds = std::stoi(next());
            else if (a == "--first") first = std::stoull(next());
            else if (a == "--seconds") seconds = std::stod(next());
            else if (a == "--jobs") jobs = std::stoi(next());
            else if (a == "--modes") onlyModes = next();
            else if (a == "--work") work = next();
            else {
                Usage();
                return 2;
            }
        } catch (const std::exception&) {
            std::cerr << "bayside_soak: bad value for " << a << "\n";
            return 2;
        }
    }
    if (bayside.empty() || seeds < 1 || jobs < 1 || !(seconds > 0)) {
        Usage();
        return 2;
    }
    bayside = fs::absolute(bayside).string();

    std::vector<Mode> modes = Modes();
    if (!onlyModes.empty()) {
        std::vector<Mode> picked;
        std::stringstream list(onlyModes);
        for (std::string name; std::getline(list, name, ',');) {
            auto it = std::find_if(modes.begin(), modes.end(), [&](const Mode& m) { return m.name == name; });
            if (it == modes.end()) {
                std::cerr << "bayside_soak: no mode '" << name << "'; modes:";
                for (const auto& m : modes) std::cerr << " " << m.name;
                std::cerr << "\n";
                return 2;
            }
            picked.push_back(*it);
        }
        modes = picked;
    }

    setenv("ALSOFT_DRIVERS", "null", 0);
    fs::create_directories(work);

    std::map<std::string, Coverage> coverage;
    std::vector<Run> queue;
    for (const Mode& m : modes)
        for (int s = 0; s < seeds; ++s) {
            Run r;
            r.mode = &m;
            r.seed = first + s;
            const std::string stem = m.name + "-" + std::to_string(r.seed);
            r.script = work / (stem + ".scn");
            r.out = work / (stem + ".out");
            r.err = work / (stem + ".err");
            r.data = work / ("data-" + stem);
            std::ofstream(r.script) << MakeScript(m, r.seed, seconds, coverage[m.name].inputs);
            queue.push_back(r);
        }

    // A run gets ten times its play time in wall time (sanitizer builds are slow), at least a minute.
    const auto limit = std::chrono::duration<double>(std::max(60.0, seconds * 10));
    std::vector<Run> running;
    std::vector<std::string> failures;
    size_t next = 0;
    while (next < queue.size() || !running.empty()) {
        while (next < queue.size() && static_cast<int>(running.size()) < jobs) {
            Run r = queue[next++];
            fs::remove_all(r.data);
            fs::create_directories(r.data);
            for (const auto& [key, value] : r.mode->prefs) {
                const pid_t p = Spawn({bayside, "prefs", "set", key, value, "--data-dir", r.data.string()}, r.out, r.err);
                int st = 0;
                if (p < 0 || waitpid(p, &st, 0) != p || !WIFEXITED(st) || WEXITSTATUS(st) != 0) {
                    std::cerr << "bayside_soak: cannot store " << key << " for " << r.script.string() << "\n";
                    return 2;
                }
            }
            r.pid = Spawn({bayside, "--headless", "--script", r.script.string(), "--seed", std::to_string(r.seed),
                           "--data-dir", r.data.string()},
                          r.out, r.err);
            if (r.pid < 0) {
                std::cerr << "bayside_soak: cannot start " << bayside << "\n";
                return 2;
            }
            r.started = std::chrono::steady_clock::now();
            running.push_back(r);
        }
        bool reaped = false;
        for (auto it = running.begin(); it != running.end();) {
            int status = 0;
            bool timedOut = false;
            pid_t done = waitpid(it->pid, &status, WNOHANG);
            if (done == 0 && std::chrono::steady_clock::now() - it->started > limit) {
                kill(it->pid, SIGKILL);
                waitpid(it->pid, &status, 0);
                timedOut = true;
                done = it->pid;
            }
            if (done != it->pid) {
                ++it;
                continue;
            }
            Coverage& cov = coverage[it->mode->name];
            ++cov.runs;
            const std::string why = Judge(*it, status, timedOut, cov);
            if (!why.empty()) {
                std::ostringstream f;
                f << "FAIL " << it->mode->name << " seed " << it->seed << ": " << why << "\n";
                for (const auto& [key, value] : it->mode->prefs)
                    f << "  first:  " << bayside << " prefs set " << key << " " << value << " --data-dir DIR\n";
                f << "  replay: " << bayside << " --headless --script " << it->script.string() << " --seed "
                  << it->seed << " --data-dir DIR\n"
                  << "  output: " << it->out.string() << ", " << it->err.string();
                std::cout << f.str() << std::endl;
                failures.push_back(f.str());
            } else {
                fs::remove_all(it->data);
            }
            it = running.erase(it);
            reaped = true;
        }
        if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    for (const Mode& m : modes) {
        const Coverage& c = coverage[m.name];
        int inputs = 0;
        for (const auto& [k, n] : c.inputs) inputs += n;
        std::cout << "soak " << m.name << ": " << c.runs << " seeds (" << first << ".." << first + seeds - 1 << ") x "
                  << seconds << " s of play, " << c.frames << " frames, " << inputs << " inputs, " << c.states << " states checked";
        if (c.endedInMenu) std::cout << ", " << c.endedInMenu << " runs ended early (a button was not there)";
        std::cout << "\n  inputs:";
        for (const auto& [k, n] : c.inputs) std::cout << " " << k << " " << n << ",";
        std::cout << "\n  modes seen:";
        for (const auto& s : c.modesSeen) std::cout << " " << s;
        if (c.states)
            std::cout << "\n  player within x " << std::lround(c.minX) << ".." << std::lround(c.maxX) << ", y "
                      << std::lround(c.minY) << ".." << std::lround(c.maxY) << ", z " << std::lround(c.minZ) << ".."
                      << std::lround(c.maxZ);
        std::cout << "\n";
        if (!c.stalls.empty()) {
            std::cout << "  stalls (reported, not failed):\n";
            for (const auto& st : c.stalls) std::cout << "    " << st << "\n";
        }
    }
    if (!failures.empty()) {
        std::cout << "soak: " << failures.size() << " failed run(s); scripts and output in " << work.string() << "\n";
        return 1;
    }
    std::cout << "soak: clean (checked: exit status, crashes, hangs, sanitizer reports, error logs, "
                 "non-finite state, player below y "
              << kBelowWorld << ")\n";
    return 0;
}
