/*
 * Drives the terms agreement from start to stored result: the cases set a policy reply and stored
 * values, boot the app, tap by screen position, then read the scene name, the settings store and
 * the server's hit count. Three stored keys, AGREE_SAVETIME, POLICY_VER and CDN_CHKDAY, decide
 * whether the screen appears and whether the policy is fetched. The request goes out during start,
 * so routes, device and stored values must be in place before launch() or relaunch().
 * PolicyDocument needs none of this and calls the parser directly.
 */
#include "ConsentFixture.h"

#include "consent/AgreeLayer.h"

namespace {

constexpr const char* kPolicy = "/policy_ver_check/policy.json";

class AgreementTest : public ConsentFixture {
protected:
    // The base SetUp ends by setting the device to en/us, so the Korean setting has to come after
    // it. The interval 5 differs from the 7 the parser gives when chkday is absent, so a stored 5
    // can only have come from this reply.
    void SetUp() override
    {
        ConsentFixture::SetUp();
        setDevice("ko", "kr");
        m_server.setRoute(kPolicy, {200, R"({"version": 20240301, "chkday": 5})"});
    }

    // The flush matters: relaunch() reloads the store from its file, and values held only in
    // memory would be lost. A failed ASSERT here leaves this helper only; the calling test carries
    // on.
    void storeAgreement(const std::string& saveTime, int version, int days)
    {
        store().setStringForKey("AGREE_SAVETIME", saveTime);
        store().setIntegerForKey("POLICY_VER", version);
        store().setIntegerForKey("CDN_CHKDAY", days);
        ASSERT_TRUE(store().flush());
    }

