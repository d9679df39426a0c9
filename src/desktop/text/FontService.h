#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/DrawList.h"

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;
struct _FcCharSet;

namespace desktop {

// One face of a font file: a .ttc collection holds several, told apart by the index.
struct FontFace {
    std::string family;  // the family the face reports (first name)
    std::string file;
    int index = 0;
    friend bool operator==(const FontFace&, const FontFace&) = default;
};

// Finds fonts (operating-system fonts by family name through fontconfig, or font files), opens
// them with SDL2_ttf at the pixel sizes asked for, measures text, and answers whether
// a font has a glyph. A font key is a family name ("Noto Sans CJK SC"), a file path (anything
// with a '/' or ending in .ttf/.otf/.ttc), optionally with "#N" for the face index inside a
// collection, or empty for the default font. A key that names no font falls back to the default
// with one warning. Frame-thread only.
class FontService final : public engine::TextMeasurer {
public:
    // The process-wide service (starts SDL2_ttf and fontconfig on first use).
    static FontService& Instance();

    FontService();
    ~FontService() override;
    FontService(const FontService&) = delete;
    FontService& operator=(const FontService&) = delete;

    // An installed font whose family (any of its names, case-insensitive) is `family`; nullopt
    // when fontconfig only has a substitute. Regular style is preferred.
    std::optional<FontFace> FindSystemFont(std::string_view family);
    // What a key stands for; nullopt when it names no font (unknown family, missing file).
    std::optional<FontFace> Resolve(std::string_view key);
    // The face used for an empty key and for keys that name nothing: DejaVu Sans, else whatever
    // fontconfig gives for sans-serif.
    const FontFace& DefaultFace();

    // The face a key is drawn with: Resolve(key), else the default.
    const FontFace& FaceFor(std::string_view key);
    // The face opened at `pixelSize` (clamped to 1..512); null only when no font can be opened.
    TTF_Font* Open(const FontFace& face, int pixelSize);

    // engine::TextMeasurer. Measure is one line at the size rounded to whole pixels.
    engine::Vector2 Measure(const std::string& text, const std::string& font, float size) override;
    // False for a key that names no font (the default font is not asked instead).
    bool HasGlyph(const std::string& font, char32_t codePoint) override;

    static int PixelSize(float size);

    // A text as a layout measures it, to read ahead what measuring it takes (Warm).
    struct Sample {
        std::string text, font;
        float size = 0.f;
    };
    // Opens the fonts of the samples and reads their glyphs, as measuring them does: a start-up
    // may run it on another thread while nothing else uses the service.
    void Warm(const std::vector<Sample>& samples);

    // Unmaps the pages of the font files read so far from this process (see MappedFile): each
    // glyph read maps a run of them, which would count as this process's memory for as long as
    // it runs. The renderer calls it after each frame.
    void ReleaseFilePages();

private:
    struct Resolved {
        std::optional<FontFace> face;
        _FcCharSet* charset = nullptr;  // from fontconfig, for families; null for files
    };
    const Resolved& ResolveCached(std::string_view key);
    bool FaceHasGlyph(const FontFace& face, char32_t cp);

    // A font file's bytes, mapped once and shared by every size opened from it: FreeType reads
    // a CJK font's outlines in many small pieces, each a seek and a read through a file stream.
    struct MappedFile {
        const void* data = nullptr;
        size_t size = 0;
    };
    const MappedFile& Map(const std::string& file);

    std::map<std::string, Resolved, std::less<>> resolved_;
    std::map<std::string, MappedFile, std::less<>> mapped_;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> open_;
    std::optional<FontFace> default_;
    std::vector<std::string> warned_;
    bool ttfReady_ = false;
    bool readSinceRelease_ = false;
};

}  // namespace desktop
