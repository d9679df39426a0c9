/*
 * Finds font faces by family name or file path, opens them with SDL2_ttf, and answers glyph and
 * size queries. A key goes through FaceFor or Resolve to ResolveCached, which remembers its
 * answer, a failure included. The face found goes to Shared, which opens each file and face index
 * once, from a memory mapping where it can. All sizes of a face share that one open font, and Open
 * sets the size on each call.
 */
#include "desktop/text/FontService.h"

#include <SDL2/SDL_ttf.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>

#include "engine/log/Debug.h"

namespace desktop {

namespace {

constexpr const char* kDefaultFamily = "DejaVu Sans";
// A face is opened at this size, then set to the size of each use (probing a path key's family
// opens one at it too).
constexpr int kProbeSize = 16;

// Only A to Z are folded. Other bytes, such as those of accented letters in UTF-8, must match
// exactly.
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool EndsWithIgnoreCase(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && EqualsIgnoreAsciiCase(s.substr(s.size() - suffix.size()), suffix);
}

bool IsPathKey(std::string_view key) {
    return key.find('/') != std::string_view::npos || EndsWithIgnoreCase(key, ".ttf") ||
           EndsWithIgnoreCase(key, ".otf") || EndsWithIgnoreCase(key, ".ttc");
}

// "fonts/x.ttc#2" -> ("fonts/x.ttc", 2); no suffix -> index 0.
std::pair<std::string, int> SplitFaceIndex(std::string_view key) {
    const size_t hash = key.rfind('#');
    if (hash == std::string_view::npos || hash + 1 == key.size()) return {std::string(key), 0};
    int index = 0;
    for (size_t i = hash + 1; i < key.size(); ++i) {
        // Anything but digits after the last '#' makes the whole key the path, with face 0. The
        // bound is tested before multiplying, so the index ends at 1000009 at most and cannot
        // overflow.
        if (key[i] < '0' || key[i] > '9' || index > 100000) return {std::string(key), 0};
        index = index * 10 + (key[i] - '0');
    }
    return {std::string(key.substr(0, hash)), index};
}

}  // namespace

FontService& FontService::Instance() {
    static FontService service;
    return service;
}

// Neither failure is fatal. Without SDL2_ttf, `ttfReady_` makes Shared and OpenSpare return null,
// and measuring then gives zero sizes.
FontService::FontService() {
    if (!FcInit()) engine::Debug::LogError("[FontService] fontconfig failed to start; only font files will load");
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) engine::Debug::LogError("[FontService] SDL2_ttf failed to start: {}", TTF_GetError());
}

OpenFont::~OpenFont() {
    if (font_) TTF_CloseFont(font_);
}

// `size_` changes only when SDL2_ttf accepts the new size, so a failed change is tried again on
// the next call.
TTF_Font* OpenFont::At(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (font_ && pixelSize != size_ && TTF_SetFontSize(font_, pixelSize) == 0) size_ = pixelSize;
    return font_;
}

// The order matters: open fonts may still read from the mappings, so they close before munmap, and
// before TTF_Quit. Fonts from OpenSpare belong to their callers and must be gone by then as well.
FontService::~FontService() {
    open_.clear();
    for (auto& [key, r] : resolved_)
        if (r.charset) FcCharSetDestroy(r.charset);
    for (auto& [file, m] : mapped_)
        if (m.data) munmap(const_cast<void*>(m.data), m.size);
    if (ttfReady_) TTF_Quit();
}

int FontService::PixelSize(float size) {
    // Written as a negation so that NaN also ends up as 1. Above that, sizes round to the nearest
    // pixel: 12.4 gives 12 and 12.5 gives 13.
    if (!(size >= 1.f)) return 1;
    return std::min(512, static_cast<int>(std::lround(size)));
}

std::optional<FontFace> FontService::FindSystemFont(std::string_view family) {
    const Resolved& r = ResolveCached(family);
    // A path key is never a system font, even when its file opens.
    if (IsPathKey(family)) return std::nullopt;
    return r.face;
}

