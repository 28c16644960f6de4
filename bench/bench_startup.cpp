// Start-up of the game as a player starts it: from process start to the first frame of the
// start screen (the game scene's first frame, with its PLAY button), and to the first frame of
// play after Play is tapped, on the driver at hand through SDL's offscreen video (the software
// rasteriser here). Spawns the built `bayside` with BAYSIDE_STARTUP_PROBE set, a fresh data
// directory each run, and reads the frame lines it prints. Bound: 500 ms to the start screen.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr double kStartScreenBoundMs = 500;
using Clock = std::chrono::steady_clock;

struct Run {
    double loader = -1, startScreen = -1, play = -1;
};
std::vector<Run> gRuns;

std::filesystem::path Executable() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bayside";
}

// One start of the game; false with a reason when it could not be timed.
bool StartOnce(Run& run, std::string& error) {
    const auto exe = Executable();
    if (!std::filesystem::exists(exe)) {
        error = "no game at " + exe.string();
        return false;
    }
    char dirTemplate[] = "/tmp/bayside-startup-XXXXXX";
    const char* dir = mkdtemp(dirTemplate);
    if (!dir) {
        error = "no temporary directory";
        return false;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        error = "no pipe";
        return false;
    }
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (const char* v : {"BAYSIDE_STARTUP_PROBE=1", "SDL_VIDEODRIVER=offscreen", "ALSOFT_DRIVERS=null"})
        env.emplace_back(v);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exeArg = exe.string(), dataFlag = "--data-dir", dataDir = dir;
    char* argv[] = {exeArg.data(), dataFlag.data(), dataDir.data(), nullptr};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, "/dev/null", 0, 0);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    pid_t pid = 0;
    const auto t0 = Clock::now();
    const int rc = posix_spawn(&pid, exeArg.c_str(), &fa, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        error = "cannot start the game";
        return false;
    }
    // Each line is timed as it arrives: the game writes it just after showing the frame.
    FILE* in = fdopen(fds[0], "r");
    char line[512];
    while (std::fgets(line, sizeof line, in)) {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        const std::string s = line;
        if (s.find("probe: first frame of 'StartScreen 1'") == 0) run.loader = ms;
        if (s.find("probe: first frame of 'FreeRoam 11'") == 0) run.startScreen = ms;
        if (s.find("probe: first frame of play") == 0) run.play = ms;
    }
    std::fclose(in);
    int status = 0;
    waitpid(pid, &status, 0);
    std::filesystem::remove_all(dir);
    if (run.startScreen < 0 || run.play < 0) {
        error = "the game did not reach play (exit status " + std::to_string(status) + ")";
        return false;
    }
    return true;
}

void BM_StartUp(benchmark::State& state) {
    for (auto _ : state) {
        Run run;
        std::string error;
        if (!StartOnce(run, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        gRuns.push_back(run);
        state.counters["start_screen_ms"] = run.startScreen;
        state.counters["play_ms"] = run.play;
    }
}
BENCHMARK(BM_StartUp)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gRuns.empty()) return 0;
    std::vector<double> loader, screen, play;
    for (const Run& r : gRuns) {
        loader.push_back(r.loader);
        screen.push_back(r.startScreen);
        play.push_back(r.play);
    }
    const double s = Median(screen);
    std::printf("start-up from process start (median of %zu): first loader frame %.0f ms; start screen %.0f ms "
                "(bound %.0f: %s, best %.0f); first frame of play after Play %.0f ms\n",
                gRuns.size(), Median(loader), s, kStartScreenBoundMs, s <= kStartScreenBoundMs ? "within" : "OVER",
                *std::min_element(screen.begin(), screen.end()), Median(play));
    return 0;
}
