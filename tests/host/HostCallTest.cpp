/*
 * Checks what the bridge passes out to the host: which method is called, with which arguments, and
 * when a request is held back. The tests call the bridge or the control object and compare the
 * recorder's list, which keeps the calls in order with their arguments. Sign-in, the first cloud
 * pull, the attached table's level and the length of a string each decide whether a call goes out
 * or what it carries.
 */
#include "BridgeFixture.h"

#include "host/HostString.h"

namespace {

TEST_F(BridgeTest, OutgoingCallsReachTheHostInOrder)
{
    hNetworkMessage* b = bridge();
    b->JniMessage(40, 0);
    b->JniMessage(81, 1);
    b->JniMessage(78, 3, 9);
    b->JniGooglePlayMsg(54, 4);
    b->setToastMsg("toast");
    b->analytics_ScreenName("MAINMENU");
    b->analytics_Event("RESULT", "VIEW", "RESULT_VIEW");
    b->moregameCall("com.example.game");
    b->checkGoogleLogin();
    // Nine calls go in and eight entries come out: checkGoogleLogin leaves none. An argument that
    // was not given is recorded as 0.
    const std::vector<Call> expected = {
        {"doJniMessage", {40, 0, 0}},
        {"doJniMessage", {81, 1, 0}},
        {"doJniMessage", {78, 3, 9}},
        {"doJniMessageInt", {54, 4, 0}},
        {"doMsgToast", {std::string("toast")}},
        {"doAnalytics_ScreenName", {std::string("MAINMENU")}},
        {"doAnalytics_Event", {std::string("RESULT"), std::string("VIEW"), std::string("RESULT_VIEW")}},
        {"doGameCall", {std::string("com.example.game")}},
    };
    EXPECT_EQ(recorder().calls(), expected);
}

// The capacity counts the closing zero, so at most capacity - 1 bytes of text remain. With 128,
// 126 letters and a two-byte character make 128 bytes, one too many, and the whole character goes,
// leaving 126. 125 letters and a four-byte character likewise fall back to 125.
TEST_F(BridgeTest, StringsAreCutOnACharacterBoundaryWithinTheHostsBuffers)
{
    struct Case {
        std::string text;
        size_t capacity;
        std::string expected;
    };
    const std::string a126(126, 'a');
    const std::vector<Case> cases = {
        {"short", 128, "short"},
        {std::string(127, 'a'), 128, std::string(127, 'a')}, // just fits with the zero
        {std::string(128, 'a'), 128, std::string(127, 'a')},
        {a126 + "\xC3\xA9", 128, a126},                       // two-byte character across the limit
        {a126 + "b\xE2\x82\xAC", 128, a126 + "b"},            // three-byte character after the limit
        {std::string(125, 'a') + "\xF0\x9F\x82\xA1", 128, std::string(125, 'a')},
        {std::string(300, 'n'), 256, std::string(255, 'n')},
        {"", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size());
        EXPECT_EQ(host::fitHostString(c.text, c.capacity), c.expected);
    }

    // The bridge applies the same limit by itself: the toast loses its split character and the
    // 200-byte category is cut to 127, while the short arguments pass unchanged.
    bridge()->setToastMsg(a126 + "\xC3\xA9");
    bridge()->analytics_Event(std::string(200, 'c'), "SELECT", "x");
    ASSERT_EQ(recorder().calls().size(), 2u);
    EXPECT_EQ(recorder().calls()[0], (Call{"doMsgToast", {a126}}));
    EXPECT_EQ(recorder().calls()[1],
              (Call{"doAnalytics_Event", {std::string(127, 'c'), std::string("SELECT"), std::string("x")}}));
}

TEST_F(BridgeTest, CloudRequestsNeedASignInAndAPathThatFits)
{
    const std::string result = path("GameResultSave.txt");
    bridge()->savedGame_SaveInfo(eSavedGameKind_Result, "Tarnwell_Result", result);
    bridge()->savedGame_LoadInfo(eSavedGameKind_Result, "Tarnwell_Result", result);
    EXPECT_TRUE(recorder().calls().empty()); // signed out: nothing, and nothing kept for later

    // Set directly, because signing in by the letter g would also request the cloud pull and add
    // its calls to the list.
    bridge()->m_bSignIn = true;
    recorder().clearCalls();
    bridge()->savedGame_SaveInfo(eSavedGameKind_Result, "Tarnwell_Result", result);
    // A cut path would name another file: such a request is dropped whole.
    bridge()->savedGame_SaveInfo(eSavedGameKind_Etc, "Tarnwell_Etc", "/" + std::string(300, 'd') + "/etcGameData.txt");
    // Only the first request is left. The other path has 317 bytes, and nothing of it reaches the
    // host, not even a shortened form.
    EXPECT_EQ(recorder().calls(),
              (std::vector<Call>{{"doSaveGame_SaveInfo", {0, std::string("Tarnwell_Result"), result}}}));
}

TEST_F(BridgeTest, PushSendsTheFileUnderItsOwnNameOnlyAfterTheFirstPull)
{
    hGameControl* control = hGameControl::shareInstance();
    bridge()->m_bSignIn = true;
    // While this flag is false the first pull is still unanswered, and a push sends nothing even
    // when signed in.
    control->m_bSavedGame = false;
    bridge()->pushSavedGame(eSavedGameKind_Result);
    EXPECT_TRUE(recorder().calls().empty());

    control->m_bSavedGame = true;
    bridge()->pushSavedGame(eSavedGameKind_Result);
    bridge()->pushSavedGame(eSavedGameKind_Etc);
    bridge()->m_bSignIn = false;
    bridge()->pushSavedGame(eSavedGameKind_Etc);
    // Three pushes follow the flag but only two are sent, since the last comes after the sign-out.
    // The kind selects both the cloud name and the local file: 0 for the result, 1 for the other
    // record.
    EXPECT_EQ(recorder().calls(),
              (std::vector<Call>{
                  {"doSaveGame_SaveInfo", {0, std::string("Tarnwell_Result"), path("GameResultSave.txt")}},
                  {"doSaveGame_SaveInfo", {1, std::string("Tarnwell_Etc"), path("etcGameData.txt")}},
              }));
}

// Takes the achievement number from the second argument, after checking that each call is message
// 78. The third argument is not compared.
std::vector<int> achievementsSent(const std::vector<Call>& calls)
{
    std::vector<int> out;
    for (const auto& call : calls) {
        EXPECT_EQ(call.method, "doJniMessage");
        EXPECT_EQ(std::get<int>(call.arguments.at(0)), 78);
        out.push_back(std::get<int>(call.arguments.at(1)));
    }
    return out;
}

TEST_F(BridgeTest, AchievementThresholds)
{
    // For types 0 and 1 each threshold reached is sent again, not just the highest: 650 sends 0,
    // 1, 2 and 3. For type 2 a lower value is better and the level picks the pair: at level 1, 120
    // still earns 7 and 10, 121 earns only 7, and 301 earns nothing. The limits are inclusive, as
    // 1800 at level 2 shows against 1801.
    struct Case {
        int type;
        int value;
        int level;
        std::vector<int> sent;
    };
    const std::vector<Case> cases = {
        {0, 2, 0, {}},
        {0, 3, 0, {0}},
        {0, 29, 0, {0}},
        {0, 300, 0, {0, 1, 2}},
        {0, 650, 0, {0, 1, 2, 3}},
        {0, 1200, 0, {0, 1, 2, 3, 4}},
        {1, 9, 0, {}},
        {1, 10, 0, {5}},
        {1, 100, 0, {5, 6}},
        {2, 100, 1, {7, 10}},
        {2, 120, 1, {7, 10}},
        {2, 121, 1, {7}},
        {2, 301, 1, {}},
        {2, 1200, 2, {8, 11}},
        {2, 1800, 2, {8}},
        {2, 1801, 2, {}},
        {2, 3500, 3, {9}},
        {2, 3000, 3, {9, 12}},
        {2, 4801, 3, {}},
        {2, 10, 0, {}},  // no level
        {2, 10, 4, {}},
        {3, 5000, 0, {}}, // no such family
        {-1, 5000, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " value " << c.value << " level " << c.level);
        // The recorder gathers calls across the loop, so each case has to start from an empty
        // list.
        recorder().clearCalls();
        bridge()->setAchievementRecode(static_cast<_AchieveType>(c.type), c.value, c.level);
        EXPECT_EQ(achievementsSent(recorder().calls()), c.sent);
    }
}

TEST_F(BridgeTest, ClassicTimeAchievementsUseTheTablesLevel)
{
    FakeTable table;
    table.level = 3;
    hGameControl::shareInstance()->setGameTable(&table);
    // No level is passed here, so it is taken from the table. At level 3, 3500 earns 9 but is too
    // slow for 12.
    bridge()->setAchievementRecode(eAchieveType_ClassicTime, 3500);
    EXPECT_EQ(achievementsSent(recorder().calls()), std::vector<int>{9});

    hGameControl::shareInstance()->setGameTable(nullptr);
    recorder().clearCalls();
    // Without a table there is no level to judge by, so even a value as low as 10 sends nothing.
    bridge()->setAchievementRecode(eAchieveType_ClassicTime, 10);
    EXPECT_TRUE(recorder().calls().empty());
}

TEST_F(BridgeTest, AStoredStageResultReportsTheStarTotal)
{
    // Created first, so that its start-up call is already cleared when the results are saved.
    bridge();
    hGameControl* control = hGameControl::shareInstance();
    control->saveStageResult(0, 3, 50);
    control->saveStageResult(1, 2, 80);
    // The total is sent, not the stage's own stars: 3 after the first save, then 3 + 2 = 5.
    // Achievement 0 goes out both times, because a threshold already passed is reported again.
    EXPECT_EQ(recorder().calls(), (std::vector<Call>{
                                      {"doJniMessage", {78, 0, 0}},
                                      {"doJniMessageInt", {76, 3, 0}},
                                      {"doJniMessage", {78, 0, 0}},
                                      {"doJniMessageInt", {76, 5, 0}},
                                  }));
}

TEST_F(BridgeTest, LeaderboardScoresGoToTheirCodes)
{
    // Seven types are tried and five are sent: 0..4 map to codes 73..77, so type 2 sends 75 with
    // 102. The types -1 and 5 on either side are dropped.
    for (int type = -1; type <= 5; ++type)
        bridge()->setLeaderBoardRecode(static_cast<_achievementType>(type), 100 + type);
    EXPECT_EQ(recorder().calls(), (std::vector<Call>{
                                      {"doJniMessageInt", {73, 100, 0}},
                                      {"doJniMessageInt", {74, 101, 0}},
                                      {"doJniMessageInt", {75, 102, 0}},
                                      {"doJniMessageInt", {76, 103, 0}},
                                      {"doJniMessageInt", {77, 104, 0}},
                                  }));
}

TEST_F(BridgeTest, LookupsAnswerFromTheRecordingHostsSettings)
{
    auto& host = host::Host::current();
    EXPECT_EQ(&host, &recorder());
    recorder().setLanguage("ko");
    recorder().setCountry("de");
    recorder().setPackage("pkg.name");
    EXPECT_EQ(host.agm_getLanguage(), "ko");
    EXPECT_EQ(host.gdpr_getLanguage(), "ko");
    EXPECT_EQ(host.gdpr_getCountry(), "de");
    EXPECT_EQ(host.agm_getPackage(), "pkg.name");
    // The recorder is shared by the whole program and TearDown clears only its calls, so the
    // settings are put back by hand.
    recorder().setLanguage("en");
    recorder().setCountry("us");
    recorder().setPackage("com.velmora.Tarnwell");
}

} // namespace
