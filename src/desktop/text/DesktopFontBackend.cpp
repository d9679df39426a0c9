/*
 * Forwards the engine's font queries to the shared FontService, turning its optional faces into
 * yes or no. It holds no state of its own, so repeated questions are answered from the service's
 * caches.
 */
#include "desktop/text/DesktopFontBackend.h"

#include "desktop/text/FontService.h"

namespace desktop {

bool DesktopFontBackend::OpensFontFile(const std::filesystem::path& file) {
    // A path key resolves only when SDL2_ttf opens the file.
    return FontService::Instance().Resolve(file.string()).has_value();
}

bool DesktopFontBackend::HasSystemFont(std::string_view family) {
    return FontService::Instance().FindSystemFont(family).has_value();
}

bool DesktopFontBackend::HasGlyph(const std::string& key, char32_t codePoint) {
    return FontService::Instance().HasGlyph(key, codePoint);
}

DesktopFontBackend& DesktopFontBackend::Instance() {
    static DesktopFontBackend backend;
    return backend;
}

}  // namespace desktop
