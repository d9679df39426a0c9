#pragma once
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/text/Fonts.h"

namespace game::testing {

// Fonts as a test wants them: font files that open (every glyph present), installed families
// with or without Chinese glyphs. Installs itself for its lifetime and records what was asked.
class FakeFontBackend final : public engine::FontBackend {
public:
    FakeFontBackend() : previous_(engine::GetFontBackend()) { engine::SetFontBackend(this); }
    ~FakeFontBackend() override { engine::SetFontBackend(previous_); }
    FakeFontBackend(const FakeFontBackend&) = delete;
    FakeFontBackend& operator=(const FakeFontBackend&) = delete;

    // family -> whether it has Chinese glyphs
    std::map<std::string, bool, std::less<>> families;
    std::set<std::string, std::less<>> openingFiles;
    std::vector<std::string> asked;

    bool OpensFontFile(const std::filesystem::path& file) override {
        asked.push_back("file " + file.filename().string());
        return openingFiles.count(file.string()) != 0;
    }
    bool HasSystemFont(std::string_view family) override {
        asked.push_back("family " + std::string(family));
        return families.count(family) != 0;
    }
    bool HasGlyph(const std::string& key, char32_t codePoint) override {
        if (openingFiles.count(key)) return true;
        auto it = families.find(key);
        return it != families.end() && (codePoint < 0x80 || it->second);
    }

private:
    engine::FontBackend* previous_;
};

}  // namespace game::testing
