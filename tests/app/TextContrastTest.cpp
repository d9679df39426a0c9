// Every text a player meets reads against what is drawn behind it: at least 4.5:1 contrast (3:1
// from 32 px up), on every screen the end-to-end scripts reach, in the offscreen frame at
// 720 x 1280.
//
// What is behind a text is the frame drawn without any text, averaged over the text's lines; a
// text with an outline reads against its outline instead. Colours are composited by their alpha,
// and the ratio is the usual one of relative luminances, (L1 + 0.05) / (L2 + 0.05).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "DesktopFixture.h"
#include "desktop/render/OffscreenRenderer.h"
#include "engine/input/Input.h"
#include "engine/render/RenderHub.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UIQuery.h"
#include "game/core/GameManager.h"
#include "game/scenes/StartScene.h"
#include "game/ui/FactoryView.h"
#include "game/ui/GameView.h"
#include "game/ui/MainBoard.h"
#include "game/ui/NotifyView.h"
#include "game/ui/ResultView.h"
#include "game/ui/RetriveView.h"
#include "game/ui/TutView.h"
#include "game/ui/UIManager.h"
#include "game/waves/EnemyGenerator.h"

namespace {

using engine::Color;
using engine::DrawCommand;
using engine::DrawText;
using engine::Rect;

// Channels run from 0 to 1 and are still gamma-encoded, as MeanOf reads them (a byte divided by
// 255). Channel linearises them only when a luminance is taken.
struct Rgb {
    double r = 0, g = 0, b = 0;
};

// Undoes the sRGB encoding of one channel, since luminance has to be summed in linear light: an
// encoded 0.5 becomes about 0.214. Near black the curve is a straight line, hence the two cases.
double Channel(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
// The weights add up to 1, so black gives 0 and white gives 1.
double Luminance(Rgb c) { return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b); }
// The brighter colour goes on top whichever argument it is, so the order of the two doesn't matter
// and the result is at least 1. Black against white gives 1.05 / 0.05 = 21.
double Contrast(Rgb a, Rgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// Blends by the alpha of `top` and takes `under` as opaque. White at alpha 0.5 over black gives
// 0.5 in each channel, still in encoded values.
Rgb Over(Color top, Rgb under) {
    const double a = top.a;
    return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a)};
}

// One text of the frame: where its lines are, its colour and, with an outline, the outline's.
struct ShownText {
    // Points into the draw list given to TextsOf, so it holds only while that list stays
    // unchanged. Running another frame in between could leave it dangling.
    const DrawText* text = nullptr;
    // Already cut to the clip and the screen, so it can be smaller than the box InkBox returns.
    Rect ink;
    std::optional<Color> outline;
};

