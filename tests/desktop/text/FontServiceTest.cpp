/*
 * Runs the font service, the layout's line breaking and the text cache against fonts installed on
 * the system, and checks measured widths, line contents and rendered pixels. Lookup turns a key
 * into a face (family, file and index), an opened face measures text, and the offscreen renderer
 * draws draw lists whose pixels and render counts are then read back. The font service is one
 * shared instance, so faces opened by one test are still there for the next. Renderers and their
 * caches are built anew within a test or its fixture, so render counts start from nothing.
 */
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>

#include "desktop/render/OffscreenRenderer.h"
#include "desktop/text/FontService.h"
#include "engine/log/LogCapture.h"
#include "engine/ui/TextMetrics.h"

namespace {

using desktop::FontService;

// Both families must be installed where the tests run. The Latin one is also the service's default
// face and has no Chinese glyphs, which GlyphTest relies on.
constexpr const char* kCjk = "Noto Sans CJK SC";
constexpr const char* kLatin = "DejaVu Sans";

FontService& Fonts() { return FontService::Instance(); }

// Asks the font file itself for its family, independently of what the service claims about the
// face. The name belongs to the open font, so it is copied before the font is closed. A file that
// does not open gives a text that matches no family, so the comparison fails with a readable
// message.
std::string FamilyOfFace(const desktop::FontFace& face) {
    TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), 16, face.index);
    if (!font) return "(cannot open)";
    const char* family = TTF_FontFaceFamilyName(font);
    std::string out = family ? family : "";
    TTF_CloseFont(font);
    return out;
}

TEST(FontLookup, FindsInstalledFamiliesWithTheFaceInsideTheCollection) {
    const auto latin = Fonts().FindSystemFont(kLatin);
    ASSERT_TRUE(latin);
    EXPECT_NE(latin->file.find("DejaVuSans"), std::string::npos) << latin->file;
    EXPECT_EQ(FamilyOfFace(*latin), kLatin);

    const auto cjk = Fonts().FindSystemFont(kCjk);
    ASSERT_TRUE(cjk);
    // ".tt" accepts both a single font (.ttf) and a collection (.ttc).
    EXPECT_NE(cjk->file.find(".tt"), std::string::npos) << cjk->file;
    // Opening the file at the face index found must give the SC face, not the collection's first.
    EXPECT_EQ(FamilyOfFace(*cjk), kCjk) << cjk->file << " face " << cjk->index;
    // Only a face further inside the file can show that the index matters: face 0 must then report
    // another family. When the index is 0 there is nothing to tell apart.
    if (cjk->index != 0) {
        EXPECT_NE(FamilyOfFace({"", cjk->file, 0}), kCjk);
    }
}

TEST(FontLookup, SubstitutesDoNotCountAsFound) {
    for (const char* family : {"Microsoft YaHei", "微软雅黑", "PingFang SC", "No Such Family 123"})
        EXPECT_FALSE(Fonts().FindSystemFont(family)) << family;
    EXPECT_TRUE(Fonts().FindSystemFont("dejavu sans")) << "family names match without regard to case";
}

TEST(FontLookup, KeysNameFamiliesOrFiles) {
    const auto cjk = Fonts().FindSystemFont(kCjk);
    ASSERT_TRUE(cjk);
    // A key can also be a file path with the face index after "#", so a face inside a collection
    // can be named without its family. The resolved face still reports its family.
    const auto byPath = Fonts().Resolve(cjk->file + "#" + std::to_string(cjk->index));
    ASSERT_TRUE(byPath);
    EXPECT_EQ(byPath->file, cjk->file);
    EXPECT_EQ(byPath->index, cjk->index);
    EXPECT_EQ(byPath->family, kCjk);

    EXPECT_FALSE(Fonts().Resolve("/no/such/dir/font.ttf"));
    EXPECT_FALSE(Fonts().Resolve("Fonts/ZanHuaMeiRenKai.ttf"));
    // An empty optional never equals a face, so this comparison also proves that something was
    // resolved.
    EXPECT_EQ(Fonts().Resolve(""), Fonts().DefaultFace());
    EXPECT_EQ(Fonts().DefaultFace().family, kLatin);
}

