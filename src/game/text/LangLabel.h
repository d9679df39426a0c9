#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Transform;
namespace ui {
class Text;
}
}  // namespace engine

namespace game {

// A fixed label whose text is a localisation key, for labels no view operation names (a tab's
// caption, a dialog's heading). The view that holds it rewrites it in its SetLangText.
class LangLabel : public engine::Component {
public:
    std::string key;
};

// Gives `text` its key and writes the current language's text for it.
void SetLangLabel(engine::ui::Text* text, std::string key);
// Rewrites every LangLabel at or below `root`, inactive ones too.
void RefreshLangLabels(engine::Transform* root);

}  // namespace game