// The box the text's lines take inside its rectangle, by its alignment.
Rect InkBox(const DrawText& t) {
    std::vector<std::string_view> lines;
    if (t.lines && !t.lines->empty()) {
        // Lines already broken by the layout are used as they are; begin and end are offsets into
        // the text.
        for (const engine::TextLine& l : *t.lines) lines.push_back(std::string_view(t.text).substr(l.begin, l.end - l.begin));
    } else {
        // Without a layout the text is split at its line breaks. The remainder is added even when
        // empty, so "a\nb" gives two lines, "a\n" also gives two, and an empty text gives one.
        std::string_view rest = t.text;
        for (std::size_t at; (at = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(at + 1))
            lines.push_back(rest.substr(0, at));
        lines.push_back(rest);
    }
    float width = 0.f;
    for (std::string_view line : lines) width = std::max(width, engine::ui::MeasureTextLine(line, t.font, t.size).x);
    const float lineHeight = engine::ui::TextLineHeight(t.font, t.size, engine::ui::GetTextMeasurer());
    const float advance = t.lineAdvance > 0.f ? t.lineAdvance : lineHeight;
    // The first line takes its full height and each further one adds an advance: three lines of
    // height 20 with an advance of 24 take 20 + 48 = 68. There is at least one line here, so
    // size() - 1 can't wrap around.
    const float height = lineHeight + advance * static_cast<float>(lines.size() - 1);
    // Text narrower than its rectangle is shifted inside it: 80 wide, centred in 200 from x = 100,
    // starts at 160. Wider text makes the difference negative and sticks out on both sides; the
    // clip cuts it later, in TextsOf.
    const float x = t.align == engine::TextAlign::Left     ? t.rect.x
                    : t.align == engine::TextAlign::Center ? t.rect.x + (t.rect.width - width) / 2.f
                                                           : t.rect.XMax() - width;
    const float y = t.valign == engine::TextVAlign::Top      ? t.rect.y
                    : t.valign == engine::TextVAlign::Middle ? t.rect.y + (t.rect.height - height) / 2.f
                                                             : t.rect.YMax() - height;
    return Rect(x, y, width, height);
}

// Rectangles that don't meet give a width or height of 0, not a negative one, so the area products
// in CoveredLater can't turn two negatives into an overlap.
Rect Intersection(Rect a, Rect b) {
    const float x0 = std::max(a.XMin(), b.XMin()), y0 = std::max(a.YMin(), b.YMin());
    const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    return Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
}

// Whether something drawn after command `at` covers most of `ink`: a dialog's shade over the
// screen behind it (a text there belongs to what the dialog has made inactive), a panel or a
// pointer over it. Such a text is not read where it stands.
bool CoveredLater(const std::vector<DrawCommand>& c, std::size_t at, Rect ink) {
    // Commands are drawn in list order, so only those after `at` can hide the text.
    for (std::size_t j = at + 1; j < c.size(); ++j) {
        // Only the sprite's tint alpha is looked at; a sprite tinted below one half lets the text
        // count as still visible.
        if (c[j].kind != DrawCommand::Kind::Sprite || c[j].sprite.color.a < 0.5f) continue;
        const Rect over = Intersection(c[j].sprite.dest, ink);
        // One sprite has to cover 60% by itself; the shares of several are not added up. For ink
        // of 100 x 20, that is 1200 of 2000 square pixels. An ink of no area would count as
        // covered by the first such sprite, so the caller tests the size first.
        if (over.width * over.height >= 0.6f * ink.width * ink.height) return true;
    }
    return false;
}

// The texts of a frame with the part of each that shows (inside its clip and the screen); the
// four corner copies of an outlined text (engine::ui::Text) make its outline.
std::vector<ShownText> TextsOf(const engine::DrawList& list) {
    std::vector<ShownText> out;
    // The screen is the bottom of the stack and is never popped, so clips.back() is valid for
    // every text.
    std::vector<Rect> clips{Rect(0.f, 0.f, 720.f, 1280.f)};
    const auto& c = list.commands();
    for (std::size_t i = 0; i < c.size(); ++i) {
        // A nested clip is cut to the one around it, so it can only shrink what shows.
        if (c[i].kind == DrawCommand::Kind::ClipPush) clips.push_back(Intersection(clips.back(), c[i].clip));
        if (c[i].kind == DrawCommand::Kind::ClipPop && clips.size() > 1) clips.pop_back();
        if (c[i].kind != DrawCommand::Kind::Text) continue;
        ShownText shown;
        // Compares with command `i` by reference, so it must be called before `i` is moved on. The
        // bound check lets the run of five be probed at the end of the list.
        const auto sameText = [&](std::size_t j) {
            return j < c.size() && c[j].kind == DrawCommand::Kind::Text && c[j].text.text == c[i].text.text &&
                   c[j].text.size == c[i].text.size;
        };
        // Five texts in a row with the same words and size, the last in another colour, are taken
        // as four outline copies and the text itself. If the fifth has the first one's colour,
        // each is treated as a text of its own.
        if (sameText(i + 1) && sameText(i + 2) && sameText(i + 3) && sameText(i + 4) &&
            c[i + 4].text.color != c[i].text.color) {
            shown.outline = c[i].text.color;
            // Moves to the fifth copy, the text proper. Its colour and box are then the ones
            // measured, CoveredLater starts after it, and the loop's own step goes past the whole
            // group.
            i += 4;
        }
        shown.text = &c[i].text;
        shown.ink = Intersection(InkBox(c[i].text), clips.back());
        // A text in the middle of a fade (a change floating away, a view coming in) is read at rest.
        const bool fading = c[i].text.color.a < 0.95f;
        // Slivers under 4 pixels, such as a row scrolled almost out of its clip, are left out. The
        // size test also comes before CoveredLater, which needs an ink with some area.
        if (shown.ink.width >= 4.f && shown.ink.height >= 4.f && !c[i].text.text.empty() && !fading &&
            !CoveredLater(c, i, shown.ink))
            out.push_back(shown);
    }
    return out;
}

// The mean colour of `area` of a picture rendered at 720 x 1280.
Rgb MeanOf(const engine::Image& picture, Rect area) {
    // Stays black when no pixel of the area lies inside the picture, which also avoids dividing by
    // zero.
    Rgb sum;
    int n = 0;
    // Edges are cut down to whole pixels: from 10.4 to 15.4, columns 10 to 14 are read.
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.YMax()); ++y)
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.XMax()); ++x) {
            if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) continue;
            const auto p = picture.At(x, y);
            // The mean is taken of the encoded values, not of luminances, so a text over a sharp
            // light and dark pattern is judged against the tone in between.
            sum.r += p.r / 255.0, sum.g += p.g / 255.0, sum.b += p.b / 255.0;
            ++n;
        }
    return n ? Rgb{sum.r / n, sum.g / n, sum.b / n} : sum;
}