TEST(FontLookup, UnknownKeyDrawsWithTheDefaultAndWarnsOnce) {
    // The capture has to exist before the first request, which is the one that warns. The service
    // outlives the test, so the key should stay unique to it: an earlier request elsewhere could
    // use up the single warning.
    engine::LogCapture log;
    EXPECT_EQ(Fonts().FaceFor("Unknown Family For Warning"), Fonts().DefaultFace());
    EXPECT_EQ(Fonts().FaceFor("Unknown Family For Warning"), Fonts().DefaultFace());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("Unknown Family For Warning"));
}

// The last case marks the difference from FaceFor: an unknown family has no glyphs at all, not
// even an A, although drawing with it falls back to the default face.
TEST(FontLookup, GlyphTest) {
    const auto cjk = Fonts().FindSystemFont(kCjk);
    ASSERT_TRUE(cjk);
    const std::string cjkFile = cjk->file + "#" + std::to_string(cjk->index);
    const struct {
        std::string font;
        char32_t cp;
        bool expected;
    } cases[] = {
        {kCjk, U'中', true},  {kCjk, U'你', true},   {kCjk, U'A', true},
        {kLatin, U'中', false}, {kLatin, U'你', false}, {kLatin, U'A', true}, {kLatin, U'é', true},
        {cjkFile, U'中', true}, {"", U'中', false},   {"", U'A', true},
        {"No Such Family 123", U'A', false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fonts().HasGlyph(c.font, c.cp), c.expected) << "'" << c.font << "' U+" << std::hex << uint32_t(c.cp);
}

TEST(TextMeasure, WidthGrowsWithTextAndSize) {
    const auto a = Fonts().Measure("Wave", kLatin, 24.f);
    const auto b = Fonts().Measure("Wave 12", kLatin, 24.f);
    const auto big = Fonts().Measure("Wave", kLatin, 48.f);
    EXPECT_GT(a.x, 20.f);
    EXPECT_GT(b.x, a.x);
    // Twice the size gives about twice the width, not exactly, since glyph advances may be rounded
    // or hinted differently at the two sizes.
    EXPECT_NEAR(big.x / a.x, 2.f, 0.25f);
    EXPECT_GE(a.y, 24.f);
    EXPECT_EQ(Fonts().Measure("", kLatin, 24.f).x, 0.f);
    // A Chinese character is about as wide as the font size, so two at 24 pixels take about 48,
    // well above 40.
    EXPECT_GT(Fonts().Measure("金币", kCjk, 24.f).x, 40.f);
}

// A face holds megabytes of tables (a CJK one), so it is opened once whatever the sizes asked for,
// and a size set again measures as it did the first time.
TEST(TextMeasure, OneFaceServesEverySize) {
    // Measuring first makes sure the CJK face is open before the faces are counted, which leaves
    // only the Latin one to be added. The CJK loop goes through 8, 11, 14 and so on to 80 and
    // never hits 24, so the last measurement has to set that size again.
    const auto first = Fonts().Measure("金币 12", kCjk, 24.f);
    const size_t faces = Fonts().openFaces();
    for (int px = 8; px <= 80; px += 3) Fonts().Measure("金币 12", kCjk, float(px));
    for (int px = 8; px <= 80; px += 5) Fonts().Measure("Wave", kLatin, float(px));
    EXPECT_LE(Fonts().openFaces(), faces + 1) << "the Latin face at most";
    const auto again = Fonts().Measure("金币 12", kCjk, 24.f);
    EXPECT_EQ(again.x, first.x);
    EXPECT_EQ(again.y, first.y);
}

// The layout's line breaking measured with the real fonts, at 24 pixels.
class Wrapping : public ::testing::Test {
protected:
    // Returns the lines as copies of the byte ranges the layout reports. It also keeps the font,
    // at the same 24 pixels, for Width, so Wrap must run before Width. The font comes from the
    // service and is not closed here.
    std::vector<std::string> Wrap(const std::string& family, const std::string& text, int width) {
        font = Fonts().Open(Fonts().FaceFor(family), 24);
        std::vector<std::string> lines;
        for (const engine::TextLine& l : engine::ui::BreakTextLines(text, family, 24.f, float(width), &Fonts()))
            lines.push_back(text.substr(l.begin, l.end - l.begin));
        return lines;
    }
    int Width(const std::string& line) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, line.c_str(), &w, &h);
        return w;
    }
    TTF_Font* font = nullptr;
};

