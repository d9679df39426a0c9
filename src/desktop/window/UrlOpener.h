#pragma once
#include <string>
#include <string_view>

namespace desktop {

// Whether the address may be handed to the desktop's opener: http or https with a host, and no
// spaces or control characters.
bool IsOpenableUrl(std::string_view url);

// Opens the address in the user's browser by running `xdg-open URL` (found on PATH) with an
// argument vector, never through a shell, so nothing in the address is interpreted. Returns
// false for an address IsOpenableUrl refuses or when the program cannot be started. The child is
// reaped in the background.
bool OpenUrlInBrowser(const std::string& url);

// Makes Application::OpenURL use OpenUrlInBrowser.
void InstallUrlOpener();

}  // namespace desktop