// A screen a script reaches: its scene, what the data folder holds, and how to open it.
class TextContrast;
// Plain function pointers are enough because the lambdas in the table capture nothing. `saved`
// runs before the game starts and `open` after it, when the scene has had its first frames.
struct Screen {
    const char* name;
    const char* scene;
    void (*saved)(engine::SettingsStore&);
    void (*open)(TextContrast&);
};

// GoogleTest finds this by its name and uses it to show the parameter; otherwise it would print
// the raw bytes of the struct.
void PrintTo(const Screen& screen, std::ostream* os) { *os << screen.name; }

class TextContrast : public app_test::DesktopFixture, public ::testing::WithParamInterface<Screen> {
public:
    // The fixture's own SetUp would open the game on an empty folder before the settings are
    // written. TearDown is still the inherited one and closes what Launch opened.
    void SetUp() override {}  // each screen opens its own launch
    using DesktopFixture::Frames;

    // A launch of `scene` on a data folder that holds what `saved` writes.
    void Launch(const std::string& scene, const std::function<void(engine::SettingsStore&)>& saved) {
        // Closes the app, the engine and the store before it empties the folder, so no open store
        // is left on deleted files.
        Uninstall();
        {
            // A separate store, hiding the fixture's member of the same name. The inner block
            // closes it before Open opens the folder again.
            const auto store = engine::SettingsStore::OpenInDir(dir.Path());
            saved(*store);
        }
        Open(scene);
        // Gives the first view time to finish fading in, since TextsOf passes over texts that are
        // still faint.
        Frames(40);
        // Taken anew after each launch, because the engine before it is gone. The start screens in
        // the table use neither this nor Ui().
        gm = game::GameManager::instance;
    }
    // A failed ASSERT leaves only this function: the test is marked as failed, but the screen's
    // remaining steps still run.
    void Tap(const std::string& path) {
        engine::GameObject* go = engine::FindGameObjectByPath(path);
        ASSERT_NE(go, nullptr) << path;
        const auto check = engine::ui::UIQuery::CheckTap(go);
        ASSERT_TRUE(check.ok()) << path << " " << check.error;
        // Press and release go into separate frames, so the game sees the pointer down before it
        // sees it up. The 40 frames after the release let the view that opens come to rest.
        engine::Input::QueuePointer(check.pointerPoint, true);
        Frames(1);
        engine::Input::QueuePointer(check.pointerPoint, false);
        Frames(40);
    }
    // Follows `gm`, so it is for use after Launch on a screen of the game scene.
    game::UIManager& Ui() { return *gm->uiManager; }

