/*
 * Starts the game with a chosen device country and stored flags, then plays it through scripted
 * waits, presses and keys. The checks read three places: the name of the scene that came up, the
 * pair of consent flags in the store, and the count of times the game was ended. Because the store
 * outlives a relaunch, each answer is proved twice, once as stored values and once by which scene
 * the next start shows.
 */
#include "ConsentFixture.h"

#include "consent/PopupGDPRLayer.h"
#include "shell/MainMenuScene.h"

namespace {

class GdprTest : public ConsentFixture {
protected:
    void SetUp() override
    {
        ConsentFixture::SetUp();
        // A listed country is the starting point, so a plain launch shows the question; tests that
        // need another country set it again before they relaunch.
        setDevice("en", "de");
    }

    // ("GDPR_CHECK_ON", "GDPR_AGREE") as stored.
    static std::pair<bool, bool> stored()
    {
        // The fallbacks make a missing key read as (true, false), the state of a player who has
        // not been asked, so that result does not tell an untouched store from a rewritten one.
        return {store().getBoolForKey("GDPR_CHECK_ON", true), store().getBoolForKey("GDPR_AGREE", false)};
    }

    void openWithdrawal()
    {
        // The option popup stays open underneath, which is why later steps can press its gdpr
        // button again without reopening it.
        run({"wait 1.1", "press menu/mainmenu_btn_option.png", "press mainmenu/option_btn_gdpr.webp"});
        ASSERT_NE(mainLayer()->getChildByTag(MainMenuScene::kTagGdpr), nullptr);
    }
};

TEST(GdprCountries, FirstTwoLettersOfAListedCountryInAnyCase)
{
    for (const char* code : {"DE", "de", "dE", "deu", "GB", "no", "AT-9", "li"})
        EXPECT_TRUE(GdprManager::isListedCountry(code)) << code;
    // " de" fails because its first two characters are a space and d; nothing is trimmed.
    for (const char* code : {"", "d", "us", "KR", "CH", "null", "TR", " de", "ad"})
        EXPECT_FALSE(GdprManager::isListedCountry(code)) << code;
}

TEST_F(GdprTest, AListedCountryIsAskedOnceAndAnsweredForGood)
{
    launch();
    EXPECT_EQ(sceneName(), "GdprScene");
    EXPECT_EQ(store().getStringForKey("GDPR_COUNTRY"), "de");
    run({"wait 0.2", "press gdpr/gdpr_btn_learnmore.webp"});
    EXPECT_EQ(hostCallsNamed("gdpr_openUrl"), std::vector<std::string>{"https://gdpr.test:8443/GdprServer/aosdesc.html"});
    run({"press gdpr/gdpr_btn_agreetext.webp", "frames 2"});
    EXPECT_EQ(sceneName(), "IntroScene");
    EXPECT_EQ(stored(), std::make_pair(false, true));

    // The relaunch reads the flags just stored, so (false, true) leads straight past the question.
    relaunch();
    EXPECT_EQ(sceneName(), "IntroScene");
    EXPECT_TRUE(GdprManager::getInstance()->m_bGdprAgree);
}

TEST_F(GdprTest, AnyKeyOnTheQuestionLeavesWithoutAnswering)
{
    launch();
    run({"key 42"});
    EXPECT_EQ(m_ended, 1);
    EXPECT_EQ(stored(), std::make_pair(true, false));
    relaunch();
    EXPECT_EQ(sceneName(), "GdprScene");
    run({"key back"});
    // The count runs on across the relaunch: one end per launch gives 2.
    EXPECT_EQ(m_ended, 2);
}

TEST_F(GdprTest, UnlistedOrUnknownCountriesAreNeverAsked)
{
    for (const char* country : {"us", "null", "NULL", "", "kr"}) {
        // The previous round left the check switched off. Without turning it on again, the next
        // country would skip the question because of the flag and not because of the country.
        store().setBoolForKey("GDPR_CHECK_ON", true);
        store().flush();
        setDevice("en", country);
        relaunch();
        EXPECT_EQ(sceneName(), "IntroScene") << country;
        EXPECT_EQ(stored(), std::make_pair(false, false)) << country;
        EXPECT_FALSE(GdprManager::getInstance()->m_bGdprAgree) << country;
        // Switched off for good: a later start in a listed country is not asked either.
        setDevice("en", "fr");
        relaunch();
        EXPECT_EQ(sceneName(), "IntroScene") << country;
    }
}

TEST_F(GdprTest, WithdrawalFromTheOptionsEndsTheGameAndAsksAgain)
{
    store().setBoolForKey("GDPR_CHECK_ON", false);
    store().setBoolForKey("GDPR_AGREE", true);
    store().flush();
    relaunch();
    EXPECT_EQ(sceneName(), "IntroScene");
    openWithdrawal();

    // Keep: the popup goes, nothing changes.
    run({"press gdpr/gdpr_btn_readagree.webp"});
    EXPECT_EQ(mainLayer()->getChildByTag(MainMenuScene::kTagGdpr), nullptr);
    EXPECT_EQ(stored(), std::make_pair(false, true));

    // Disagree, then no: the whole popup goes, nothing changes.
    run({"press mainmenu/option_btn_gdpr.webp", "press gdpr/gdpr_btn_disagree.webp"});
    engine::Node* popup = mainLayer()->getChildByTag(MainMenuScene::kTagGdpr);
    ASSERT_NE(popup, nullptr);
    // The notice takes the place of the first page inside the same popup node.
    EXPECT_EQ(popup->getChildByTag(PopupGDPRLayer::kTagFirst), nullptr);
    EXPECT_NE(popup->getChildByTag(PopupGDPRLayer::kTagNotice), nullptr);
    run({"press gdpr/gdpr_btn_no.webp"});
    EXPECT_EQ(mainLayer()->getChildByTag(MainMenuScene::kTagGdpr), nullptr);
    EXPECT_EQ(stored(), std::make_pair(false, true));

    // Disagree, then yes: withdrawn, the menu's keys are off, and the game ends 0.3 s later.
    run({"press mainmenu/option_btn_gdpr.webp", "press gdpr/gdpr_btn_disagree.webp", "press gdpr/gdpr_btn_yes.webp"});
    EXPECT_EQ(stored(), std::make_pair(true, false));
    EXPECT_FALSE(GdprManager::getInstance()->m_bGdprAgree);
    run({"wait 0.25"});
    EXPECT_EQ(m_ended, 0);
    // Host calls made so far are dropped, so the empty list below speaks for the back key alone.
    clearHost();
    run({"key back"});
    EXPECT_TRUE(hostCodes().empty()); // the main menu no longer answers the back key
    // 0.25 s plus 0.1 s passes the 0.3 s mark.
    run({"wait 0.1"});
    EXPECT_EQ(m_ended, 1);

    relaunch();
    EXPECT_EQ(sceneName(), "GdprScene");
}

TEST_F(GdprTest, TheBackKeyClosesTheWithdrawalPopupFirst)
{
    store().setBoolForKey("GDPR_CHECK_ON", false);
    store().setBoolForKey("GDPR_AGREE", true);
    store().flush();
    relaunch();
    openWithdrawal();
    run({"key back"});
    EXPECT_EQ(mainLayer()->getChildByTag(MainMenuScene::kTagGdpr), nullptr);
    EXPECT_NE(mainLayer()->getChildByTag(MainMenuScene::kTagOption), nullptr);
}

} // namespace
