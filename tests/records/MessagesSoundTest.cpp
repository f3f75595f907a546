/*
 * Checks the message lookup, the sound object and the JSON dump of the game control against exact
 * expected values. The fixture leaves no control or sound object behind, so the first call in a
 * test builds a new one, and files it should load must be in place by then. Music is judged by the
 * calls that reached the recording backend, effects by the player's own list.
 */
#include "RecordsFixture.h"

#include "records/ControlDump.h"

#include <set>

using MessagesSound = RecordsFixture;

namespace {
// The ids that have a text. The gaps between 0 and 20 (1, 4, 5, 6, 8, 10, 12) are expected to give
// null in NationWordLookup, so an id that gains a text moves from that list to this one.
const int kWords[] = { 0, 2, 3, 7, 9, 11, 13, 14, 15, 16, 17, 18, 19, 20 };
}

TEST_F(MessagesSound, NationWordLookup)
{
    EXPECT_STREQ(hGameControl::getNationWord(eNationWord_exit), "Would you like to\nquit the game?"); // no host yet
    EXPECT_STREQ(hGameControl::getNationWord(eNationWord_notHint), "Not any more hints ");
    // Compares addresses, not characters: both ids must give the very same string.
    EXPECT_EQ(hGameControl::getNationWord(eNationWord_giveupNowGame), hGameControl::getNationWord(eNationWord_giveupNowGame2));
    for (int word : { 1, 4, 5, 6, 8, 10, 12, 21, 99, -1 })
        EXPECT_EQ(hGameControl::getNationWord(static_cast<_nationWord>(word)), nullptr) << word;

    int language = 1;
    // The lambda refers to the local, so each assignment below shows at the next lookup without
    // registering again.
    hGameControl::setLanguageSource([&] { return language; });
    EXPECT_STREQ(hGameControl::getNationWord(eNationWord_enemyExit), "상대편 접속이 끊겼습니다.\n메인메뉴로 이동합니다.");
    EXPECT_STREQ(hGameControl::getNationWord(eNationWord_giveupNewGame), "게임을 포기하고\n새로 시작 하시겠습니까?");
    language = 2;
    EXPECT_STREQ(hGameControl::getNationWord(eNationWord_exit), "ゲームを終了しますか。");
    language = 9;
    EXPECT_STREQ(hGameControl::getNationWord(eNationWord_dontMove), "无法移动。");
    // A language out of range falls back to the English text, not to null.
    for (int outside : { 16, -1, 1000 }) {
        language = outside;
        EXPECT_STREQ(hGameControl::getNationWord(eNationWord_dontMove), "That can not be moved.") << outside;
    }
}

// Every word has a real text in every language: none left empty or pasted from English.
TEST_F(MessagesSound, EveryLanguageHasItsOwnText)
{
    for (int word : kWords) {
        const char* english = hGameControl::getNationWord(static_cast<_nationWord>(word), 0);
        ASSERT_NE(english, nullptr) << word;
        std::set<std::string> texts;
        for (int language = 0; language < kNationLanguageCount; ++language) {
            const char* text = hGameControl::getNationWord(static_cast<_nationWord>(word), language);
            // Must stop here on null, because building a std::string from it below is undefined.
            ASSERT_NE(text, nullptr) << word << "/" << language;
            EXPECT_GT(std::string(text).size(), 3u) << word << "/" << language;
            // The set merges equal texts, so its size is the number of languages that differ.
            texts.insert(text);
        }
        // Traditional and Simplified Chinese may agree on a short text; nothing else should.
        EXPECT_GE(texts.size(), 15u) << word;
    }
}

TEST_F(MessagesSound, SoundSwitch)
{
    // Creates the object, which is why its two preloads are already recorded below.
    hSound* sound = hSound::sharedInstand();
    auto& audio = engine::AudioPlayer::getInstance();
    using Call = engine::RecordingAudioBackend::Call;
    const std::string dir = fixturePath("");
    EXPECT_EQ(m_audio->calls(), (std::vector<Call>{ { "preloadMusic", dir + "sound/01.ogg" }, { "preloadMusic", dir + "sound/02.ogg" } }));

    sound->Sound_Effect("sound/03.ogg"); // on from the start, before any settings are read
    EXPECT_EQ(audio.effectsPlayed(), (std::vector<std::string>{ "sound/03.ogg" }));

    m_audio->clear();
    sound->Sound_StartBg("sound/01.ogg");
    sound->Sound_StartBg("sound/01.ogg"); // restarts from the beginning
    EXPECT_EQ(m_audio->calls(), (std::vector<Call>{ { "stopMusic", "" }, { "playMusic", dir + "sound/01.ogg", true },
                                    { "stopMusic", "" }, { "playMusic", dir + "sound/01.ogg", true } }));
    EXPECT_TRUE(logged("Sound_StartBg1 = sound/01.ogg"));

    sound->m_bSoundOn = false;
    m_audio->clear();
    sound->Sound_StartBg("sound/02.ogg"); // off: nothing starts, nothing stops
    sound->Sound_Effect("sound/03.ogg");
    EXPECT_TRUE(m_audio->calls().empty());
    // The player reports the name as it was passed in, while the backend received the full path.
    EXPECT_EQ(audio.currentMusic(), "sound/01.ogg");
    sound->Sound_StopBg(); // stops whatever the flag
    EXPECT_EQ(m_audio->calls(), (std::vector<Call>{ { "stopMusic", "" } }));
    EXPECT_EQ(audio.currentMusic(), "");
}

TEST_F(MessagesSound, ControlDumpKeys)
{
    // Installed before the first control() call, whose init reads them.
    install("results_three.plist", hGameControl::kResultFile);
    install("now_classic_full.plist", hGameControl::kNowClassicFile);
    install("etc_older_build.plist", hGameControl::kEtcFile);
    control().m_tNowPlayGameKind = eGameKind_StageSelect;
    control().m_nNowStage = 2;
    Json::Value dump = records::controlDump();
    Json::Value expected;
    // The first numbers of the stageResults pairs add up to totalStar: 3 + 1 + 2 = 6. nowStage is
    // the value set above, not one from a file.
    Json::Reader().parse(R"({ "bestScore": [612, 0, 0], "bestTime": [0, 431, 0], "bestMove": [0, 0, 150],
        "multiWin": 4, "multiPoint": 9, "review": 3, "sound": false, "homeCellPos": 1, "emptyDeal": false,
        "nowStage": 2, "stageCount": 3, "totalStar": 6, "stageResults": [[3, 120], [1, 290], [2, 200]],
        "savedGame": false, "agree": false, "hasSavedClassic": true })",
        expected);
    EXPECT_EQ(dump, expected) << dump.toStyledString();
    EXPECT_EQ(records::controlGameKind(), 2);
}