    // The texts of the frame on screen that read too faintly, one a line.
    std::string FaintTexts() {
        // Holds the commands of the last frame run. No frame is run in this function, so the
        // pointers TextsOf returns stay good through the loop.
        const engine::RenderHub* hub = engine->GetSystem<engine::RenderHub>();
        engine::DrawList withoutTexts;
        // Sprites and clips are copied in their order, so each sprite is cut and stacked as on
        // screen; only the texts are missing.
        for (const DrawCommand& c : hub->drawList().commands()) {
            if (c.kind == DrawCommand::Kind::Sprite) withoutTexts.Add(c.sprite);
            if (c.kind == DrawCommand::Kind::ClipPush) withoutTexts.PushClip(c.clip);
            if (c.kind == DrawCommand::Kind::ClipPop) withoutTexts.PopClip();
        }
        desktop::OffscreenRenderer offscreen;
        // The frame's own clear colour is used, so a text with no sprite behind it is measured
        // against what really shows there.
        offscreen.Render(withoutTexts, hub->clearColor());
        const engine::Image behind = offscreen.ToImage();

        std::ostringstream faint;
        for (const ShownText& s : TextsOf(hub->drawList())) {
            const Rgb background = MeanOf(behind, s.ink);
            // A half-transparent outline is first blended over the background. The text is then
            // blended over that result and compared with it, so a see-through text loses contrast
            // as it does on screen.
            const Rgb under = s.outline ? Over(*s.outline, background) : background;
            const double ratio = Contrast(Over(s.text->color, under), under);
            const double needed = s.text->size >= 32.f ? 3.0 : 4.5;
            // The small allowance keeps rounding from failing a ratio that sits exactly on the
            // limit. The message rounds to two decimals, so a ratio of 4.497 fails while printing
            // as 4.5.
            if (ratio + 1e-9 < needed)
                faint << "  \"" << s.text->text.substr(0, 40) << "\" (" << s.text->size << " px at " << s.ink.x << ","
                      << s.ink.y << "): " << std::round(ratio * 100) / 100 << ":1, needs " << needed << ":1\n";
        }
        return faint.str();
    }

    game::GameManager* gm = nullptr;
};

// A player well into the game: the tutorial done, money for everything, every set unlocked.
void WellIntoTheGame(engine::SettingsStore& s) {
    // With these flags at 1 the tutorial's steps don't get in the way; screens that show a step
    // set its flag back to 0 afterwards.
    for (const char* key : {"FirstData", "Tut1", "Tut2", "Tut3", "Tut4"}) s.SetInt(key, 1);
    for (const char* key : {"TurretUnlockAtkLevel", "TurretUnlockHpLevel", "TurretUnlockResourceLevel",
                            "TurretUnlockAlliesLevel"})
        s.SetInt(key, 1);
    s.SetInt("Gold", 123456);
    s.SetInt("Gem", 999);
    s.SetFloat("ClaimTimer", 900.f);
}
void Consented(engine::SettingsStore& s) { s.SetInt("PrivacyPolicyAccepted", 1); }
// Writes nothing, so the launch finds the folder as Uninstall left it: a first start.
void Fresh(engine::SettingsStore&) {}

using game::kGameSceneName;
using game::kStartSceneName;
using T = TextContrast;

void Nothing(T&) {}