namespace {

// fontconfig always answers with its best match; it only counts as found when one of the
// match's family names is the one asked for (otherwise it is a substitute).
struct FcMatch {
    std::optional<FontFace> face;
    // Owned by whoever receives the match, who must destroy it or keep it in `resolved_` for the
    // destructor.
    FcCharSet* charset = nullptr;
};

FcMatch MatchFamily(std::string_view family, bool requireSameFamily) {
    FcMatch out;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return out;
    const std::string name(family);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    // FcFontMatch expects a pattern that has been through both substitutions, the configuration's
    // first and then the defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return out;

    FcChar8* value = nullptr;
    std::string firstFamily;
    bool same = false;
    // A font can list several family names, and any of them may match the request. The first is
    // the one reported as the face's family.
    for (int n = 0; FcPatternGetString(match, FC_FAMILY, n, &value) == FcResultMatch; ++n) {
        const std::string_view f(reinterpret_cast<const char*>(value));
        if (n == 0) firstFamily = f;
        if (EqualsIgnoreAsciiCase(f, family)) same = true;
    }
    FcChar8* file = nullptr;
    int index = 0;
    if ((same || !requireSameFamily) && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
        out.face = FontFace{firstFamily, reinterpret_cast<const char*>(file), index};
        FcCharSet* cs = nullptr;
        // The strings and the character set belong to `match`. The strings are copied into the
        // face and the set gets its own reference, so both outlive the destroy below.
        if (FcPatternGetCharSet(match, FC_CHARSET, 0, &cs) == FcResultMatch && cs) out.charset = FcCharSetCopy(cs);
    }
    FcPatternDestroy(match);
    return out;
}

}  // namespace

// Each key is looked up once. A path key counts as resolved only if SDL2_ttf can open the face,
// while a family name is taken from fontconfig without opening the file.
const FontService::Resolved& FontService::ResolveCached(std::string_view key) {
    if (auto it = resolved_.find(key); it != resolved_.end()) return it->second;
    Resolved r;
    if (IsPathKey(key)) {
        auto [path, index] = SplitFaceIndex(key);
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec) && ttfReady_) {
            if (TTF_Font* probe = TTF_OpenFontIndex(path.c_str(), kProbeSize, index)) {
                const char* fam = TTF_FontFaceFamilyName(probe);
                r.face = FontFace{fam ? fam : "", path, index};
                TTF_CloseFont(probe);
            }
        }
    } else if (!key.empty()) {
        // Substitutes are refused here, so that an absent family is seen as absent and FaceFor can
        // warn about it.
        FcMatch m = MatchFamily(key, true);
        r.face = std::move(m.face);
        r.charset = m.charset;
    }
    return resolved_.emplace(std::string(key), std::move(r)).first->second;
}

std::optional<FontFace> FontService::Resolve(std::string_view key) {
    if (key.empty()) return DefaultFace();
    return ResolveCached(key).face;
}

// Settled on the first call and kept. With no font at all the face has an empty file, for which
// Shared returns null, so callers need no separate check.
const FontFace& FontService::DefaultFace() {
    if (!default_) {
        if (auto dejavu = ResolveCached(kDefaultFamily).face) {
            default_ = dejavu;
        } else {
            FcMatch any = MatchFamily("sans-serif", false);
            // Only the face is kept from this match, so its character set has to be released here.
            if (any.charset) FcCharSetDestroy(any.charset);
            default_ = any.face.value_or(FontFace{});
            if (default_->file.empty()) engine::Debug::LogError("[FontService] no font installed; texts will not show");
            else engine::Debug::LogWarning("[FontService] {} is not installed; default font is {}", kDefaultFamily, default_->family);
        }
    }
    return *default_;
}

// Unlike Resolve, which reports an unknown key as empty, this always gives a face to draw with,
// and warns once per missing key.
const FontFace& FontService::FaceFor(std::string_view key) {
    if (key.empty()) return DefaultFace();
    const Resolved& r = ResolveCached(key);
    if (r.face) return *r.face;
    if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
        warned_.emplace_back(key);
        engine::Debug::LogWarning("[FontService] no font \"{}\"; drawing with {}", key, DefaultFace().family);
    }
    return DefaultFace();
}

// The size holds only until the next Open of the same face, which may resize the same font. Finish
// with one size before asking for another.
TTF_Font* FontService::Open(const FontFace& face, int pixelSize) {
    OpenFont* font = Shared(face);
    return font ? font->At(pixelSize) : nullptr;
}

OpenFont* FontService::Shared(const FontFace& face) {
    if (face.file.empty() || !ttfReady_) return nullptr;
    readSinceRelease_ = true;  // whoever asks for a font reads glyphs through it
    auto key = std::make_pair(face.file, face.index);
    auto it = open_.find(key);
    // A face that cannot be opened is remembered as such, and not tried (nor logged) again.
    if (it == open_.end()) it = open_.emplace(std::move(key), NewFont(face)).first;
    return it->second.get();
}

