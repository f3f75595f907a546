// Every message in every language fits the popup that shows it.
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/MenuItemSprite.h"
#include "engine/Scale9Sprite.h"
#include "host/hNetworkMessage.h"
#include "records/hGameControl.h"
#include "shell/GameExitLayer.h"
#include "widgets/NoticeLayer.h"
#include "widgets/ReviewLayer.h"
#include "widgets/WarningLayer.h"

#include "tests/support/SceneWorldTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Languages are walked by index, 0 to 15. A language added after the last one is not measured
// until this count grows with it.
constexpr int kLanguages = 16;
constexpr float kMargin = 8; // the frame's own border

// One row per popup: the name shown when a check fails, the word its label must carry, the largest
// font size the label may use, and a factory. It is a factory rather than a finished popup because
// the text has to be laid out again after each change of language.
struct Caller {
    const char* name;
    _nationWord word;
    float size;
    std::function<engine::RefPtr<engine::Node>()> make;
};

std::vector<Caller> callers()
{
    // The outer lambda returns another one that runs much later, so type and word are captured by
    // value; references would dangle by then.
    auto notice = [](int type, _nationWord word) {
        return [=] { return engine::RefPtr<engine::Node>(NoticeLayer::createWithNotice(type, word)); };
    };
    auto warning = [](int message) {
        return [=] { return engine::RefPtr<engine::Node>(WarningLayer::createWithWarningMsg(message)); };
    };
    return {
        {"exit dialog", eNationWord_exit, 34, [] { return engine::RefPtr<engine::Node>(GameExitLayer::create()); }},
        {"review request", eNationWord_review, 30, [] { return engine::RefPtr<engine::Node>(ReviewLayer::create()); }},
        {"opponent gone", eNationWord_enemyExit, 23, notice(NoticeLayer::eNotice_Ok, eNationWord_enemyExit)},
        {"invitation", eNationWord_multiInvited, 23, notice(NoticeLayer::eNotice_OkClose, eNationWord_multiInvited)},
        {"continue notice", eNationWord_continueGame, 23, notice(NoticeLayer::eNotice_YesNo, eNationWord_continueGame)},
        {"forfeit", eNationWord_giveupNowGame, 23, notice(NoticeLayer::eNotice_YesNo, eNationWord_giveupNowGame)},
        {"forfeit to menu", eNationWord_giveupNowGame2, 23, notice(NoticeLayer::eNotice_YesNo, eNationWord_giveupNowGame2)},
        {"forfeit and restart", eNationWord_giveupRetry, 23, notice(NoticeLayer::eNotice_YesNo, eNationWord_giveupRetry)},
        {"forfeit for new game", eNationWord_giveupNewGame, 23, notice(NoticeLayer::eNotice_YesNo, eNationWord_giveupNewGame)},
        {"no hints strip", eNationWord_notHint, 21, warning(eWarningMsg_NotHint)},
        {"refused move strip", eNationWord_dontMove, 23, warning(eWarningMsg_DontMove)},
        {"refused deal strip", eNationWord_spaceDeckNotMove, 18, warning(eWarningMsg_SpaceDeck)},
    };
}

// Walks depth first, a node before its children, and tests the starting node too. The first entry
// is therefore the outermost or earliest match, which the frame lookup below relies on. The
// pointers own nothing and last as long as the tree does.
template <typename T>
std::vector<T*> descendants(engine::Node* node)
{
    std::vector<T*> found;
    // A std::function, since the lambda has to call itself by name.
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
        if (auto* t = dynamic_cast<T*>(n))
            found.push_back(t);
        for (auto& child : n->getChildren())
            walk(child.get());
    };
    walk(node);
    return found;
}

// Fitting a text may turn spaces into line breaks, so both are dropped before comparing: "New
// game" and "New\ngame" both become "Newgame". A lost or changed letter still shows.
std::string withoutSpaces(std::string text)
{
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n'; }), text.end());
    return text;
}

using PopupTexts = SceneWorldTest;

} // namespace

TEST_F(PopupTexts, EveryWordInEveryLanguageFitsItsFrameClearOfTheButtons)
{
    for (const Caller& caller : callers()) {
        for (int language = 0; language < kLanguages; ++language) {
            // Has to come before make(), so that the popup is built in this language.
            hNetworkMessage::SharedInstance()->setLanguageIdx(language); // what the host reports
            SCOPED_TRACE(std::string(caller.name) + ", language " + std::to_string(language));
            engine::RefPtr<engine::Node> popup = caller.make();
            ASSERT_TRUE(popup);
            auto labels = descendants<engine::Label>(popup.get());
            // The checks below measure a single label; a second text in a popup would go
            // unmeasured, so it stops the test here.
            ASSERT_EQ(labels.size(), 1u);
            engine::Label* label = labels[0];
            EXPECT_EQ(withoutSpaces(label->getString()), withoutSpaces(hGameControl::getNationWord(caller.word)));
            // Longer translations may shrink the font but never enlarge it. Language 0 must keep
            // the full size, as checked next.
            EXPECT_LE(label->getSystemFontSize(), caller.size);
            if (language == 0) {
                EXPECT_EQ(label->getSystemFontSize(), caller.size); // the English the frames were made for
            }

            // The frame: the popup picture, or the warning's band.
            auto frames = descendants<engine::Scale9Sprite>(popup.get());
            auto bands = descendants<engine::LayerColor>(popup.get());
            // With neither a picture nor a band, at(0) throws instead of reading past the end of
            // an empty list.
            engine::Rect frame = !frames.empty() ? frames[0]->getWorldBoundingBox() : bands.at(0)->getWorldBoundingBox();
            // A picture loses the margin on each side: one of 400 by 200 leaves 384 by 184 for the
            // text. A band has no border and counts whole.
            if (!frames.empty())
                frame = engine::Rect(frame.minX() + kMargin, frame.minY() + kMargin, frame.size.width - 2 * kMargin,
                                     frame.size.height - 2 * kMargin);
            const engine::Rect text = label->getWorldBoundingBox();
            EXPECT_GE(text.minX(), frame.minX()) << label->getString();
            EXPECT_LE(text.maxX(), frame.maxX()) << label->getString();
            EXPECT_GE(text.minY(), frame.minY()) << label->getString();
            EXPECT_LE(text.maxY(), frame.maxY()) << label->getString();
            for (auto* item : descendants<engine::MenuItemSprite>(popup.get())) {
                const engine::Rect box = item->getWorldBoundingBox();
                // The veil is a menu item as wide as the screen and lies across the text, so it
                // would fail the overlap check meant for real buttons.
                if (box.size.width >= 480) // the veil
                    continue;
                EXPECT_FALSE(box.intersectsRect(text)) << label->getString();
            }
        }
    }
    // Looked at once after the loops, because the log gathers the lines of all popups and
    // languages.
    for (const auto& line : m_log)
        EXPECT_EQ(line.find("does not fit"), std::string::npos) << line;
}