// Each entry is a launch of its own and depends on no other. Names must stay different once
// punctuation is dropped, since they become the test names.
const Screen kScreens[] = {
    {"start, the privacy policy", kStartSceneName, Fresh, Nothing},
    {"start, the warning", kStartSceneName, Fresh, [](T& t) { t.Tap("Canvas/PrivacyPolicyPanel/Panel/CloseButton"); }},
    {"start", kStartSceneName, Consented, Nothing},
    {"start, the sidebar", kStartSceneName, Consented, [](T& t) { t.Tap("Canvas/AddSidebarButton"); }},
    {"start, the sidebar's notice", kStartSceneName, Consented,
     [](T& t) {
         t.Tap("Canvas/AddSidebarButton");
         // In the start scene the panel is found at the top level; in the game scene, further
         // down, the same panel's path begins with Canvas.
         t.Tap("SidebarPanel/Panel/Body/AddToSidebarButton");
     }},
    {"home, the first step of the tutorial", kGameSceneName, Fresh, Nothing},
    {"home", kGameSceneName, WellIntoTheGame, [](T& t) { t.Tap("Canvas/HomeView/BoostButton"); }},
    {"home, the sidebar", kGameSceneName, WellIntoTheGame, [](T& t) { t.Tap("Canvas/HomeView/AddSidebarButton"); }},
    {"home, the sidebar's notice", kGameSceneName, WellIntoTheGame,
     [](T& t) {
         t.Tap("Canvas/HomeView/AddSidebarButton");
         t.Tap("Canvas/SidebarPanel/Panel/Body/AddToSidebarButton");
     }},
    {"turret card", kGameSceneName, WellIntoTheGame, [](T& t) { t.Tap("Canvas/HomeView/TurretButton"); }},
    {"factory, attack, the tutorial's hand", kGameSceneName,
     [](engine::SettingsStore& s) {
         // The common settings come first and the exceptions after them; the other way round, the
         // common values would overwrite the exceptions.
         WellIntoTheGame(s);
         s.SetInt("Tut4", 0);
         s.SetInt("TurretUnlockAtkLevel", 0);
     },
     [](T& t) { t.Tap("Canvas/BottomHomeTab/FactoryTab"); }},
    {"factory, defence", kGameSceneName, WellIntoTheGame,
     [](T& t) {
         t.Tap("Canvas/BottomHomeTab/FactoryTab");
         t.Tap("Canvas/FactoryView/DefenseTab");
     }},
    {"factory, resource, a shortage", kGameSceneName,
     [](engine::SettingsStore& s) {
         WellIntoTheGame(s);
         // With no gold and the resource set still locked, the unlock asked for below can't be
         // paid.
         s.SetInt("Gold", 0);
         s.SetInt("TurretUnlockResourceLevel", 0);
     },
     [](T& t) {
         t.Tap("Canvas/BottomHomeTab/FactoryTab");
         t.Tap("Canvas/FactoryView/ResourceTab");
         // Called directly, not through Tap, so only the 12 frames below pass before the texts are
         // read. That number matters: a text below 0.95 alpha at that moment is skipped by
         // TextsOf.
         t.Ui().factoryView->UnlockResource();
         t.Frames(12);
     }},
    {"factory, allies", kGameSceneName, WellIntoTheGame,
     [](T& t) {
         t.Tap("Canvas/BottomHomeTab/FactoryTab");
         t.Tap("Canvas/FactoryView/AlliesTab");
     }},
    {"store", kGameSceneName, WellIntoTheGame, [](T& t) { t.Tap("Canvas/BottomHomeTab/StoreTab"); }},
    {"lucky chest", kGameSceneName, WellIntoTheGame,
     [](T& t) {
         t.Tap("Canvas/BottomHomeTab/StoreTab");
         t.Tap("Canvas/StoreView/LuckyChest/OpenChestButton");
     }},
    {"battle, the second step of the tutorial, the offer", kGameSceneName,
     [](engine::SettingsStore& s) { s.SetInt("Tut1", 1); },
     [](T& t) {
         t.Tap("Canvas/HomeView/BattleButton");
         t.Frames(150);
         // Stops the generator's coroutines, so they bring nothing more into the picture while the
         // offer is shown.
         t.gm->enemyGenerator->StopAllCoroutines();
         // Switched on by hand, so the screen doesn't depend on chance; the two frames after it
         // put the offer into the draw list that is read.
         t.Ui().gameView->coinX4Random->SetActive(true);
         t.Frames(2);
     }},
    {"battle, defence", kGameSceneName, WellIntoTheGame,
     [](T& t) {
         t.Tap("Canvas/HomeView/BattleButton");
         // Stopped as soon as the battle is open, before the 40 frames of the next tap, so the
         // waves don't go on behind the board.
         t.gm->enemyGenerator->StopAllCoroutines();
         t.Tap("Canvas/GameView/MainBoard/DefenseTab");
     }},
    {"battle, resource", kGameSceneName, WellIntoTheGame,
     [](T& t) {
         t.Tap("Canvas/HomeView/BattleButton");
         t.gm->enemyGenerator->StopAllCoroutines();
         t.Tap("Canvas/GameView/MainBoard/ResourceTab");
     }},
    {"battle, allies", kGameSceneName, WellIntoTheGame,
     [](T& t) {
         t.Tap("Canvas/HomeView/BattleButton");
         t.gm->enemyGenerator->StopAllCoroutines();
         t.Tap("Canvas/GameView/MainBoard/AlliesTab");
     }},
    {"settings", kGameSceneName, WellIntoTheGame,
     [](T& t) {
         t.Tap("Canvas/HomeView/BattleButton");
         t.Tap("Canvas/GameView/SettingBtn");
     }},
    {"revive offer", kGameSceneName, WellIntoTheGame,
     [](T& t) {
         t.Tap("Canvas/HomeView/BattleButton");
         t.gm->enemyGenerator->StopAllCoroutines();
         // The state is set by hand, so no battle has to be played to its loss. It comes before
         // the view is prepared and shown, as it would in play.
         t.gm->currentState = game::GAME_STATE::GAME_OVER;
         t.Ui().retriveView->InitView();
         t.Ui().retriveView->ShowView();
         t.Frames(40);
     }},
    {"result, lost", kGameSceneName, WellIntoTheGame,
     [](T& t) {
         t.Tap("Canvas/HomeView/BattleButton");
         t.gm->enemyGenerator->StopAllCoroutines();
         t.gm->currentState = game::GAME_STATE::GAME_OVER;
         t.Ui().resultView->ShowView();
         t.Frames(40);
     }},
    {"result, won", kGameSceneName, WellIntoTheGame,
     [](T& t) {
         t.Tap("Canvas/HomeView/BattleButton");
         t.gm->enemyGenerator->StopAllCoroutines();
         // This state is the only difference from the lost result: the same view is opened by the
         // same steps.
         t.gm->currentState = game::GAME_STATE::WIN;
         t.Ui().resultView->ShowView();
         t.Frames(40);
     }},
    {"home, the third step of the tutorial", kGameSceneName,
     [](engine::SettingsStore& s) {
         WellIntoTheGame(s);
         // Only the third step is left open; the result's claim button, tapped at the end, leads
         // back to the home screen where it shows.
         s.SetInt("Tut3", 0);
     },
     [](T& t) {
         t.Tap("Canvas/HomeView/BattleButton");
         t.gm->enemyGenerator->StopAllCoroutines();
         t.gm->currentState = game::GAME_STATE::GAME_OVER;
         t.Ui().resultView->ShowView();
         t.Frames(40);
         t.Tap("Canvas/ResultView/Panel/Body/ClaimButton");
     }},
};

TEST_P(TextContrast, EveryTextReadsAgainstWhatIsBehindIt) {
    const Screen& screen = GetParam();
    Launch(screen.scene, screen.saved);
    screen.open(*this);
    // Comparing with an empty text makes a failure print the whole list, so one run names every
    // faint text of the screen.
    EXPECT_EQ(FaintTexts(), "") << "texts on \"" << screen.name << "\" that read too faintly";
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, TextContrast, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             // Test names may hold only letters, digits and underscores. Spaces
                             // become one underscore and other marks are dropped: "start, the
                             // sidebar's notice" becomes "start_the_sidebars_notice".
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                                 else if (*p == ' ' && !name.empty() && name.back() != '_') name += '_';
                             return name;
                         });

}  // namespace
