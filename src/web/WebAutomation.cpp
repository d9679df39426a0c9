// What the page's automation reads (the browser tests drive the game with real pointer events
// and read its state here, as scripts do with `tap` and `dump` on the desktop). Nothing here
// acts on the game.
#include <emscripten.h>

#include <string>
#include <variant>

#include "desktop/text/FontService.h"
#include "engine/automation/DumpRegistry.h"
#include "engine/core/Engine.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UINode.h"
#include "engine/ui/UIQuery.h"

namespace {
std::string reply;

const char* Reply(engine::DumpRegistry::json value) {
    reply = engine::DumpRegistry::Compact(value);
    return reply.c_str();
}

// The characters of a text its font has no glyph for (drawn as empty boxes).
int MissingGlyphs(const engine::ui::Text& text) {
    int missing = 0;
    desktop::FontService& fonts = desktop::FontService::Instance();
    const std::string& s = text.text;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? c : c & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += length;
        if (cp > ' ' && !fonts.HasGlyph(text.font, cp)) ++missing;
    }
    return missing;
}
}  // namespace

extern "C" {

// Where a tap on the element at PATH lands, in the logical 720 x 1280 screen (origin top-left):
// {"x":..,"y":..}, or {"error":..} when there is no such element or something covers it.
EMSCRIPTEN_KEEPALIVE const char* td_web_tap_point(const char* path) {
    engine::DumpRegistry::json out = engine::DumpRegistry::json::object();
    engine::GameObject* element = engine::FindGameObjectByPath(path);
    if (!element) {
        out["error"] = std::string("no object at ") + path;
        return Reply(out);
    }
    const engine::ui::UIQuery::TapCheck check = engine::ui::UIQuery::CheckTap(element);
    if (!check.ok()) out["error"] = check.error;
    out["x"] = engine::DumpRegistry::Float(check.drawPoint.x);
    out["y"] = engine::DumpRegistry::Float(check.drawPoint.y);
    return Reply(out);
}

// The element at PATH: {"rect":[x,y,w,h]} in the logical screen (origin top-left), with "text",
// its "font" and the count of its characters the font has no glyph for ("missingGlyphs") when
// it shows one; {"error":..} when there is no such element.
EMSCRIPTEN_KEEPALIVE const char* td_web_widget(const char* path) {
    engine::DumpRegistry::json out = engine::DumpRegistry::json::object();
    engine::GameObject* element = engine::FindGameObjectByPath(path);
    if (!element) {
        out["error"] = std::string("no object at ") + path;
        return Reply(out);
    }
    if (engine::ui::RectTransform* rt = engine::ui::NodeOf(element).rect) {
        const engine::Rect r = rt->drawRect();
        out["rect"] = {r.x, r.y, r.width, r.height};
    }
    if (const engine::ui::Text* text = engine::ui::UIQuery::TextOf(element)) {
        out["text"] = text->text;
        out["font"] = text->font;
        out["missingGlyphs"] = MissingGlyphs(*text);
    }
    return Reply(out);
}

// The automation `dump` line: every field the scenes and the platform registered.
EMSCRIPTEN_KEEPALIVE const char* td_web_dump() { return Reply(engine::DumpRegistry::Instance().Collect()); }

// Every saved setting, as the store holds it now: {"KEY": value, ...}.
EMSCRIPTEN_KEEPALIVE const char* td_web_prefs() {
    engine::DumpRegistry::json out = engine::DumpRegistry::json::object();
    for (const engine::SettingEntry& entry : engine::PlayerPrefs::Current().Entries()) {
        if (auto* i = std::get_if<std::int32_t>(&entry.value)) out[entry.key] = *i;
        else if (auto* f = std::get_if<float>(&entry.value)) out[entry.key] = engine::DumpRegistry::Float(*f);
        else out[entry.key] = std::get<std::string>(entry.value);
    }
    return Reply(out);
}

}  // extern "C"