    // Gives null when the current layer is of another type, so a caller checks the result before
    // using it.
    AgreeLayer* agreeLayer() { return dynamic_cast<AgreeLayer*>(mainLayer()); }
    // The board is the visible area itself: its centre lines and the left edge of the check rows.
    void tapService() { run({"tap 100 475"}); }
    void tapPrivacy() { run({"tap 100 385"}); }
    // 240 is the middle of the 480-wide frame. The tap is sent whether or not OK is enabled, which
    // lets tests show that a disabled button does nothing.
    void tapOk() { run({"tap 240 40"}); }
};

// The lists pin down a rule on the first two letters, ignoring case: "Ko_KR" and "kor" pass, while
// "zh_KR" fails despite its region and " ko" fails because of the leading space.
TEST_F(AgreementTest, OnlyKoreanLanguagesAreAsked)
{
    for (const char* code : {"ko", "KO", "kO", "Ko_KR", "kor"})
        EXPECT_TRUE(AgreeManager::isKoreanLanguage(code)) << code;
    for (const char* code : {"", "k", "en", "ok", "zh_KR", " ko"})
        EXPECT_FALSE(AgreeManager::isKoreanLanguage(code)) << code;

    // Another language: nothing is shown, stored or fetched.
    setDevice("en", "kr");
    launch();
    EXPECT_EQ(sceneName(), "IntroScene");
    EXPECT_FALSE(engine::HttpClient::getInstance().hasPending());
    EXPECT_EQ(m_server.hits(kPolicy), 0);
    // The default "absent" tells a key that was never written from one stored as an empty string.
    EXPECT_EQ(store().getStringForKey("AGREE_SAVETIME", "absent"), "absent");
}

TEST_F(AgreementTest, FirstStartShowsTheScreenAndOkStoresTheServersVersion)
{
    launch();
    EXPECT_EQ(sceneName(), "AgreeLayer");
    settleNetwork();
    EXPECT_EQ(m_server.hits(kPolicy), 1);
    // The screen was due: the answer only renews the check time.
    EXPECT_EQ(store().getIntegerForKey("POLICY_VER"), 0);
    // Times are whole seconds since the epoch; the margin of 5 allows for the time the test itself
    // takes.
    EXPECT_NEAR(std::stoll(store().getStringForKey("AGREE_SAVETIME")), now(), 5);

    tapService();
    tapPrivacy();
    tapOk();
    // The fetched version is written only by OK. Until then POLICY_VER stays 0, so leaving the
    // screen without agreeing brings it back.
    EXPECT_EQ(store().getIntegerForKey("POLICY_VER"), 20240301);
    EXPECT_EQ(store().getIntegerForKey("CDN_CHKDAY"), 5);
    run({"frames 2"});
    EXPECT_EQ(sceneName(), "IntroScene"); // no consent question in Korea

    // Agreed: the next start goes straight on, without a fetch.
    relaunch();
    EXPECT_EQ(sceneName(), "IntroScene");
    EXPECT_FALSE(engine::HttpClient::getInstance().hasPending());
}

TEST_F(AgreementTest, OkBeforeTheServerAnswersStoresTheBuiltInValues)
{
    // The answer comes only after OK: it must not overwrite the agreement, only renew the check time.
    m_server.setRoute(kPolicy, {200, R"({"version": 20240301, "chkday": 5})", 400});
    launch();
    tapService();
    tapPrivacy();
    tapOk();
    EXPECT_EQ(store().getIntegerForKey("POLICY_VER"), AgreeManager::kBuiltInPolicyVer);
    EXPECT_EQ(store().getIntegerForKey("CDN_CHKDAY"), AgreeManager::kBuiltInChkDay);
    // OK has just written the current time, so it is replaced with "1"; otherwise the check below
    // would pass even if the late answer renewed nothing.
    store().setStringForKey("AGREE_SAVETIME", "1");
    settleNetwork();
    EXPECT_EQ(m_server.hits(kPolicy), 1);
    EXPECT_EQ(store().getIntegerForKey("POLICY_VER"), AgreeManager::kBuiltInPolicyVer);
    EXPECT_EQ(store().getIntegerForKey("CDN_CHKDAY"), AgreeManager::kBuiltInChkDay);
    EXPECT_NEAR(std::stoll(store().getStringForKey("AGREE_SAVETIME")), now(), 5);
}

TEST_F(AgreementTest, NoServerStillLetsThePlayerAgree)
{
    // Three ways to fail: an error status, text that is not JSON, and valid JSON that is not an
    // object.
    for (const auto& reply : {servicestest::LoopbackServer::Reply{404, "gone"},
                              servicestest::LoopbackServer::Reply{200, "{not json"},
                              servicestest::LoopbackServer::Reply{200, "[1, 2]"}}) {
        m_server.setRoute(kPolicy, reply);
        // The previous round ended with an agreement, which would skip the screen, so it is wiped
        // and flushed before the restart.
        store().setStringForKey("AGREE_SAVETIME", "");
        store().setIntegerForKey("POLICY_VER", 0);
        store().flush();
        relaunch();
        EXPECT_EQ(sceneName(), "AgreeLayer") << reply.body;
        settleNetwork();
        // A failed answer must not count as a check: the save time stays empty until the player
        // presses OK.
        EXPECT_EQ(store().getStringForKey("AGREE_SAVETIME"), "") << reply.body;
        tapService();
        tapPrivacy();
        tapOk();
        EXPECT_EQ(store().getIntegerForKey("POLICY_VER"), AgreeManager::kBuiltInPolicyVer) << reply.body;
        EXPECT_NE(store().getStringForKey("AGREE_SAVETIME"), "") << reply.body;
    }
}

TEST_F(AgreementTest, StoredAgreementDecidesScreenAndFetch)
{
    constexpr long long kDay = 86400;
    struct Case {
        std::string saveTime;
        int version, days;
        bool screen, fetch;
    };
    // In the first four rows one value is unusable (time "0" or empty, version 0, interval 0), and
    // that alone brings both screen and fetch. The others hold a full agreement, so only age
    // counts: with 7 days, or 604800 seconds, an age of 601200 is too young, while 604800 already
    // fetches.
    const Case cases[] = {
        {"0", 20240301, 7, true, true},
        {"", 20240301, 7, true, true},
        {std::to_string(now() - 10), 0, 7, true, true},
        {std::to_string(now() - 10), 20240301, 0, true, true},
        {std::to_string(now() - (7 * kDay - 3600)), 20240301, 7, false, false}, // 6 days 23 hours
        {std::to_string(now() - 7 * kDay), 20240301, 7, false, true},
        {std::to_string(now() - 40 * kDay), 20240301, 7, false, true},
        // A clock set back since the check: no time has passed that it can measure, so the check is due.
        {std::to_string(now() + 3600), 20240301, 7, false, true},
        {std::to_string(now() + 400 * kDay), 20240301, 7, false, true},
    };
    for (const Case& c : cases) {
        storeAgreement(c.saveTime, c.version, c.days);
        // The server's count runs on through the whole loop, so each row is judged by the
        // difference.
        const int before = m_server.hits(kPolicy);
        relaunch();
        EXPECT_EQ(sceneName(), c.screen ? "AgreeLayer" : "IntroScene") << c.saveTime << " " << c.version;
        settleNetwork();
        EXPECT_EQ(m_server.hits(kPolicy) - before, c.fetch ? 1 : 0) << c.saveTime << " " << c.version;
    }
}

TEST_F(AgreementTest, PeriodicCheckClearsAChangedVersionAndTakesANewInterval)
{
    // Eight days, which is past both the 7 and the 5 day interval stored below, so both restarts
    // fetch.
    const std::string weekAgo = std::to_string(now() - 8 * 86400);
    // Same version, new interval: the interval is taken, the agreement stands.
    storeAgreement(weekAgo, 20240301, 7);
    relaunch();
    settleNetwork();
    EXPECT_EQ(store().getIntegerForKey("POLICY_VER"), 20240301);
    EXPECT_EQ(store().getIntegerForKey("CDN_CHKDAY"), 5);
    EXPECT_NEAR(std::stoll(store().getStringForKey("AGREE_SAVETIME")), now(), 5);

    // A new version: play goes on now, the screen comes back at the next start.
    storeAgreement(weekAgo, 20220101, 5);
    relaunch();
    EXPECT_EQ(sceneName(), "IntroScene");
    settleNetwork();
    // The stored 20220101 differs from the server's 20240301, so the version is set to 0, the same
    // value that makes the screen due in the table above.
    EXPECT_EQ(store().getIntegerForKey("POLICY_VER"), 0);
    run({"wait 1.1"});
    EXPECT_EQ(sceneName(), "MainMenuScene");
    relaunch();
    EXPECT_EQ(sceneName(), "AgreeLayer");
}

TEST_F(AgreementTest, OkIsEnabledExactlyWhenBothAreTicked)
{
    // With no policy from the server, the final OK has to store the built-in version.
    m_server.setRoute(kPolicy, {404, ""});
    launch();
    AgreeLayer* layer = agreeLayer();
    ASSERT_NE(layer, nullptr);
    // Counts tick marks in the state dump by walking the node tree. Only a node's own visible flag
    // is looked at, not its parents'. The std::function is there because the lambda calls itself.
    auto marks = [] {
        int shown = 0;
        std::function<void(const Json::Value&)> walk = [&](const Json::Value& node) {
            if (node.get("image", "").asString() == "agree/Check.png" && node["visible"].asBool())
                ++shown;
            for (const auto& child : node["children"])
                walk(child);
        };
        walk(app::StateDump::build()["nodes"]);
        return shown;
    };
    EXPECT_FALSE(layer->okItem()->isEnabled());
    tapOk();
    EXPECT_EQ(sceneName(), "AgreeLayer");
    tapService();
    EXPECT_FALSE(layer->okItem()->isEnabled());
    EXPECT_EQ(marks(), 1);
    tapPrivacy();
    EXPECT_TRUE(layer->okItem()->isEnabled());
    EXPECT_EQ(marks(), 2);
    tapService();
    EXPECT_FALSE(layer->okItem()->isEnabled());
    EXPECT_FALSE(layer->m_bServiceCheck);
    EXPECT_EQ(marks(), 1);
    // One box is unticked again, so this tap must store nothing; ticking it once more makes the
    // same tap work.
    tapOk();
    EXPECT_EQ(store().getIntegerForKey("POLICY_VER"), 0);
    tapService();
    tapOk();
    EXPECT_EQ(store().getIntegerForKey("POLICY_VER"), AgreeManager::kBuiltInPolicyVer);
}

TEST_F(AgreementTest, LinksOpenThePagesAndTheBackKeyEnds)
{
    setDevice("ko", "kr");
    host::RecordingHost::shared().setPackage("com.velmora.Tarnwell&x=1");
    launch();
    // Both links share one picture, so the trailing number picks which of them is pressed.
    run({"press agree/LinkButton.png 1", "press agree/LinkButton.png 2"});
    const auto pages = hostCallsNamed("agm_openUrl");
    ASSERT_EQ(pages.size(), 2u);
    // The package is escaped: it cannot add to the query.
    EXPECT_EQ(pages[0], "https://policy.test/personal?game=com.velmora.Tarnwell%26x%3D1&lang=ko&os=aos");
    EXPECT_EQ(pages[1], "https://policy.test/terms?game=com.velmora.Tarnwell%26x%3D1&lang=ko&os=aos");
    // ConsentFixture::TearDown resets language and country but not the package, so the test
    // restores the name itself.
    host::RecordingHost::shared().setPackage("com.velmora.Tarnwell");
    run({"key 5"});
    EXPECT_EQ(m_ended, 0);
    run({"key back"});
    EXPECT_EQ(m_ended, 1);
    run({"key back"});
    EXPECT_EQ(m_ended, 1); // the listener is gone
}

TEST_F(AgreementTest, AgreementLeadsToTheGdprQuestionWhenItIsDue)
{
    // Language decides the agreement and country the GDPR question, so Korean with DE gets both,
    // the agreement first.
    setDevice("ko", "DE");
    launch();
    EXPECT_EQ(sceneName(), "AgreeLayer");
    tapService();
    tapPrivacy();
    tapOk();
    run({"frames 2"});
    EXPECT_EQ(sceneName(), "GdprScene");
}

TEST(PolicyDocument, ReadsItsTwoNumbersAndNothingElse)
{
    struct Case {
        const char* text;
        bool parsed;
        int version, chkday;
    };
    // A missing field, a wrong type or a number too big for an int falls back to version 0 and
    // interval 7, and the document still counts as parsed. Broken JSON or a top level that is not
    // an object gives no document.
    const Case cases[] = {
        {R"({"version": 3, "chkday": 2})", true, 3, 2},
        {R"({})", true, 0, 7},
        {R"({"version": "3", "chkday": 2.5})", true, 0, 7},
        {R"({"version": 99999999999})", true, 0, 7},
        {"[3]", false, 0, 0},
        {"3", false, 0, 0},
        {"", false, 0, 0},
        {"{\"version\": 3", false, 0, 0},
    };
    // Nesting past any real document is refused, not thrown.
    const std::string deep = "{\"version\": " + std::string(5000, '[') + std::string(5000, ']') + "}";
    // Here the brackets are balanced, so depth is the only reason to refuse; the next input is
    // deep and also never closed.
    EXPECT_FALSE(AgreeManager::parsePolicyDocument(deep));
    EXPECT_FALSE(AgreeManager::parsePolicyDocument(std::string(100000, '{')));
    for (const Case& c : cases) {
        auto document = AgreeManager::parsePolicyDocument(c.text);
        ASSERT_EQ(document.has_value(), c.parsed) << c.text;
        if (document) {
            EXPECT_EQ(document->version, c.version) << c.text;
            EXPECT_EQ(document->chkday, c.chkday) << c.text;
        }
    }
}

} // namespace
