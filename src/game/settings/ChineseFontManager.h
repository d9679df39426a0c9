#pragma once
#include <optional>
#include <string_view>

#include "engine/core/Context.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/text/Fonts.h"

namespace game {

// Finds a font with Chinese glyphs once and puts it on every text widget: a prepared font asset,
// else a font file of the resources, else an operating-system font that has U+4F60. Kept across
// scene loads; created on first use.
class ChineseFontManager : public engine::Component {
public:
    static constexpr engine::ContextPointer<ChineseFontManager> instance{};
    // Empty until found, and empty for good when no font is found.
    std::optional<engine::FontAsset> chineseFontAsset;
    // The search has finished, with or without a font.
    bool isInitialized = false;

    // Where the search looks, in order (the resources hold none of these as shipped: the
    // operating system's Chinese font is what a player normally gets).
    static constexpr std::string_view kFontAssetPath = "Fonts/AaZHMRK SDF";
    static constexpr std::string_view kFontFilePaths[] = {
        "ZanHuaMeiRenKai",  "ZanHuaMeiRenKai-Regular",      "Fonts/ZanHuaMeiRenKai",
        "NotoSansTC-Bold", "Fonts/NotoSansTC-Bold", "Fonts/chinese/NotoSansTC-Bold",
    };
    static constexpr std::string_view kSystemFontNames[] = {
        "Microsoft YaHei", "微软雅黑",    "SimHei",    "黑体",           "Noto Sans CJK SC",
        "Noto Sans SC",    "PingFang SC", "Heiti SC", "Arial Unicode MS",
    };
    static constexpr int kSystemFontSize = 36;
    static constexpr char32_t kProbeCharacter = U'\u4F60';  // 你

    // The single instance, created and initialised on first use.
    static ChineseFontManager* Instance();

    ~ChineseFontManager() override;

    // Starts the font search once.
    void Init();
    // Puts the chosen font on every text widget of the loaded scenes, inactive ones included.
    void ApplyChineseFontToAll();
    const std::optional<engine::FontAsset>& GetChineseFont() const { return chineseFontAsset; }
    bool IsReady() const { return isInitialized; }

private:
    engine::Routine LoadChineseFont();
    bool TryFontAsset();
    bool TryFontFiles();
    bool TrySystemFonts();
    void Take(engine::FontAsset asset);
};

}  // namespace game
