/*
 * Stores a localisation key on a text's object, so that one walk over a tree can write the labels
 * again in the current language.
 */
#include "game/text/LangLabel.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/LocalizationManager.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

void Write(engine::GameObject* go) {
    const auto* label = go->GetComponent<LangLabel>();
    auto* text = go->GetComponent<engine::ui::Text>();
    // Objects lacking either component are left alone, so the walk can call this on each node.
    if (label && text) text->text = engine::LocalizationManager::GetText(label->key);
}

}  // namespace

void SetLangLabel(engine::ui::Text* text, std::string key) {
    if (!text) return;
    engine::GameObject* go = text->gameObject();
    auto* label = go->GetComponent<LangLabel>();
    // A second call replaces the key instead of adding another label.
    if (!label) label = go->AddComponent<LangLabel>();
    label->key = std::move(key);
    Write(go);
}

void RefreshLangLabels(engine::Transform* root) {
    if (!root) return;
    Write(root->gameObject());
    for (engine::Transform* child : root->children()) RefreshLangLabels(child);
}

}  // namespace game
