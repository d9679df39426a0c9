#pragma once
#include "engine/text/Fonts.h"

namespace desktop {

// The engine's font queries answered by the font service (fontconfig and SDL2_ttf). The service
// starts on the first query, so a run that never chooses a font never starts it.
class DesktopFontBackend final : public engine::FontBackend {
public:
    bool OpensFontFile(const std::filesystem::path& file) override;
    bool HasSystemFont(std::string_view family) override;
    bool HasGlyph(const std::string& key, char32_t codePoint) override;

    // The process-wide backend.
    static DesktopFontBackend& Instance();
};

}  // namespace desktop
