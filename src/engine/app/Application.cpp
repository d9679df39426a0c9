/*
 * Forwards quit requests to the current engine and addresses to the configured opener.
 */
#include "engine/app/Application.h"

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"

namespace engine {

void Application::Quit(int exitCode) {
    if (Engine* e = Engine::Current()) e->RequestQuit(exitCode);
}

bool Application::OpenURL(const std::string& url) {
    // Recorded first, so lastOpenedURL also reports addresses that were not opened.
    lastUrl() = url;
    if (!s().urlOpener) {
        Debug::Log("[Application] open URL (no opener installed): " + url);
        return false;
    }
    return s().urlOpener(url);
}

}  // namespace engine
