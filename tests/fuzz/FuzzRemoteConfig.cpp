// libFuzzer: the remote configuration reader takes any file without throwing, and keeps only
// integers in int range, each equal to the number the file gave for that key.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/services/Log.h"
#include "platform/services/RemoteConfig.h"

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_remote_config: %s\n", what);
        std::abort();
    }
}

// One file per fuzzing process, rewritten for each input.
const std::filesystem::path& File() {
    static const std::filesystem::path file = [] {
        const std::filesystem::path dir = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        return dir / ("bayside-fuzz-remote-" + std::to_string(getpid()) + ".json");
    }();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetPrintEnabled(false);
    std::atexit([] { std::filesystem::remove(File()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(File(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    platform::RemoteConfig config;
    config.SetInt("Stale", 1);
    const bool loaded = config.Load(File());
    Check(!config.HasKey("Stale") || loaded, "a failed load kept an old value");

    // Where the JSON library reads the file as an object, every kept key must hold the file's value.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return 0;
    Check(loaded, "a JSON object did not load");
    for (const auto& [key, value] : root.items()) {
        if (!config.HasKey(key)) continue;
        Check(value.is_number(), "a key that is not a number was kept");
        const double d = value.get<double>();
        Check(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max(),
              "a number outside int range was kept");
        Check(static_cast<double>(config.GetInt(key, 0)) == d, "a kept value differs from the file's");
    }
    return 0;
}
