/*
 * Runs the engine's font calls against the fonts installed on this machine and against font files
 * placed in a temporary resource folder. The backend and the resource root are global to the
 * process, so the fixture sets both before each test and clears them afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "desktop/text/DesktopFontBackend.h"
#include "desktop/text/FontService.h"
#include "engine/io/TempDir.h"
#include "engine/text/Fonts.h"

namespace {

namespace fs = std::filesystem;

// The engine's font queries answered by fontconfig and SDL2_ttf on this machine.
class DesktopFonts : public ::testing::Test {
protected:
    DesktopFonts() {
        engine::SetFontBackend(&desktop::DesktopFontBackend::Instance());
        engine::FontResources::SetRoot(resources.Path());
    }
    // This body runs before the member resources is destroyed, so the global root has let go of
    // the folder's path by then.
    ~DesktopFonts() override {
        engine::SetFontBackend(nullptr);
        engine::FontResources::SetRoot({});
    }
    engine::testing::TempDir resources;
};

TEST_F(DesktopFonts, AnInstalledFamilyIsFoundAndASubstituteIsNot) {
    const auto cjk = engine::Font::CreateDynamicFontFromOSFont("Noto Sans CJK SC", 36);
    ASSERT_TRUE(cjk) << "fonts-noto-cjk is a dependency of the game";
    EXPECT_TRUE(cjk->HasCharacter(U'\u4F60'));

    const auto latin = engine::Font::CreateDynamicFontFromOSFont("DejaVu Sans", 36);
    ASSERT_TRUE(latin);
    // A missing glyph is reported as missing, even though another installed font could supply it.
    EXPECT_FALSE(latin->HasCharacter(U'\u4F60')) << "a Latin font has no Chinese glyph";

    EXPECT_FALSE(engine::Font::CreateDynamicFontFromOSFont("Microsoft YaHei", 36))
        << "fontconfig's substitute for a missing family does not count";
}

TEST_F(DesktopFonts, AFontFileOfTheResourcesLoadsOnlyWhenItOpensAsAFont) {
    const auto dejavu = desktop::FontService::Instance().FindSystemFont("DejaVu Sans");
    ASSERT_TRUE(dejavu);
    fs::create_directories(resources / "Fonts");
    fs::copy_file(dejavu->file, resources / "Fonts" / "Latin.ttf");
    // The file exists under the right name, so finding it is not enough: LoadFont has to open it
    // to refuse it.
    std::ofstream(resources / "Fonts" / "Broken.ttf") << "not a font";

    const auto font = engine::FontResources::LoadFont("Fonts/Latin");
    ASSERT_TRUE(font);
    // The name drops both the folder and the .ttf ending.
    EXPECT_EQ(font->name, "Latin");
    EXPECT_TRUE(font->HasCharacter(U'A'));
    EXPECT_FALSE(engine::FontResources::LoadFont("Fonts/Broken"));
    EXPECT_FALSE(engine::FontResources::LoadFont("Fonts/Missing"));
    EXPECT_FALSE(engine::FontResources::LoadFont("../Fonts/Latin")) << "resource paths stay inside the folder";
}

}  // namespace
