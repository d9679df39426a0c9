// The fonts packaged with the page, answering the font service's family queries in place of
// fontconfig (see compat/fontconfig/fontconfig.h). The table is read once from the page's font
// folder: each face's family name and the characters its character map covers.
#include <fontconfig/fontconfig.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/log/Debug.h"
#include "web/WebPaths.h"

// Starts with one reference, held by whoever created it. The code points must stay sorted, as the
// lookup is a binary search.
struct _FcCharSet {
    std::vector<FcChar32> codePoints;  // sorted
    std::atomic<int> references{1};
};

// Serves both as a query, which carries only family names, and as a match result. An empty file
// marks a pattern that was never matched.
struct _FcPattern {
    std::vector<std::string> families;
    std::string file;
    int index = 0;
    FcCharSet* charset = nullptr;
};

namespace {

struct Face {
    std::string family, file;
    int index = 0;
    FcCharSet* charset = nullptr;  // the table's own reference
};

// Folds only A to Z, so the bytes of a non-ASCII family name must match exactly.
bool SameFamily(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

bool IsFontFile(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

// Every face of every font file in the folder, in file-name order.
std::vector<Face> ReadFolder(const std::filesystem::path& dir) {
    std::vector<Face> faces;
    FT_Library ft = nullptr;
    // An empty table makes FcInit report failure and FcFontMatch return null.
    if (FT_Init_FreeType(&ft) != 0) return faces;
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error code passed in, a missing folder gives an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file(ec) && IsFontFile(entry.path())) files.push_back(entry.path());
    // Directory order is unspecified, and the first face is the fallback for unknown families, so
    // sorting keeps that choice stable.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        // The real count is known only once a face is open. For a collection of three, face 0
        // opens, count becomes 3, and the loop goes on to faces 1 and 2.
        long count = 1;
        for (long i = 0; i < count; ++i) {
            FT_Face face = nullptr;
            if (FT_New_Face(ft, file.c_str(), i, &face) != 0) {
                engine::Debug::LogWarning("[WebFonts] cannot read {} (face {})", file.string(), i);
                // Gives up on this file only; faces already read from it stay in the table.
                break;
            }
            count = face->num_faces;
            auto* charset = new FcCharSet;
            FT_UInt glyph = 0;
            // The walk ends on glyph index 0, FreeType's sign that no character is left, not on a
            // character code of 0.
            for (FT_ULong cp = FT_Get_First_Char(face, &glyph); glyph != 0; cp = FT_Get_Next_Char(face, cp, &glyph))
                charset->codePoints.push_back(static_cast<FcChar32>(cp));
            std::sort(charset->codePoints.begin(), charset->codePoints.end());
            // FreeType may give a null family name, which a std::string cannot be built from.
            faces.push_back({face->family_name ? face->family_name : "", file.string(), static_cast<int>(i), charset});
            FT_Done_Face(face);
        }
    }
    FT_Done_FreeType(ft);
    return faces;
}

// Filled once, even if several threads ask first, and not changed afterwards, so callers read it
// without a lock and pointers to its faces stay valid.
const std::vector<Face>& Table() {
    static std::once_flag once;
    static std::vector<Face> faces;
    std::call_once(once, [] {
        faces = ReadFolder(web::FontsDir());
        for (const Face& f : faces)
            engine::Debug::Log("[WebFonts] {} ({} face {}, {} characters)", f.family, f.file, f.index,
                               f.charset->codePoints.size());
        if (faces.empty()) engine::Debug::LogError("[WebFonts] no font in {}", web::FontsDir());
    });
    return faces;
}

}  // namespace

extern "C" {

FcBool FcInit(void) { return Table().empty() ? 0 : 1; }

FcPattern* FcPatternCreate(void) { return new FcPattern; }

void FcPatternDestroy(FcPattern* pattern) {
    if (!pattern) return;
    // Gives back only this pattern's reference; the table's own keeps the character set alive for
    // later matches.
    FcCharSetDestroy(pattern->charset);
    delete pattern;
}

FcBool FcPatternAddString(FcPattern* pattern, const char* object, const FcChar8* value) {
    if (!pattern || !value || std::string(object) != FC_FAMILY) return 0;
    pattern->families.emplace_back(reinterpret_cast<const char*>(value));
    return 1;
}

// The returned string belongs to the pattern and is valid only until the pattern is destroyed or
// changed. A family index past the last one gives no match, which ends a caller's loop.
FcResult FcPatternGetString(const FcPattern* pattern, const char* object, int n, FcChar8** value) {
    if (!pattern || n < 0) return FcResultNoMatch;
    const std::string what(object);
    const std::string* found = nullptr;
    if (what == FC_FAMILY && static_cast<size_t>(n) < pattern->families.size()) found = &pattern->families[n];
    else if (what == FC_FILE && n == 0 && !pattern->file.empty()) found = &pattern->file;
    if (!found) return FcResultNoMatch;
    *value = reinterpret_cast<FcChar8*>(const_cast<char*>(found->c_str()));
    return FcResultMatch;
}

FcResult FcPatternGetInteger(const FcPattern* pattern, const char* object, int n, int* value) {
    // A query has no file, so it reports no match rather than a misleading index 0.
    if (!pattern || n != 0 || std::string(object) != FC_INDEX || pattern->file.empty()) return FcResultNoMatch;
    *value = pattern->index;
    return FcResultMatch;
}

// Adds no reference: a caller that keeps the set longer than the pattern must take one with
// FcCharSetCopy.
FcResult FcPatternGetCharSet(const FcPattern* pattern, const char* object, int n, FcCharSet** value) {
    if (!pattern || n != 0 || std::string(object) != FC_CHARSET || !pattern->charset) return FcResultNoMatch;
    *value = pattern->charset;
    return FcResultMatch;
}

FcBool FcConfigSubstitute(FcConfig*, FcPattern*, FcMatchKind) { return 1; }
void FcDefaultSubstitute(FcPattern*) {}

// Looks up only the first family of the query and otherwise falls back to the table's first face.
// A match therefore does not prove the family exists; compare the family name in the result. The
// caller owns the returned pattern.
FcPattern* FcFontMatch(FcConfig*, FcPattern* pattern, FcResult* result) {
    const std::vector<Face>& faces = Table();
    *result = FcResultNoMatch;
    if (faces.empty()) return nullptr;
    const Face* best = &faces.front();
    if (pattern && !pattern->families.empty()) {
        for (const Face& f : faces)
            if (SameFamily(f.family, pattern->families.front())) {
                best = &f;
                break;
            }
    }
    auto* match = new FcPattern;
    match->families = {best->family};
    match->file = best->file;
    match->index = best->index;
    match->charset = FcCharSetCopy(best->charset);
    *result = FcResultMatch;
    return match;
}

FcCharSet* FcCharSetCopy(FcCharSet* charset) {
    // Relaxed order is enough, as the caller already holds a reference that keeps the set alive.
    if (charset) charset->references.fetch_add(1, std::memory_order_relaxed);
    return charset;
}

void FcCharSetDestroy(FcCharSet* charset) {
    // fetch_sub returns the count before the decrement, so 1 means this was the last reference.
    if (charset && charset->references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete charset;
}

FcBool FcCharSetHasChar(const FcCharSet* charset, FcChar32 codePoint) {
    return charset && std::binary_search(charset->codePoints.begin(), charset->codePoints.end(), codePoint) ? 1 : 0;
}

}  // extern "C"
