/*
 * Checks a web address and hands it to xdg-open as a child process, which a detached thread then
 * waits for. InstallUrlOpener connects this path to Application::OpenURL.
 */
#include "desktop/window/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/app/Application.h"
#include "engine/log/Debug.h"

extern char** environ;

namespace desktop {

namespace {

// Only s is folded to lower case, so prefix must already be lower case.
bool StartsWithIgnoreCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool IsOpenableUrl(std::string_view url) {
    size_t rest = 0;
    if (StartsWithIgnoreCase(url, "https://")) rest = 8;
    else if (StartsWithIgnoreCase(url, "http://")) rest = 7;
    else return false;
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;  // no host
    // Reading bytes as unsigned keeps UTF-8 bytes from 0x80 up from comparing as negative and
    // being refused.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

bool OpenUrlInBrowser(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        engine::Debug::LogWarning("[UrlOpener] refused to open \"{}\": only http and https addresses are opened", url);
        return false;
    }
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number itself, so the message uses rc and not errno.
    if (rc != 0) {
        engine::Debug::LogError("[UrlOpener] cannot run xdg-open for {}: {}", url, std::strerror(rc));
        return false;
    }
    // xdg-open hands the address to the browser and exits; wait for it off the frame thread so
    // no zombie is left behind.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait before the child has exited, so EINTR tries again.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

void InstallUrlOpener() { engine::Application::Configure().urlOpener = OpenUrlInBrowser; }

}  // namespace desktop
