#pragma once
// The process-wide bridge to the host: outgoing requests, and what the host reports back (language,
// version, sign-in, match ready, players) with the message queue the multiplayer table drains.
#include "engine/Node.h"
#include "host/HostCode.h"
#include "host/MessageStack.h"
#include "host/MultiPlayerInfo.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class MatchTable;

// Which family of achievements a value is tested against.
enum _AchieveType : int {
    eAchieveType_TotalStar = 0,
    eAchieveType_MultiWin = 1,
    eAchieveType_ClassicTime = 2, // with the table's level
};

// Which leaderboard a score goes to.
enum _achievementType : int {
    eAchievementType_ClassicTimeLv1 = 0,
    eAchievementType_ClassicTimeLv2 = 1,
    eAchievementType_ClassicTimeLv3 = 2,
    eAchievementType_TotalStar = 3,
    eAchievementType_MultiPoint = 4,
};

// Which record file a cloud request concerns.
enum _savedGameKind : int {
    eSavedGameKind_Result = 0, // "GameResultSave.txt" as "Tarnwell_Result"
    eSavedGameKind_Etc = 1,    // "etcGameData.txt" as "Tarnwell_Etc"
};

class hNetworkMessage : public engine::Node {
public:
    static constexpr const char* kResultSnapshot = "Tarnwell_Result";
    static constexpr const char* kEtcSnapshot = "Tarnwell_Etc";
    static constexpr int kInvitePopupTag = 959;
    static constexpr int kInvitePopupZOrder = 1000;
    static constexpr size_t kMessageQueueCapacity = 1024;

    // Created on first use: start values, the two players, and the record file paths told to the host.
    static hNetworkMessage* SharedInstance();
    // Null until the first SharedInstance().
    static hNetworkMessage* existingInstance();
    // Process end, and tests that start over.
    static void destroyInstance();

    const char* typeName() const override { return "hNetworkMessage"; }

    // Numbered messages ("doJniMessage") and score reports ("doJniMessageInt").
    void JniMessage(int code, int value);
    void JniMessage(int code, int value, int value2);
    void JniGooglePlayMsg(int code, int value);
    void JniGooglePlayMsg(int code, int value, int value2);

    void savedGame_StageResult(const std::string& resultPath, const std::string& etcPath);
    // Cloud requests; nothing is sent while not signed in.
    void savedGame_SaveInfo(_savedGameKind kind, const std::string& name, const std::string& path);
    void savedGame_LoadInfo(_savedGameKind kind, const std::string& name, const std::string& path);
    // The push of one record file under its own snapshot name (signed in and pulled once, else nothing).
    void pushSavedGame(_savedGameKind kind);

    void setToastMsg(const std::string& text);
    void analytics_ScreenName(const std::string& name);
    void analytics_Event(const std::string& category, const std::string& action, const std::string& label);
    void moregameCall(const std::string& target);

    // Every achievement of the family the value meets, in threshold order; type 2 uses the table's level.
    void setAchievementRecode(_AchieveType type, int value);
    void setAchievementRecode(_AchieveType type, int value, int level);
    void setLeaderBoardRecode(_achievementType type, int value);

    void checkGoogleLogin();

    // One host message: byte 0 a lower-case letter, byte 1 a signed parameter.
    void RiceiveGooglePlayMsg(const signed char* msg);
    // The same from a buffer of known length; fewer than two bytes is logged and ignored.
    void RiceiveGooglePlayMsg(const signed char* msg, size_t length);
    void RiceiveEnemyName(const char* name);
    void setEnemyNation(const char* nation); // then queues kind 201
    void setMeNation(const char* nation);
    void setLanguageIdx(int index) { m_nLanguageIdx = index; }
    void setCountryCode(int code) { m_nCountryCode = code; }
    void setVerCode(int code) { m_nVerCode = code; }

    void invitePopupCallback(float dt);

    // Queue helpers. At kMessageQueueCapacity records the oldest is dropped, with a log line.
    void pushMessage(int kind, int value = 0);
    void clearMessages() { m_aMessageStack.clear(); }
    // A rematch: the finished match's scores still queued (those ahead of the next start) are dropped.
    void dropFinishedMatchScores();
    // Completed runs a player can have.
    static constexpr int kMaxScore = 8;

    // Links to objects outside host/. The table registers itself while it exists (null when gone). The shell
    // sets the invitation popup: it adds the notice popup to the running scene at kInvitePopupZOrder with
    // kInvitePopupTag (message "d" looks for it there); its OK makes the main menu current and sends 64, its
    // Cancel sends 57.
    // The live table in a match; a stand-in set here (tools, tests) takes the table's place.
    void setMatchTable(MatchTable* table) { m_pMatchTable = table; }
    MatchTable* matchTable() const;
    void setInvitePopupHook(std::function<void()> hook) { m_fInvitePopup = std::move(hook); }
    // Hooks this bridge into the game control object: language index and stage star reports.
    void connectGameControl();

    std::vector<engine::RefPtr<MessageStack>> m_aMessageStack;
    int m_nCountryCode = 1;
    int m_nLanguageIdx = 0;
    int m_nVerCode = 0;
    bool m_bSignIn = false;
    bool m_bMultiReady = false;
    engine::RefPtr<MultiPlayerInfo> m_CMeInfo;
    engine::RefPtr<MultiPlayerInfo> m_CEnemyInfo;

protected:
    bool init() override;

private:
    hNetworkMessage() = default;

    int tableGameOrder() const;
    void onSignInMessage(int parameter);
    void onCloudFileMessage(int parameter);
    void removeInvitePopup();

    MatchTable* m_pMatchTable = nullptr;
    std::function<void()> m_fInvitePopup;
};