TEST_F(Wrapping, BreaksLatinTextAtSpaces) {
    const auto lines = Wrap(kLatin, "Upgrade the turret to beat the next wave", 200);
    ASSERT_GT(lines.size(), 1u);
    std::string joined;
    for (const auto& line : lines) {
        EXPECT_LE(Width(line), 200) << line;
        EXPECT_FALSE(line.empty());
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
        // Putting one space back between lines must restore the text exactly, which shows that a
        // break swallows one space and nothing else.
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, "Upgrade the turret to beat the next wave") << "breaks fall on spaces only";
}

TEST_F(Wrapping, BreaksChineseTextBetweenCharacters) {
    const std::string text = "观看视频可以获得双倍奖励，继续战斗吧！";
    // At about 24 pixels a character, 150 pixels hold six. Cutting blindly every six characters
    // would put the comma, the 13th, at the start of the third line and the exclamation mark, the
    // 19th, at the start of the fourth, so this width exercises both punctuation rules.
    const auto lines = Wrap(kCjk, text, 150);
    ASSERT_GT(lines.size(), 1u);
    std::string joined;
    for (const auto& line : lines) {
        EXPECT_LE(Width(line), 150) << line;
        // rfind with position 0 can match only at the very start, so a result of 0 means the line
        // begins with that mark.
        EXPECT_NE(line.rfind("，", 0), 0u) << "a comma never starts a line: " << line;
        EXPECT_NE(line.rfind("！", 0), 0u) << "nor an exclamation mark: " << line;
        joined += line;
    }
    EXPECT_EQ(joined, text);
}

TEST_F(Wrapping, LineFeedsBreakAndLongWordsAreCut) {
    // A width of 0 means no limit, so only the line feed breaks here.
    EXPECT_EQ(Wrap(kLatin, "one\ntwo", 0), (std::vector<std::string>{"one", "two"}));
    // A carriage return and line feed count as one break and neither stays in the text. The second
    // line feed then yields an empty line, which is kept.
    EXPECT_EQ(Wrap(kLatin, "one\r\n\ntwo", 500), (std::vector<std::string>{"one", "", "two"}));
    const auto cut = Wrap(kLatin, "Supercalifragilisticexpialidocious", 100);
    ASSERT_GT(cut.size(), 1u);
    std::string joined;
    for (const auto& line : cut) {
        EXPECT_LE(Width(line), 100) << line;
        joined += line;
    }
    EXPECT_EQ(joined, "Supercalifragilisticexpialidocious");
    EXPECT_EQ(Wrap(kLatin, "W", 1), (std::vector<std::string>{"W"})) << "a line always takes a character";
    // Broken UTF-8 still ends, and loses no byte.
    const std::string broken = "ab\xff\xfe cd\xe4\xb8 ef";
    // The text has 12 bytes, among them two that never occur in UTF-8 and a three-byte character
    // missing its last byte. The lines must hold 10 of them, all but the two spaces.
    std::string rejoined;
    for (const auto& line : Wrap(kLatin, broken, 20)) rejoined += line;
    EXPECT_EQ(rejoined.size() + 2, broken.size()) << "only the two spaces at the breaks go";
}

TEST(TextMeasure, LaidOutBlockIsOneFontHeightPlusAnAdvancePerFurtherLine) {
    engine::ui::SetTextMeasurer(&Fonts());
    const auto one = engine::ui::MeasureTextBlock("Wave", kLatin, 24.f, 500.f);
    const auto four = engine::ui::MeasureTextBlock("Wave one two three four five", kLatin, 24.f, 90.f, 1.5f);
    // The measurer is global, so it is taken out before the checks: a failing ASSERT leaves the
    // test at once and would skip a later reset.
    engine::ui::SetTextMeasurer(nullptr);
    TTF_Font* font = Fonts().Open(Fonts().FaceFor(kLatin), 24);
    EXPECT_FLOAT_EQ(one.height, float(TTF_FontHeight(font)));
    EXPECT_LE(four.width, 90.f);
    ASSERT_GT(four.lines, 2);
    // With a spacing of 1.5, three lines would take 1 + 1.5 * 2 = 4 font heights: the first line
    // counts in full and each further one adds an advance.
    EXPECT_FLOAT_EQ(four.height, one.height * (1.f + 1.5f * float(four.lines - 1)));
}

