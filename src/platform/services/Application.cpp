/*
 * Gives the game its process-level services: opening web links, finding the data directory, naming
 * the platform and passing on a quit request. A link goes through IsOpenableUrl() first, then
 * either to the installed launcher or to xdg-open in a detached process. The launcher and data
 * directory share one mutex-guarded state object, while the quit flag is atomic and needs no lock.
 */
#include "platform/services/Application.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include "platform/services/Log.h"

namespace platform {

namespace {

// Longer links are not ours; it also keeps warnings readable.
constexpr size_t kMaxUrlLength = 2048;

struct AppState {
    // Guards launcher and dataDirectory; hold it only to copy or assign them.
    std::mutex mutex;
    Application::UrlLauncher launcher;
    std::filesystem::path dataDirectory;
    // A request only: Quit() stops nothing by itself, so the main loop has to poll
    // IsQuitRequested().
    std::atomic<bool> quit{false};
};

AppState& State() {
    static AppState state;
    return state;
}

// The casts to unsigned char matter here and below: the ctype functions are undefined for negative
// char values.
bool IsUnreserved(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' || c == '~';
}

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Shell and quoting characters. Legal in a few URLs, but the links this program opens never
// need them, and a launcher script that quotes badly would act on them.
bool IsTrickCharacter(char c) { return std::strchr("$`'\";|\\<>{}^", c) != nullptr; }

// Printable form for a warning: control and non-ASCII bytes as \xNN, cut at 200 characters.
std::string Printable(std::string_view text) {
    std::string out;
    // The limit counts input bytes. Each may grow to four characters, so the output can reach 800
    // plus the dots.
    for (size_t i = 0; i < text.size() && i < 200; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            static const char* digits = "0123456789abcdef";
            out += "\\x";
            // High half first, then low: a newline, 0x0a, gives digits 0 and a, printed as \x0a.
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    if (text.size() > 200) out += "...";
    return out;
}

// Always returns false, so a check can store its reason and fail in one return statement. The
// reason is dropped when why is null.
bool Refuse(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return false;
}

bool ValidHost(std::string_view host) {
    if (host.empty()) return false;
    // A bracketed IPv6 literal such as [::1]. Only the character set is checked, not whether the
    // address is well formed.
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']') return false;
        for (char c : host.substr(1, host.size() - 2)) {
            if (!IsHex(c) && c != ':' && c != '.') return false;
        }
        return true;
    }
    if (host.front() == '-' || host.front() == '.') return false;
    for (char c : host) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return false;
    }
    return true;
}

// The whole text must be consumed, so "80a" fails. from_chars accepts a minus sign, and the range
// check turns that away.
bool ValidPort(std::string_view port) {
    int value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    return !port.empty() && port.size() <= 5 && error == std::errc() && end == port.data() + port.size() &&
           value >= 1 && value <= 65535;
}

// Starts argv[0] from PATH, detached (a grandchild, so no zombie is left), without a shell.
// Returns false with `error` set when it could not be started.
bool Launch(const std::vector<std::string>& args, std::string& error) {
    // Built before the fork, because allocating memory afterwards is not async-signal-safe. The
    // pointers refer into args, which must outlive them.
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    // The grandchild reports a failed exec through this pipe; a successful exec closes it.
    int pipeFd[2];
    if (::pipe2(pipeFd, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return false;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        error = std::strerror(errno);
        ::close(pipeFd[0]);
        ::close(pipeFd[1]);
        return false;
    }
    if (child == 0) {
        // Only async-signal-safe calls from here on.
        const pid_t grandchild = ::fork();
        // The new session separates the launched program from the game's terminal. Its input and
        // output go to /dev/null, but stderr is still inherited.
        if (grandchild == 0) {
            ::setsid();
            const int devNull = ::open("/dev/null", O_RDWR);
            if (devNull >= 0) {
                ::dup2(devNull, STDIN_FILENO);
                ::dup2(devNull, STDOUT_FILENO);
            }
            ::execvp(argv[0], argv.data());
            // execvp returns only on failure. Save errno at once, before another call can change
            // it.
            const int code = errno;
            [[maybe_unused]] const ssize_t n = ::write(pipeFd[1], &code, sizeof code);
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    ::close(pipeFd[1]);
    // The middle child exits at once, so this wait is short. It reaps that child, and the orphaned
    // grandchild is adopted and reaped by the system.
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int code = 0;
    ssize_t n;
    // Blocks until the grandchild has either run exec or failed. The parent's own write end must
    // be closed by now, or end-of-file would never come.
    while ((n = ::read(pipeFd[0], &code, sizeof code)) < 0 && errno == EINTR) {
    }
    ::close(pipeFd[0]);
    // A non-zero exit means the second fork failed, so there was no grandchild to report an error.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "cannot start a process";
        return false;
    }
    // A full int is the errno of the failed exec; 0 bytes means exec closed the pipe and the
    // program started. Whether it then opened the link is not known.
    if (n == static_cast<ssize_t>(sizeof code)) {
        error = args[0] + ": " + std::strerror(code);
        return false;
    }
    return true;
}

}  // namespace

// Checks run from cheap to detailed, and the first failure sets the reason. Later steps rely on
// earlier ones, so keep the order.
bool Application::IsOpenableUrl(std::string_view url, std::string* why) {
    if (url.empty()) return Refuse(why, "it is empty");
    if (url.size() > kMaxUrlLength) return Refuse(why, "it is longer than 2048 characters");
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        // This must precede the strchr lookups: strchr also matches the terminating zero, so a NUL
        // byte would count as a listed character.
        if (u <= 0x20 || u >= 0x7f)
            return Refuse(why, "it contains a space, a control or a non-ASCII character");
        if (IsTrickCharacter(c)) return Refuse(why, std::string("it contains the character ") + c);
    }

    const auto colon = url.find(':');
    // Without a colon the scheme is empty and is refused below, before colon is used as an offset.
    std::string scheme(url.substr(0, colon == std::string_view::npos ? 0 : colon));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") {
        return Refuse(why, scheme.empty() ? std::string("it is not an absolute http or https link")
                                          : "only http and https links are opened, not " + scheme + ":");
    }
    if (url.substr(colon, 3) != "://") return Refuse(why, "no host follows " + scheme + ":");

    const std::string_view rest = url.substr(colon + 3);
    const size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
    const std::string_view authority = rest.substr(0, authorityEnd);
    if (authority.find('@') != std::string_view::npos) {
        return Refuse(why, "a user name before the host is not allowed");
    }
    std::string_view host = authority;
    const size_t portColon = authority.rfind(':');
    // A colon with a ] after it belongs to an IPv6 literal: "[::1]" has no port, while "[::1]:80"
    // has port 80. A trailing colon with nothing behind it is refused as a bad port.
    if (portColon != std::string_view::npos && authority.find(']', portColon) == std::string_view::npos) {
        if (!ValidPort(authority.substr(portColon + 1)))
            return Refuse(why, "its port is not a number 1-65535");
        host = authority.substr(0, portColon);
    }
    if (!ValidHost(host)) return Refuse(why, "its host name is missing or invalid");

    const std::string_view tail = rest.substr(authorityEnd);
    for (size_t i = 0; i < tail.size(); ++i) {
        const char c = tail[i];
        if (c == '%') {
            // Both digits must lie inside the tail. In "/a%20b" the % is at index 2, i moves to 4,
            // and the loop goes on at 5 with b.
            if (i + 2 >= tail.size() || !IsHex(tail[i + 1]) || !IsHex(tail[i + 2])) {
                return Refuse(why, "it has a % not followed by two hex digits");
            }
            i += 2;
        } else if (!IsUnreserved(c) && !std::strchr(":/?#@!&()*+,=", c)) {
            return Refuse(why, std::string("its path contains the character ") + c);
        }
    }
    return true;
}

