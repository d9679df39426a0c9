#pragma once

// Fonts for the text widgets: font files, operating-system fonts, and the font assets made from
// them, as code that chooses a font at run time sees them.
//
// A text widget names its font by a key (see ui::Text::font): an operating-system family
// ("Noto Sans CJK SC") or a font file's path. The backend's font service resolves keys when it
// draws; it also answers, through a FontBackend, whether a file opens as a font, whether a family
// is installed and which glyphs a font has. Without a backend (the engine's own tests, a build
// without the desktop layer) no font can be loaded and every query says no.
//
// Resources are files below one folder, addressed by a path without extension, as the mobile
// engine's resource loading addresses them ("Fonts/NotoSansTC-Bold"):
//   font files      PATH.ttf, PATH.otf or PATH.ttc (the first that exists and opens)
//   font assets     PATH.fontasset, a JSON object {"font": FILE}: a prepared asset of a font file,
//                   FILE relative to the asset's folder; it is ready when that file opens
//
// Frame-thread only.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class FontBackend {
public:
    virtual ~FontBackend() = default;
    // Whether the file opens as a font.
    virtual bool OpensFontFile(const std::filesystem::path& file) = 0;
    // Whether a font of this family is installed; a substitute the system would draw instead
    // does not count.
    virtual bool HasSystemFont(std::string_view family) = 0;
    // Whether the font a key names has a glyph for the code point; false when it names no font.
    virtual bool HasGlyph(const std::string& key, char32_t codePoint) = 0;
};

// The backend in use, or null. The caller keeps it alive while it is installed.
void SetFontBackend(FontBackend* backend);
FontBackend* GetFontBackend();

// A loaded font: a file or an operating-system family.
struct Font {
    std::string name;  // the family, or the file's name without folder and extension
    std::string key;   // what a text widget's font takes to draw with it

    bool HasCharacter(char32_t codePoint) const;

    // The installed font of that family, made for drawing at `size` pixels (the font service
    // opens it at whatever sizes the widgets ask for later); nullopt when it is not installed.
    static std::optional<Font> CreateDynamicFontFromOSFont(std::string_view family, int size);
};

// A font as the text widgets take it, with a name of its own.
struct FontAsset {
    std::string name;
    std::string key;

    // An asset drawing with `font`, named after it until renamed.
    static FontAsset CreateFontAsset(const Font& font);
};

class FontResources {
public:
    // The resources folder: "resources" in the application's streaming-assets folder, unless set.
    static std::filesystem::path Root();
    // An empty path returns to the default.
    static void SetRoot(std::filesystem::path root);

    // The ready font asset at `path`; nullopt when there is none or it is not ready. A malformed
    // asset file is logged as an error naming the file and the field.
    static std::optional<FontAsset> LoadFontAsset(std::string_view path);
    // The font file at `path`; nullopt when none exists or none opens as a font.
    static std::optional<Font> LoadFont(std::string_view path);
};

}  // namespace engine