// Text goes through the cache: rendered once while it stays the same, again when it changes.
class TextRendering : public ::testing::Test {
protected:
    engine::DrawText Label(const std::string& text, engine::Color color = engine::Color::White()) {
        engine::DrawText t;
        t.text = text;
        t.font = kLatin;
        t.size = 40.f;
        t.color = color;
        t.rect = {100, 100, 400, 100};
        return t;
    }
    desktop::TextCache& cache() { return offscreen.rasterizer().textCache(); }
    // Must stay above the renderer: members are built in the order they are declared, and the
    // renderer is given the library when it is built.
    engine::SpriteLibrary library;
    desktop::OffscreenRenderer offscreen{720, 1280, Fonts(), library};
};

TEST_F(TextRendering, TextPixelsShowInsideItsBoxInItsColour) {
    engine::DrawList list;
    list.Add(Label("HHHH", engine::Color::Red()));
    offscreen.Render(list, engine::Color::Black());
    int red = 0;
    for (int y = 100; y < 200; ++y)
        for (int x = 100; x < 500; ++x) {
            const auto p = offscreen.PixelAt(x, y);
            // Strict limits count solid glyph pixels and leave out the blended ones at the edges.
            if (p.r > 200 && p.g < 40 && p.b < 40) ++red;
        }
    EXPECT_GT(red, 200);
    for (int x = 0; x < 720; x += 7) {
        EXPECT_EQ(offscreen.PixelAt(x, 90).r, 0);
        EXPECT_EQ(offscreen.PixelAt(x, 210).r, 0);
    }
    // Centred: as much dark space on either side of the glyphs.
    int left = 500, right = 100;
    for (int x = 100; x < 500; ++x)
        for (int y = 100; y < 200; ++y)
            if (offscreen.PixelAt(x, y).r > 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // Compares the gap on the left with the gap on the right. Without any ink both would be 400
    // and agree, so it is the red count above that catches an empty box.
    EXPECT_NEAR(left - 100, 500 - right, 6);
}

// Rows and columns of the output that hold bright text pixels.
struct Ink {
    // The bounds start inside out, so the first bright pixel sets all four, and a right edge still
    // at -1 means that nothing was drawn.
    int left = 720, right = -1, top = 1280, bottom = -1;
};
// Looks at the green channel, so it finds green or white text but not red. The bounds include the
// outermost bright pixels, and the size scanned is that of the fixture's renderer.
Ink FindInk(const desktop::OffscreenRenderer& out) {
    Ink ink;
    for (int y = 0; y < 1280; y += 1)
        for (int x = 0; x < 720; ++x)
            if (out.PixelAt(x, y).g > 128) {
                ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

TEST_F(TextRendering, WrappedTextStaysInsideItsBoxWidth) {
    engine::DrawText t = Label("Upgrade the turret to beat the next wave of enemies", engine::Color::Green());
    t.size = 30.f;
    t.rect = {100, 100, 260, 400};
    t.align = engine::TextAlign::Left;
    t.valign = engine::TextVAlign::Top;
    engine::DrawList list;
    list.Add(t);
    offscreen.Render(list);
    const Ink wrapped = FindInk(offscreen);
    EXPECT_GE(wrapped.left, 100);
    EXPECT_LE(wrapped.right, 360);
    EXPECT_GE(wrapped.top, 100);
    EXPECT_GT(wrapped.bottom - wrapped.top, 3 * 30) << "several lines";

    // A box with no width yet (not laid out) keeps the text on one line.
    t.rect = {100, 600, 0, 50};
    engine::DrawList unsized;
    unsized.Add(t);
    offscreen.Render(unsized);
    const Ink line = FindInk(offscreen);
    EXPECT_LT(line.bottom - line.top, 2 * 30);
}

// The first frame renders its texts ahead, those of different fonts on threads of their own: the
// frame then draws exactly what it would have rendered itself, and renders nothing again.
TEST_F(TextRendering, TextsRenderedAheadOnThreadsAreTheOnesTheFrameDraws) {
    engine::DrawList list;
    const float sizes[] = {40.f, 26.f, 33.f, 26.f};
    // The second and fourth entries agree in text, font, size and colour and differ only in
    // position, so they share one render. With the wrapped text below that makes four distinct
    // texts out of five.
    const char* texts[] = {"Wave 12", "炮塔守卫 defends", "Gold 345", "炮塔守卫 defends"};  // the last one twice
    for (int i = 0; i < 4; ++i) {
        engine::DrawText t = Label(texts[i], engine::Color(0.9f, 0.8f, 0.2f, i == 2 ? 0.5f : 1.f));
        t.font = i == 1 || i == 3 ? kCjk : kLatin;
        t.size = sizes[i];
        t.rect = {40.f, 100.f + 120.f * i, 600.f, 100.f};
        list.Add(t);
    }
    engine::DrawText wrapped = Label("守住最后一道防线，守住最后一道防线，守住最后一道防线");
    wrapped.font = kCjk;
    wrapped.rect = {40.f, 600.f, 300.f, 300.f};  // no lines given: broken by the layout's rule
    list.Add(wrapped);

    // This output gives an uneven scale of 541 / 720, about 0.751. The view passed to PrepareTexts
    // is made from the same output size, so that the texts prepared fit what the frame asks for.
    desktop::OffscreenRenderer ahead{541, 963, Fonts(), library};
    ahead.rasterizer().PrepareTexts(list, desktop::ViewTransform::Letterbox(541, 963), 4);
    const uint64_t rendered = ahead.rasterizer().textCache().renders();
    EXPECT_EQ(rendered, 4u) << "each distinct text once";
    ahead.Render(list);
    EXPECT_EQ(ahead.rasterizer().textCache().renders(), rendered) << "the frame rendered nothing again";

    desktop::OffscreenRenderer inFrame{541, 963, Fonts(), library};
    inFrame.Render(list);
    EXPECT_EQ(inFrame.rasterizer().textCache().renders(), rendered);
    const engine::Image a = ahead.ToImage(), b = inFrame.ToImage();
    int differing = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) differing += !(a.At(x, y) == b.At(x, y));
    // Both renderers must agree on every pixel, so preparing texts on threads may change when they
    // are rendered but not how they look.
    EXPECT_EQ(differing, 0);
}

TEST_F(TextRendering, SameTextIsRenderedOnceUntilItChanges) {
    engine::DrawList list;
    list.Add(Label("Wave 12"));
    list.Add(Label("Wave 12"));
    offscreen.Render(list);
    offscreen.Render(list);
    // Two equal labels over two frames make four draws from one render.
    EXPECT_EQ(cache().renders(), 1u);

    engine::DrawList changed;
    changed.Add(Label("Wave 13"));
    offscreen.Render(changed);
    EXPECT_EQ(cache().renders(), 2u);
    engine::DrawText bigger = Label("Wave 13");
    bigger.size = 41.f;
    changed.Add(bigger);
    offscreen.Render(changed);
    EXPECT_EQ(cache().renders(), 3u) << "another size is another texture";
}

// A label shrinking away (a floating number) is rendered once at its size and its texture scaled
// about its anchor, frame after frame.
TEST_F(TextRendering, AScaledTextIsItsTextureScaledAboutItsAnchor) {
    // Draws the label at the given scale and returns where its ink lies. Only the scale varies
    // while the font size stays 40, which is what lets the cached texture be reused.
    auto inkAt = [&](float scale) {
        engine::DrawText t = Label("HHHH", engine::Color::Green());
        t.rect = {360, 640, 0, 0};  // a point, as world labels have
        t.scale = scale;
        engine::DrawList list;
        list.Add(t);
        offscreen.Render(list, engine::Color::Black());
        return FindInk(offscreen);
    };
    const Ink whole = inkAt(1.f);
    for (float scale = 0.95f; scale > 0.1f; scale -= 0.05f) inkAt(scale);
    EXPECT_EQ(cache().renders(), 1u) << "one texture for every scale";
    const Ink half = inkAt(0.5f);
    EXPECT_NEAR(half.right - half.left, (whole.right - whole.left) / 2, 3);
    EXPECT_NEAR(half.bottom - half.top, (whole.bottom - whole.top) / 2, 3);
    EXPECT_NEAR((half.left + half.right) / 2, (whole.left + whole.right) / 2, 2) << "centred where it was";
    EXPECT_NEAR((half.top + half.bottom) / 2, (whole.top + whole.bottom) / 2, 2);
    EXPECT_EQ(inkAt(0.f).right, -1) << "scaled to nothing, nothing shows";
}

TEST_F(TextRendering, ColourIsRenderedInWhereTintingIsSlowAndTintedElsewhere) {
    const struct {
        bool baking;
        uint64_t rendersAfterFade;
    } modes[] = {{true, 2}, {false, 1}};
    // With baking, the colour is part of the texture, so the faded red needs a second render.
    // Without it, one texture is tinted as it is drawn. A new renderer for each mode keeps the
    // counts apart.
    for (const auto& mode : modes) {
        desktop::OffscreenRenderer out{720, 1280, Fonts(), library};
        ASSERT_TRUE(out.rasterizer().baking()) << "software rendering bakes by default";
        out.rasterizer().SetBaking(mode.baking);
        engine::DrawList list;
        list.Add(Label("HHHH", engine::Color::Red()));
        out.Render(list);
        engine::DrawList faded;
        faded.Add(Label("HHHH", engine::Color(1.f, 0.f, 0.f, 0.5f)));
        out.Render(faded);
        EXPECT_EQ(out.rasterizer().textCache().renders(), mode.rendersAfterFade) << "baking " << mode.baking;
        int halfRed = 0;
        for (int y = 100; y < 200; ++y)
            for (int x = 100; x < 500; ++x) {
                const auto p = out.PixelAt(x, y);
                // Half of 255 over black is about 128, so the range takes in rounding either way
                // and excludes both full red and the background.
                if (p.r > 110 && p.r < 145 && p.g == 0) ++halfRed;
            }
        EXPECT_GT(halfRed, 200) << "half-transparent red over black, baking " << mode.baking;
    }
}

TEST_F(TextRendering, TextsTakeAtMostTheirBudgetBeyondWhatAFrameDraws) {
    engine::DrawList kept;
    kept.Add(Label("Gold 100"));
    offscreen.Render(kept);
    const size_t one = cache().bytes();
    ASSERT_GT(one, 0u);
    // Room for about three textures of this size, while a frame draws two. The check below allows
    // half a texture more, as the counter's texts need not be exactly as large as this one.
    cache().budgetBytes = 3 * one;
    for (int i = 0; i < 20; ++i) {
        engine::DrawList list;
        list.Add(Label("Gold 100"));
        list.Add(Label("Wave " + std::to_string(10 + i)));  // a new number each frame, as a counter's
        offscreen.Render(list);
        EXPECT_LE(cache().bytes(), 3 * one + one / 2) << i;
    }
    // One render for the constant text and one for each of the 20 counter values.
    EXPECT_LE(cache().renders(), 21u) << "the text drawn every frame is never rendered again";
}

TEST_F(TextRendering, TextsNoLongerDrawnAreDropped) {
    cache().keepFrames = 3;
    engine::DrawList list;
    list.Add(Label("Wave 1"));
    offscreen.Render(list);
    engine::DrawList other;
    other.Add(Label("Wave 2"));
    for (int i = 0; i < 3; ++i) offscreen.Render(other);
    EXPECT_EQ(cache().size(), 1u) << "Wave 1 went after three frames without it";
    offscreen.Render(list);
    // Wave 1, Wave 2, then Wave 1 once more make three.
    EXPECT_EQ(cache().renders(), 3u) << "and is rendered again when it comes back";
}

}  // namespace