bool Application::OpenURL(std::string_view url) {
    std::string why;
    if (!IsOpenableUrl(url, &why)) {
        Log::Warning("OpenURL refused \"" + Printable(url) + "\": " + why);
        return false;
    }
    // The link is its own argument and no shell parses it.
    const std::vector<std::string> argv{"xdg-open", std::string(url)};
    UrlLauncher launcher;
    {
        AppState& state = State();
        std::lock_guard lock(state.mutex);
        // Copied under the lock and called after its release, so a launcher that calls back into
        // SetUrlLauncher() or DataDirectory() does not deadlock.
        launcher = state.launcher;
    }
    if (launcher) return launcher(argv);
    std::string error;
    if (!Launch(argv, error)) {
        Log::Warning("OpenURL could not open \"" + Printable(url) + "\": " + error);
        return false;
    }
    return true;
}

// An empty function restores the built-in xdg-open path.
void Application::SetUrlLauncher(UrlLauncher launcher) {
    AppState& state = State();
    std::lock_guard lock(state.mutex);
    state.launcher = std::move(launcher);
}

std::string_view Application::Platform() {
#if defined(__linux__)
    return "Linux";
#elif defined(__APPLE__)
    return "macOS";
#elif defined(_WIN32)
    return "Windows";
#else
    return "Unknown";
#endif
}

void Application::SetDataDirectory(const std::filesystem::path& directory) {
    AppState& state = State();
    std::lock_guard lock(state.mutex);
    state.dataDirectory = directory;
}

std::filesystem::path Application::DataDirectory() {
    AppState& state = State();
    std::lock_guard lock(state.mutex);
    return state.dataDirectory;
}

std::filesystem::path Application::DefaultDataDirectory(std::string_view product) {
    // The name must be a single path component: ".." would climb out of the base directory, and an
    // absolute name would replace it in the / operator.
    if (product.empty() || product.find('/') != std::string_view::npos || product == "." || product == "..") {
        throw std::invalid_argument("DefaultDataDirectory: bad product name \"" + Printable(product) + "\"");
    }
    // Relative values are invalid by the XDG rules and are ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        return std::filesystem::path(xdg) / product;
    }
    std::filesystem::path home;
    // An empty HOME counts as unset; then the password database is asked, and the current
    // directory is the last resort. With HOME=/home/user and product Foo the result is
    // /home/user/.local/share/Foo. The directory is not created here.
    if (const char* env = std::getenv("HOME"); env && env[0] != '\0') {
        home = env;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    } else {
        home = ".";
    }
    return home / ".local" / "share" / product;
}

namespace {
// While empty, SystemClosesApps() answers by build platform; a stored value, even false, takes
// precedence.
std::optional<bool>& SystemClosesOverride() {
    static std::optional<bool> v;
    return v;
}
}  // namespace

bool Application::SystemClosesApps() {
    if (SystemClosesOverride()) return *SystemClosesOverride();
#if defined(__ANDROID__) || (defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
    return true;
#else
    return false;
#endif
}
void Application::SetSystemClosesAppsForTests(std::optional<bool> closes) { SystemClosesOverride() = closes; }

void Application::Quit() { State().quit = true; }
bool Application::IsQuitRequested() { return State().quit; }
void Application::ClearQuitRequest() { State().quit = false; }

}  // namespace platform
