#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

// A face of a font file opened with SDL2_ttf, shared by every pixel size it is used at: a CJK face
// holds a few megabytes of tables, so a face is not opened again for each size. Its size is set
// before each use; setting another one drops SDL2_ttf's cache of the glyphs drawn at the old size.
// Used by one thread at a time.
class OpenFont {
public:
    OpenFont() = default;
    ~OpenFont();
    OpenFont(const OpenFont&) = delete;
    OpenFont& operator=(const OpenFont&) = delete;

    // The face at `pixelSize` (clamped to 1..512).
    TTF_Font* At(int pixelSize);
    // The face at whatever size it was last used at (for what does not depend on the size).
    TTF_Font* font() const { return font_; }
    int pixelSize() const { return size_; }

private:
    friend class FontService;
    TTF_Font* font_ = nullptr;
    int size_ = 0;
};

// Finds fonts (operating-system fonts by family name through fontconfig, or font files), opens
// each face once with SDL2_ttf and sets it to the pixel size of each use, measures text, and
// answers whether a font has a glyph. A font key is a family name ("Noto Sans CJK SC"), a file
// path (anything with a '/' or ending in .ttf/.otf/.ttc), optionally with "#N" for the face index
// inside a collection, or empty for the default font. A key that names no font falls back to the default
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
    // The face at `pixelSize` (clamped to 1..512); null only when no font can be opened. The
    // pointer stays valid for the service's life, its size until the face is next used at another.
    TTF_Font* Open(const FontFace& face, int pixelSize);
    // The face's one open font (null when it cannot be opened), for a caller that sets its sizes.
    OpenFont* Shared(const FontFace& face);
    // Another font of the face, the caller's own, for a thread that draws texts beside the one
    // using the shared font (the first frame's): opened here, on the frame thread, and to be
    // destroyed there too (FreeType opens and closes faces one at a time). Null when it cannot be.
    std::unique_ptr<OpenFont> OpenSpare(const FontFace& face);
    // How many faces are open (spares not counted).
    size_t openFaces() const {
        size_t n = 0;
        for (const auto& [key, font] : open_) n += font != nullptr;
        return n;
    }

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
    // A new font of the face (null when it cannot be opened).
    std::unique_ptr<OpenFont> NewFont(const FontFace& face);

    std::map<std::pair<std::string, int>, std::unique_ptr<OpenFont>> open_;
    std::optional<FontFace> default_;
    std::vector<std::string> warned_;
    bool ttfReady_ = false;
    bool readSinceRelease_ = false;
};

}  // namespace desktop
