#pragma once
#include "engine/scene/Component.h"

namespace game {

// Finds a font with Chinese glyphs once and puts it on every text widget. Kept across scene
// loads; created on first use.
class ChineseFontManager : public engine::Component {
public:
    static inline ChineseFontManager* instance = nullptr;
    bool isInitialized = false;

    // The single instance, created and initialised on first use.
    static ChineseFontManager* Instance();

    ~ChineseFontManager() override;

    // Starts the font search once.
    void Init();
    void ApplyChineseFontToAll();
    bool IsReady() const { return isInitialized; }
};

}  // namespace game
