/*
 * Finds fonts by system family or by resource path and returns them as plain name and key strings;
 * no font is held open here. Both loaders build a path below the root with ResourceFile, check
 * that the file exists and let the installed backend decide whether it opens. The backend pointer
 * is shared by the whole process, while the root folder is kept in the current Context.
 */
#include "engine/text/Fonts.h"

#include "engine/app/Application.h"
#include "engine/core/Context.h"
#include "engine/io/File.h"
#include "engine/io/Json.h"
#include "engine/io/JsonContext.h"
#include "engine/io/JsonError.h"
#include "engine/log/Debug.h"

namespace engine {

namespace {

FontBackend* g_backend = nullptr;

struct FontRoot {
    std::filesystem::path root;
};

// Returns a reference so that SetRoot can assign through it; an empty path means no root was set.
std::filesystem::path& ConfiguredRoot() { return Context::Current().Get<FontRoot>().root; }

// A resource path names a file below the root: no absolute paths and no way out of the folder.
std::optional<std::filesystem::path> ResourceFile(std::string_view path, std::string_view extension) {
    const std::filesystem::path relative{std::string(path)};
    if (relative.empty() || relative.is_absolute()) return std::nullopt;
    // Compares whole path components, so "Fonts/../x" is refused while a name such as "a..b"
    // passes.
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    std::filesystem::path file = FontResources::Root() / relative;
    // Appends to the name instead of replacing an extension: "Fonts/A.B" becomes "Fonts/A.B.ttf"
    // and keeps its ".B".
    file += extension;
    return file;
}

}  // namespace

void SetFontBackend(FontBackend* backend) { g_backend = backend; }
FontBackend* GetFontBackend() { return g_backend; }

bool Font::HasCharacter(char32_t codePoint) const { return g_backend && g_backend->HasGlyph(key, codePoint); }

std::optional<Font> Font::CreateDynamicFontFromOSFont(std::string_view family, int /*size*/) {
    if (!g_backend || family.empty() || !g_backend->HasSystemFont(family)) return std::nullopt;
    return Font{std::string(family), std::string(family)};
}

FontAsset FontAsset::CreateFontAsset(const Font& font) { return FontAsset{font.name, font.key}; }

std::filesystem::path FontResources::Root() {
    if (!ConfiguredRoot().empty()) return ConfiguredRoot();
    return std::filesystem::path(Application::streamingAssetsPath()) / "resources";
}

void FontResources::SetRoot(std::filesystem::path root) { ConfiguredRoot() = std::move(root); }

std::optional<Font> FontResources::LoadFont(std::string_view path) {
    if (!g_backend) return std::nullopt;
    for (const char* extension : {".ttf", ".otf", ".ttc"}) {
        const auto file = ResourceFile(path, extension);
        // A refusal depends on the path alone, so the other extensions would be refused as well.
        if (!file) return std::nullopt;
        if (File::Exists(*file) && g_backend->OpensFontFile(*file))
            return Font{std::filesystem::path(std::string(path)).filename().string(), file->string()};
    }
    return std::nullopt;
}

std::optional<FontAsset> FontResources::LoadFontAsset(std::string_view path) {
    const auto file = ResourceFile(path, ".fontasset");
    if (!file || !File::Exists(*file)) return std::nullopt;
    std::filesystem::path fontFile;
    try {
        const nlohmann::json asset = Json::ParseFile(*file);
        const JsonContext where = JsonContext(file->string()).Field("font");
        // Both checks must precede the read below, because indexing a const JSON object requires
        // the key to exist.
        if (!asset.is_object() || !asset.contains("font")) where.Fail("missing");
        if (!asset["font"].is_string() || asset["font"].get<std::string>().empty()) where.Fail("not a file name");
        fontFile = file->parent_path() / asset["font"].get<std::string>();
    } catch (const JsonError& e) {
        Debug::LogError(e.what());
        return std::nullopt;
    }
    // The asset is prepared from its font file; without that file it cannot draw anything.
    if (!g_backend || !File::Exists(fontFile) || !g_backend->OpensFontFile(fontFile)) return std::nullopt;
    // The name comes from the asset's resource path, but the key is the font file it refers to,
    // since that is what gets drawn.
    return FontAsset{std::filesystem::path(std::string(path)).filename().string(), fontFile.string()};
}

}  // namespace engine
