/*
 * Searches for a font with Chinese glyphs and writes its key into the text widgets that exist at
 * that moment. Instance creates the component and calls Init, which runs the search through three
 * kinds of source, stopping at the first that succeeds. Each success goes through Take, which
 * stores the asset, marks the search finished and updates the widgets. Widgets created later keep
 * their own font until ApplyChineseFontToAll is called again.
 */
#include "game/settings/ChineseFontManager.h"

#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/ui/Text.h"
#include "game/text/WorldText.h"

namespace game {

namespace {

constexpr const char* kTag = "[ChineseFontManager] ";

// Sets `font` on every widget of type T whose font differs; returns how many changed.
template <class T>
int Replace(const std::string& font) {
    int changed = 0;
    for (T* widget : engine::FindObjectsOfType<T>(true)) {
        if (widget->font == font) continue;
        widget->font = font;
        ++changed;
    }
    return changed;
}

}  // namespace

ChineseFontManager* ChineseFontManager::Instance() {
    if (!instance) {
        engine::GameObject* go = engine::CreateGameObject("ChineseFontManager");
        engine::DontDestroyOnLoad(go);
        instance = go->AddComponent<ChineseFontManager>();
        instance->Init();
    }
    return instance;
}

ChineseFontManager::~ChineseFontManager() {
    if (instance == this) instance = nullptr;
}

void ChineseFontManager::Init() {
    // The flag is also set after a failed search, so calling Init again does not repeat it.
    if (isInitialized) return;
    StartCoroutine(LoadChineseFont());
}

// The whole search runs in the routine's first step, before Init returns.
engine::Routine ChineseFontManager::LoadChineseFont() {
    // Short-circuit evaluation gives the order of preference: a later source is tried only when
    // the earlier ones return false. Take sets the flag on success, so only total failure has to
    // set it here.
    if (!TryFontAsset() && !TryFontFiles() && !TrySystemFonts()) {
        engine::Debug::LogWarning("[ChineseFontManager] 未能加载到支持中文的字体，将使用默认字体");
        isInitialized = true;
    }
    co_return;
}

bool ChineseFontManager::TryFontAsset() {
    std::optional<engine::FontAsset> asset = engine::FontResources::LoadFontAsset(kFontAssetPath);
    if (!asset) return false;
    Take(std::move(*asset));
    engine::Debug::Log("{}已加载预制中文字体资源: {}", kTag, kFontAssetPath);
    return true;
}

bool ChineseFontManager::TryFontFiles() {
    for (std::string_view path : kFontFilePaths) {
        std::optional<engine::Font> font = engine::FontResources::LoadFont(path);
        if (!font) continue;
        engine::FontAsset asset = engine::FontAsset::CreateFontAsset(*font);
        asset.name = "ChineseDynamicFont_" + font->name;
        Take(std::move(asset));
        engine::Debug::Log("{}已从字体文件创建中文字体: {}（资源路径: {}）", kTag, font->name, path);
        return true;
    }
    return false;
}

bool ChineseFontManager::TrySystemFonts() {
    for (std::string_view name : kSystemFontNames) {
        try {
            std::optional<engine::Font> font = engine::Font::CreateDynamicFontFromOSFont(name, kSystemFontSize);
            // A font can open and still lack Chinese glyphs, so one without the probe character is
            // passed over and the next name is tried.
            if (!font || !font->HasCharacter(kProbeCharacter)) continue;
            engine::FontAsset asset = engine::FontAsset::CreateFontAsset(*font);
            asset.name = "ChineseSysFont_" + std::string(name);
            Take(std::move(asset));
            engine::Debug::Log("{}已使用系统中文字体: {}", kTag, name);
            return true;
        } catch (const std::exception&) {
            // A font that fails to open is as good as absent: try the next name.
        }
    }
    return false;
}

void ChineseFontManager::Take(engine::FontAsset asset) {
    // Must be stored before the last call, which returns at once while chineseFontAsset is empty.
    chineseFontAsset = std::move(asset);
    isInitialized = true;
    ApplyChineseFontToAll();
}

void ChineseFontManager::ApplyChineseFontToAll() {
    if (!chineseFontAsset) return;
    const std::string& font = chineseFontAsset->key;
    // Counts changes, not widgets: with five Text widgets, two already on this font, and three
    // WorldText on another, the result is 3 + 3 = 6. A repeat call straight after gives 0.
    const int count = Replace<engine::ui::Text>(font) + Replace<WorldText>(font);
    engine::Debug::Log("{}已替换 {} 个文本组件的字体，它们现在使用中文字体", kTag, count);
}

}  // namespace game
