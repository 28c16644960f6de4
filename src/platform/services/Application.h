#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The running program as a whole: opening links, where its data lives, asking it to quit.
class Application {
  public:
    // Receives the argument vector that would be executed ({"xdg-open", url}); returns whether the
    // launch worked. Tests install one so that nothing is started.
    using UrlLauncher = std::function<bool(const std::vector<std::string>& argv)>;

    // Opens an http or https URL in the desktop's browser, started directly (no shell) with the
    // URL as one argument. Anything else is refused with a Log warning; returns false then, or
    // when the launch fails.
    static bool OpenURL(std::string_view url);
    // Whether OpenURL would accept `url`; `why` gets the reason when not. Accepted: scheme http or
    // https (any case), a host of letters, digits, dots and dashes (or [IPv6]), an optional port,
    // then a path, query and fragment of URL characters. Refused besides: user names before the
    // host, spaces and control or non-ASCII bytes, and the characters that only serve to trick a
    // shell or a quoting script: $ ` ' " ; | \ < > { } ^.
    static bool IsOpenableUrl(std::string_view url, std::string* why = nullptr);
    // Replaces the launcher; an empty function restores the real one.
    static void SetUrlLauncher(UrlLauncher launcher);

    // "Linux" on the desktop build.
    static std::string_view Platform();

    // Where preferences, analytics and bug reports go; set by the app at start-up.
    static void SetDataDirectory(const std::filesystem::path& directory);
    static std::filesystem::path DataDirectory();
    // `$XDG_DATA_HOME/<product>` when that variable holds an absolute path, else
    // `$HOME/.local/share/<product>`. `product` is the program's folder name (no slashes).
    static std::filesystem::path DefaultDataDirectory(std::string_view product);

    // Phones and tablets: the system closes apps, so an app offers no quit of its own. False on
    // the desktop. Tests may pretend either way; nullopt returns to the build's own answer.
    static bool SystemClosesApps();
    static void SetSystemClosesAppsForTests(std::optional<bool> closes);

    // The frame loop stops after the frame in which Quit was called.
    static void Quit();
    static bool IsQuitRequested();
    static void ClearQuitRequest();
};

}  // namespace platform
