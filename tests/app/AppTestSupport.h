#pragma once

#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace app_test {

// The shared temporary directory with the app tests' string paths.
class TempDir : public testing_support::TempDir {
public:
    TempDir() : testing_support::TempDir("bayside-app") {}

    std::string operator/(const std::string& name) const { return (path() / name).string(); }

    // Writes `text` to `name` inside the directory and returns its path.
    std::string Write(const std::string& name, const std::string& text) const {
        testing_support::WriteFile(path() / name, text);
        return (path() / name).string();
    }
};

}  // namespace app_test
