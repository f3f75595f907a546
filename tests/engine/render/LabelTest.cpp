/*
 * Measures, wraps and draws labels with the font files that the name "Helvetica" resolves to on
 * the machine. The fixture's set-up installs the fontconfig lookup first, so the tests depend on
 * the fonts installed there. Sizes are therefore mostly held to ranges and to ratios between
 * labels instead of exact pixels. The later tests ask FontCache directly which file or font serves
 * a text, then compare that with what a label uses or how wide the text comes out.
 */
#include "RenderFixture.h"

#include "engine/FontCache.h"
#include "engine/Label.h"
#include "engine/headless/Screenshot.h"

using namespace engine;
using render_test::RenderTest;

namespace {

class LabelTest : public RenderTest {};

TEST_F(LabelTest, SizeComesFromRealMetrics)
{
    auto short1 = Label::createWithSystemFont("Ver : 1", "Helvetica", 16);
    auto longer = Label::createWithSystemFont("Ver : 1234567", "Helvetica", 16);
    auto bigger = Label::createWithSystemFont("Ver : 1", "Helvetica", 32);
    Size a = short1->getContentSize(), b = longer->getContentSize(), c = bigger->getContentSize();
    EXPECT_GT(a.width, 20);
    EXPECT_GE(a.height, 16);
    EXPECT_LT(a.height, 30);
    EXPECT_GT(b.width, a.width + 30);
    // More digits may only widen the label: the height has to come from the font, not from the
    // characters in the text.
    EXPECT_EQ(b.height, a.height);
    EXPECT_GT(c.width, a.width * 1.7f);
    EXPECT_GT(c.height, a.height * 1.7f);
    EXPECT_EQ(short1->getAnchorPoint(), Vec2(0.5f, 0.5f));

    // Changing the text must measure again, giving exactly the size of a label created with that
    // text.
    short1->setString("Ver : 1234567");
    EXPECT_EQ(short1->getContentSize(), b);
    std::vector<Node::DumpField> fields;
    short1->dumpFields(fields);
    ASSERT_FALSE(fields.empty());
    EXPECT_EQ(fields.back().key, "text");
    EXPECT_EQ(fields.back().text, "Ver : 1234567");

    auto empty = Label::createWithSystemFont("", "Helvetica", 16);
    EXPECT_EQ(empty->getContentSize().width, 0);
}

TEST_F(LabelTest, BoxWrapsLinesAndKeepsItsSize)
{
    const std::string text = "a long line of words that cannot fit in a narrow box";
    auto one = Label::createWithSystemFont(text, "Helvetica", 14);
    // A height of 0 leaves the height to the wrapped text, while the width stays at 100 even if no
    // line fills it.
    auto wrapped = Label::createWithSystemFont(text, "Helvetica", 14, Size(100, 0), TextHAlignment::Center);
    EXPECT_EQ(wrapped->getContentSize().width, 100);
    EXPECT_GT(wrapped->getContentSize().height, one->getContentSize().height * 3);
    auto boxed = Label::createWithSystemFont("name", "Helvetica", 11, Size(40, 40), TextHAlignment::Center,
                                             TextVAlignment::Top);
    EXPECT_EQ(boxed->getContentSize(), Size(40, 40));
    auto lines = Label::createWithSystemFont("one\ntwo", "Helvetica", 14);
    EXPECT_GT(lines->getContentSize().height, one->getContentSize().height * 1.5f);
}

TEST_F(LabelTest, PicksOneFontThatCoversTheWholeText)
{
    struct Case {
        const char* text;
        // Only a part of the path, so the folder the fonts are installed in does not matter.
        const char* fileContains;
    };
    const Case cases[] = {
        {"Score 1,234", "LiberationSans"},
        {"Привет, Türkçe, Tiếng Việt", "LiberationSans"},
        {"게임을 종료하시겠습니까?", "Nanum"},
        {"ゲームを終了しますか？", "wqy"},
        {"退出游戏吗？ Score 10", "wqy"},
        {"ออกจากเกม", "Loma"},
        {"खेल से बाहर निकलें?", "Lohit"},
    };
    for (const Case& c : cases) {
        std::string file = FontCache::getInstance().fileFor("Helvetica", c.text);
        EXPECT_NE(file.find(c.fileContains), std::string::npos) << c.text << " -> " << file;
        auto label = Label::createWithSystemFont(c.text, "Helvetica", 16);
        EXPECT_GT(label->getContentSize().width, 30) << c.text;
        // The label must arrive at the same file as the direct lookup above.
        EXPECT_EQ(label->getFontFile(), file);
    }
}

// Complex scripts are shaped with the script the text is in: a Thai tone mark sits over its consonant, and
// Devanagari letters join into conjuncts.
TEST_F(LabelTest, ComplexScriptsAreShapedAsTheirScriptWants)
{
    auto inkOf = [](const char* text) {
        RefPtr<Node> root = Node::create();
        auto label = Label::createWithSystemFont(text, "Helvetica", 40);
        label->setPosition(240, 400);
        root->addChild(label);
        Screenshot shot(480, 800);
        shot.draw(*root);
        return render_test::inkBox(shot, 480, 800);
    };
    // ต with and without its tone mark: the same columns, and ink higher up.
    const Rect bare = inkOf("\u0e15"), marked = inkOf("\u0e15\u0e49");
    // An empty drawing gives a box of width 0, so this stops two blank drawings from passing as
    // equally wide.
    ASSERT_GT(bare.size.width, 5);
    EXPECT_NEAR(marked.size.width, bare.size.width, 2);
    // Rows count from the top of the shot, so higher ink means a smaller minY.
    EXPECT_LT(marked.minY(), bare.minY() - 5);

    auto font = FontCache::getInstance().fontFor("Helvetica", 40, "\u0915");
    ASSERT_TRUE(font);
    // The widths below say something about conjuncts only if this font was picked.
    ASSERT_NE(font->getPath().find("Lohit"), std::string::npos);
    // क्ष is one conjunct, narrower than its three characters side by side.
    const int apart = font->lineWidth("\u0915") + font->lineWidth("\u094d") + font->lineWidth("\u0937");
    EXPECT_LT(font->lineWidth("\u0915\u094d\u0937"), apart * 3 / 4);
}

} // namespace