// Gives the caller a font of its own, outside `open_`, so its size does not change when the shared
// one's does.
std::unique_ptr<OpenFont> FontService::OpenSpare(const FontFace& face) {
    if (face.file.empty() || !ttfReady_) return nullptr;
    readSinceRelease_ = true;
    return NewFont(face);
}

std::unique_ptr<OpenFont> FontService::NewFont(const FontFace& face) {
    // From the mapped bytes when the file maps (fonts are installed by replacing the file, which
    // leaves a mapping of the old one intact), else through a file stream.
    const MappedFile& bytes = Map(face.file);
    // SDL takes the length as an int, so a larger file goes through the file stream instead.
    SDL_RWops* source = bytes.data && bytes.size <= static_cast<size_t>(INT_MAX)
                            ? SDL_RWFromConstMem(bytes.data, static_cast<int>(bytes.size))
                            : nullptr;
    // The 1 makes SDL2_ttf close `source`, also when opening fails. The font goes on reading from
    // the mapping, which therefore stays in `mapped_` until the destructor.
    TTF_Font* font = source ? TTF_OpenFontIndexRW(source, 1, kProbeSize, face.index)
                            : TTF_OpenFontIndex(face.file.c_str(), kProbeSize, face.index);
    // Opening copied the tables it keeps (several megabytes of a CJK font are read for it).
    if (source) madvise(const_cast<void*>(bytes.data), bytes.size, MADV_DONTNEED);
    if (!font) {
        engine::Debug::LogError("[FontService] cannot open {} (face {}): {}", face.file, face.index, TTF_GetError());
        return nullptr;
    }
    auto out = std::make_unique<OpenFont>();
    out->font_ = font;
    out->size_ = kProbeSize;
    return out;
}

// A file that cannot be mapped is remembered with null data, and NewFont then opens it by its
// path.
const FontService::MappedFile& FontService::Map(const std::string& file) {
    if (auto it = mapped_.find(file); it != mapped_.end()) return it->second;
    MappedFile m;
    if (const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        struct stat st {};
        // mmap rejects a length of zero, and only a regular file has a size that can be relied on
        // here.
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
            void* data = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (data != MAP_FAILED) m = {data, static_cast<size_t>(st.st_size)};
        }
        // The mapping stays valid after its descriptor is closed.
        close(fd);
    }
    return mapped_.emplace(file, m).first->second;
}

// The sizes are thrown away. Measuring is done for its effect: the key is resolved and the font
// opened before the first real use.
void FontService::Warm(const std::vector<Sample>& samples) {
    for (const Sample& s : samples) Measure(s.text, s.font, s.size);
}

void FontService::ReleaseFilePages() {
    // The pages stay in the system's file cache, where reading the file would have put them too;
    // the next read maps them again.
    if (!readSinceRelease_) return;
    // Cleared until Shared or OpenSpare is called again, so repeated calls with no font use
    // between them cost nothing.
    readSinceRelease_ = false;
    for (auto& [file, m] : mapped_)
        if (m.data) madvise(const_cast<void*>(m.data), m.size, MADV_DONTNEED);
}

bool FontService::FaceHasGlyph(const FontFace& face, char32_t cp) {
    // Whether a face has a glyph does not depend on its size: the shared font is asked as it is.
    OpenFont* font = Shared(face);
    return font && TTF_GlyphIsProvided32(font->font(), static_cast<Uint32>(cp)) != 0;
}

// A font that does not resolve has no glyphs here, although FaceFor would draw it with the
// default. A family's character set answers without opening the font; path keys have none, so
// their font is opened.
bool FontService::HasGlyph(const std::string& font, char32_t codePoint) {
    if (font.empty()) return FaceHasGlyph(DefaultFace(), codePoint);
    const Resolved& r = ResolveCached(font);
    if (!r.face) return false;
    if (r.charset) return FcCharSetHasChar(r.charset, static_cast<FcChar32>(codePoint));
    return FaceHasGlyph(*r.face, codePoint);
}

engine::Vector2 FontService::Measure(const std::string& text, const std::string& font, float size) {
    TTF_Font* f = Open(FaceFor(font), PixelSize(size));
    if (!f) return {0.f, 0.f};
    int w = 0, h = TTF_FontHeight(f);
    // Empty text keeps width 0 and the font's height, so an empty line still takes up its space.
    // If measuring fails the width is 0 too.
    if (!text.empty() && TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) w = 0;
    return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace desktop
