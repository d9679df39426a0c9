#pragma once
#include <string>
#include <string_view>
#include <utility>

#include "engine/scene/Ref.h"
#include "engine/text/FormatPattern.h"
#include "engine/text/LocalizationManager.h"
#include "engine/ui/Text.h"

namespace game {

// The views' ways of writing their labels. A label the scene did not give a view is skipped.
inline void SetLabel(const engine::Ref<engine::ui::Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}

// The label shows the localisation table's text of `key`.
inline void SetLabelKey(const engine::Ref<engine::ui::Text>& label, std::string_view key) {
    SetLabel(label, engine::LocalizationManager::GetText(key));
}

// The text of `key` is a pattern with positional placeholders ("{0}") filled with `args`.
template <class... Args>
void SetLabelFormat(const engine::Ref<engine::ui::Text>& label, std::string_view key, const Args&... args) {
    SetLabel(label, engine::FormatPattern(engine::LocalizationManager::GetText(key), args...));
}

}  // namespace game
