/*
 * Carries traffic both ways between the game and its host. Outgoing calls check or cut their text
 * against the host's capacities and then go to host::Host::current(). Incoming bytes are
 * dispatched on a letter, which acts at once, sets a flag, or queues a record in m_aMessageStack
 * for the match to take later. The sign-in flag gates the cloud requests, and the table's game
 * order decides whether a score, a pause or a leaving opponent counts as part of a running match.
 * One shared object holds this state, from its first use until destroyInstance.
 */
#include "host/hNetworkMessage.h"

#include "engine/AudioPlayer.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "host/Host.h"
#include "host/HostString.h"
#include "host/MatchTable.h"
#include "records/LiveTable.h"
#include "records/hGameControl.h"

#include <algorithm>
#include <array>

namespace {

// The table's game orders the bridge looks at.
constexpr int kGameOrderDeal = 4;
constexpr int kGameOrderPlay = 5;
constexpr int kGameOrderEnd = 7;

// Never torn down by static destruction: the director its timers live in may be gone by then. The shell
// releases it with destroyInstance.
engine::RefPtr<hNetworkMessage>& instanceSlot()
{
    static auto* slot = new engine::RefPtr<hNetworkMessage>();
    return *slot;
}

// A path cut short would name some other file for the host to read or overwrite: such a call is dropped.
bool pathFits(const std::string& path, const char* call)
{
    // Strictly less, because the capacity counts the terminating zero: a path of kPathCapacity - 1
    // bytes is the longest that passes.
    if (path.size() < host::kPathCapacity)
        return true;
    engine::logf("%s: path longer than %zu bytes, not sent", call, host::kPathCapacity - 1);
    return false;
}

// Text, unlike a path, is still useful when shortened, so it is cut and sent. A difference in
// length is what shows that fitHostString had to cut.
std::string fitText(const std::string& text, size_t capacity, const char* call)
{
    std::string fitted = host::fitHostString(text, capacity);
    if (fitted.size() != text.size())
        engine::logf("%s: text cut from %zu to %zu bytes", call, text.size(), fitted.size());
    return fitted;
}

// Every kind except Result maps to Etc, here and in snapshotFile. The two must agree, or one
// record file would be stored under the other's snapshot name.
const char* snapshotName(_savedGameKind kind)
{
    return kind == eSavedGameKind_Result ? hNetworkMessage::kResultSnapshot : hNetworkMessage::kEtcSnapshot;
}

const char* snapshotFile(_savedGameKind kind)
{
    return kind == eSavedGameKind_Result ? hGameControl::kResultFile : hGameControl::kEtcFile;
}

} // namespace

// A failed init is only logged: the object stays in the slot and is returned, and later calls do
// not try init again.
hNetworkMessage* hNetworkMessage::SharedInstance()
{
    auto& instance = instanceSlot();
    if (!instance) {
        // Published before init so that calls made while it runs find this object.
        instance = engine::RefPtr<hNetworkMessage>(new hNetworkMessage());
        if (!instance->init())
            engine::logf("hNetworkMessage init failed");
    }
    return instance.get();
}

// Never creates the bridge, so code that may run before the first use or after destroyInstance can
// ask without bringing it to life.
hNetworkMessage* hNetworkMessage::existingInstance() { return instanceSlot().get(); }

void hNetworkMessage::destroyInstance()
{
    auto& instance = instanceSlot();
    if (!instance)
        return;
    // No scene owns the bridge; it is entered by hand when an invitation arrives, so the matching
    // exit has to be made by hand as well, before cleanup and the release.
    if (instance->isRunning())
        instance->onExit();
    instance->cleanup();
    instance.reset();
}

// Sets start values that hold until the host reports real ones. Both player objects must exist
// before a name or nation arrives, because those setters dereference them without a test.
bool hNetworkMessage::init()
{
    m_aMessageStack.reserve(10);
    m_nCountryCode = 1;
    m_nLanguageIdx = 0;
    m_nVerCode = 0;
    m_bSignIn = false;
    m_bMultiReady = false;
    m_CMeInfo = MultiPlayerInfo::create();
    m_CMeInfo->m_CName = "Me";
    m_CMeInfo->m_CNation = "kr";
    m_CEnemyInfo = MultiPlayerInfo::create();
    m_CEnemyInfo->m_CName = "Player0000";
    m_CEnemyInfo->m_CNation = "kr";
    connectGameControl();
    // Tells the host where the two record files live. If a path is too long the call is dropped
    // and init still succeeds.
    savedGame_StageResult(hGameControl::writablePath(hGameControl::kResultFile),
                          hGameControl::writablePath(hGameControl::kEtcFile));
    return true;
}

void hNetworkMessage::connectGameControl()
{
    // Looks the bridge up at each call instead of capturing it, so a destroyed bridge is not
    // touched; with none there, the language index is 0.
    hGameControl::setLanguageSource([] {
        hNetworkMessage* bridge = existingInstance();
        return bridge ? bridge->m_nLanguageIdx : 0;
    });
    // This hook creates the bridge when there is none, so a star report still goes out. The same
    // total feeds both the achievements and the leaderboard.
    hGameControl::shareInstance()->setStageStarReporter([](int totalStars) {
        hNetworkMessage* bridge = SharedInstance();
        bridge->setAchievementRecode(eAchieveType_TotalStar, totalStars);
        bridge->setLeaderBoardRecode(eAchievementType_TotalStar, totalStars);
    });
}

// Outgoing -----------------------------------------------------------------------------------------------

void hNetworkMessage::JniMessage(int code, int value) { JniMessage(code, value, 0); }

void hNetworkMessage::JniMessage(int code, int value, int value2)
{
    engine::logf("JniMessage = %d %d %d", code, value, value2);
    host::Host::current().doJniMessage(code, value, value2);
}

void hNetworkMessage::JniGooglePlayMsg(int code, int value) { JniGooglePlayMsg(code, value, 0); }

// Leaderboard scores take this route, a different host call from the numbered messages of
// JniMessage.
void hNetworkMessage::JniGooglePlayMsg(int code, int value, int value2)
{
    engine::logf("JniMessage = %d %d %d", code, value, value2);
    host::Host::current().doJniMessageInt(code, value, value2);
}

void hNetworkMessage::savedGame_StageResult(const std::string& resultPath, const std::string& etcPath)
{
    // Both paths travel in one call, so one that is too long keeps the other from being sent too.
    if (!pathFits(resultPath, "doSaveGamePath") || !pathFits(etcPath, "doSaveGamePath"))
        return;
    host::Host::current().doSaveGamePath(resultPath, etcPath);
}

void hNetworkMessage::savedGame_SaveInfo(_savedGameKind kind, const std::string& name, const std::string& path)
{
    // Sign-in is tested first, so a signed-out request ends without a log line. The name may be
    // cut on its way out, but the path goes whole or not at all.
    if (!m_bSignIn || !pathFits(path, "doSaveGame_SaveInfo"))
        return;
    host::Host::current().doSaveGame_SaveInfo(kind, fitText(name, host::kPathCapacity, "doSaveGame_SaveInfo"),
                                              path);
}

void hNetworkMessage::savedGame_LoadInfo(_savedGameKind kind, const std::string& name, const std::string& path)
{
    engine::logf("savedGame_LoadInfo == %d ", static_cast<int>(kind));
    if (!m_bSignIn || !pathFits(path, "doSaveGame_LoadInfo"))
        return;
    host::Host::current().doSaveGame_LoadInfo(kind, fitText(name, host::kPathCapacity, "doSaveGame_LoadInfo"),
                                              path);
}

void hNetworkMessage::pushSavedGame(_savedGameKind kind)
{
    // Until the game control has this flag set nothing is pushed, so local records do not replace
    // a cloud copy that has not been pulled yet.
    if (!hGameControl::shareInstance()->m_bSavedGame)
        return;
    savedGame_SaveInfo(kind, snapshotName(kind), hGameControl::writablePath(snapshotFile(kind)));
}

void hNetworkMessage::setToastMsg(const std::string& text)
{
    host::Host::current().doMsgToast(fitText(text, host::kTextCapacity, "doMsgToast"));
}

void hNetworkMessage::analytics_ScreenName(const std::string& name)
{
    host::Host::current().doAnalytics_ScreenName(fitText(name, host::kTextCapacity, "doAnalytics_ScreenName"));
}

void hNetworkMessage::analytics_Event(const std::string& category, const std::string& action,
                                      const std::string& label)
{
    // Each part is cut on its own: a long label does not cost the category or action any bytes.
    host::Host::current().doAnalytics_Event(fitText(category, host::kTextCapacity, "doAnalytics_Event"),
                                            fitText(action, host::kTextCapacity, "doAnalytics_Event"),
                                            fitText(label, host::kTextCapacity, "doAnalytics_Event"));
}

void hNetworkMessage::moregameCall(const std::string& target)
{
    host::Host::current().doGameCall(fitText(target, host::kTextCapacity, "doGameCall"));
}

void hNetworkMessage::checkGoogleLogin() {}

// Achievements and leaderboards ---------------------------------------------------------------------------

void hNetworkMessage::setAchievementRecode(_AchieveType type, int value)
{
    // Only the clear-time family reads the level; for the others it stays 0 and is ignored.
    int level = 0;
    if (type == eAchieveType_ClassicTime) {
        const GameTableState* table = hGameControl::shareInstance()->gameTable();
        // The limits depend on the level, so without a table the time cannot be judged and nothing
        // is reported.
        if (!table) {
            engine::logf("setAchievementRecode: no game table for the level");
            return;
        }
        level = table->gameState().level;
    }
    setAchievementRecode(type, value, level);
}

// Nothing is remembered between calls, so each call reports again all that the value meets. A
// total of 650 stars passes 3, 30, 300 and 600 and sends achievements 0, 1, 2 and 3.
void hNetworkMessage::setAchievementRecode(_AchieveType type, int value, int level)
{
    struct Threshold {
        int limit;
        int achievement;
    };
    // Limits must stay in ascending order: the loop stops at the first one not reached, so a
    // larger limit placed early would hide the smaller ones behind it.
    static constexpr std::array<Threshold, 5> kStars{{{3, 0}, {30, 1}, {300, 2}, {600, 3}, {1200, 4}}};
    static constexpr std::array<Threshold, 2> kWins{{{10, 5}, {100, 6}}};
    // Clear-time limits per level, the looser first.
    static constexpr std::array<std::array<Threshold, 2>, 3> kTimes{{
        {{{300, 7}, {120, 10}}},
        {{{1800, 8}, {1200, 11}}},
        {{{4800, 9}, {3000, 12}}},
    }};

    switch (type) {
    case eAchieveType_TotalStar:
        for (const auto& step : kStars) {
            // Reaching the limit exactly counts: the third star already earns achievement 0.
            if (value < step.limit)
                break;
            JniMessage(kHostAchievement, step.achievement);
        }
        break;
    case eAchieveType_MultiWin:
        for (const auto& step : kWins) {
            if (value < step.limit)
                break;
            JniMessage(kHostAchievement, step.achievement);
        }
        break;
    case eAchieveType_ClassicTime:
        // Levels count from 1 and kTimes has three rows, so anything else would index outside the
        // array.
        if (level < 1 || level > 3)
            break;
        // Here smaller is better, so the test is reversed. Level 2 cleared in 1500 uses the second
        // row: 1500 is within 1800 and sends 8, but it is over 1200, so the loop stops before 11.
        for (const auto& step : kTimes[level - 1]) {
            if (value > step.limit)
                break;
            JniMessage(kHostAchievement, step.achievement);
        }
        break;
    default:
        break;
    }
}

void hNetworkMessage::setLeaderBoardRecode(_achievementType type, int value)
{
    const int board = static_cast<int>(type);
    // The enum value is added to the first leaderboard code, so a value outside the five boards
    // would turn into an unrelated code. For the same reason the enum's order cannot be changed
    // freely.
    if (board < eAchievementType_ClassicTimeLv1 || board > eAchievementType_MultiPoint)
        return;
    JniGooglePlayMsg(kHostLeaderboardFirst + board, value);
}

// Incoming -----------------------------------------------------------------------------------------------

void hNetworkMessage::pushMessage(int kind, int value)
{
    // Outside a match nothing consumes the queue: a chatty host must not make it grow without end.
    if (m_aMessageStack.size() >= kMessageQueueCapacity) {
        // Refers to a record that the queue holds, so the log line has to come before the erase.
        const MessageStack& oldest = *m_aMessageStack.front();
        engine::logf("message queue full (%zu): dropped the oldest, kind %d value %d", kMessageQueueCapacity,
                     oldest.m_nMessageKind, oldest.m_nMessageValue);
        m_aMessageStack.erase(m_aMessageStack.begin());
    }
    m_aMessageStack.push_back(MessageStack::createWithStack(kind, value));
    engine::Director::requestFrame();
}

void hNetworkMessage::dropFinishedMatchScores()
{
    // The first queued Start divides the finished match from the next. With score 5, Start, score
    // 1 queued, the 5 goes while Start and the 1 stay. With no Start queued, the search ends at
    // the end of the queue and every score goes.
    auto next = std::find_if(m_aMessageStack.begin(), m_aMessageStack.end(),
                             [](const auto& m) { return m->m_nMessageKind == eMessageKind_Start; });
    // Stops at next, so scores behind the Start are not looked at. Other kinds of record ahead of
    // it keep their order.
    auto kept = std::remove_if(m_aMessageStack.begin(), next,
                               [](const auto& m) { return m->m_nMessageKind == eMessageKind_EnemyScore; });
    if (kept == next)
        return;
    engine::logf("rematch: %d score(s) of the finished match dropped", static_cast<int>(next - kept));
    m_aMessageStack.erase(kept, next);
}

// A table set by setMatchTable wins over the live one. The result can be null, so callers have to
// test it.
MatchTable* hNetworkMessage::matchTable() const { return m_pMatchTable ? m_pMatchTable : LiveTable::as<MatchTable>(); }

int hNetworkMessage::tableGameOrder() const
{
    const MatchTable* table = matchTable();
    // Zero stands for no table. It equals none of the orders compared in this class, so every such
    // comparison fails when no table exists.
    return table ? table->currentGameOrder() : 0;
}

void hNetworkMessage::RiceiveGooglePlayMsg(const signed char* msg, size_t length)
{
    // The form without a length reads msg[0] and msg[1] unconditionally, so both bytes must be
    // there. Further bytes are ignored.
    if (!msg || length < 2) {
        engine::logf("RiceiveGooglePlayMsg: message of %zu bytes ignored", msg ? length : size_t{0});
        return;
    }
    RiceiveGooglePlayMsg(msg);
}

void hNetworkMessage::RiceiveGooglePlayMsg(const signed char* msg)
{
    // The screens poll the flags this sets once a frame; a sleeping loop wakes for them.
    engine::Director::requestFrame();
    const char letter = static_cast<char>(msg[0]);
    // The byte is signed: 0xFF from the host arrives here as -1.
    const int parameter = msg[1];
    engine::logf("msg = %c, %c", letter, static_cast<char>(msg[1]));
    hGameControl* control = hGameControl::shareInstance();
    const _gameKind kind = control->m_tNowPlayGameKind;

    switch (letter) {
    case kHostLetterAgree:
        control->etcGameData_Save(eSaveKind_Agree, 1);
        break;
    case kHostLetterHold:
        // Clear first, then push: the other order would wipe the new record too. What was queued
        // before no longer matters once this message is in.
        clearMessages();
        pushMessage(eMessageKind_Hold);
        break;
    case kHostLetterCloudFile:
        onCloudFileMessage(parameter);
        break;
    case kHostLetterInviteWithdrawn:
        removeInvitePopup();
        break;
    // Counts only in a multiplayer game, while kHostLetterDisconnect queues the same record
    // whatever is being played.
    case kHostLetterMatchLost:
        if (kind == eGameKind_Multi) {
            clearMessages();
            pushMessage(eMessageKind_Disconnect);
        }
        break;
    case kHostLetterSignIn:
        onSignInMessage(parameter);
        break;
    case kHostLetterInvited:
        // A player already in a multiplayer game is not shown the invitation.
        if (kind != eGameKind_Multi) {
            // Never placed in a screen: its timers run once it counts as entered.
            if (!isRunning())
                onEnter();
            resume();
            // The popup is opened by a timer 0.1 seconds later, not from within this dispatch.
            scheduleOnce("invitePopupCallback", [this](float dt) { invitePopupCallback(dt); }, 0.1f);
        }
        break;
    case kHostLetterReloadSettings:
        control->etcGameData_Load();
        break;
    case kHostLetterPause:
        clearMessages();
        // The order test also guarantees a table for the call below: without one tableGameOrder
        // gives 0, which is not the play order. The queue has been cleared in either case.
        if ((kind == eGameKind_Classic || kind == eGameKind_Stage) && tableGameOrder() == kGameOrderPlay) {
            matchTable()->setGameOnStop();
            engine::AudioPlayer::getInstance().pauseBackgroundMusic();
        }
        break;
    case kHostLetterEnemyScore:
        // Both ends are allowed: 0 and 8 pass, while 9 and -1 are refused before the match state
        // is looked at.
        if (parameter < 0 || parameter > kMaxScore) {
            engine::logf("p: opponent score %d out of 0..%d, refused", parameter, kMaxScore);
            break;
        }
        // Only a match being dealt or played takes a score: on the waiting panel or the result it would end
        // a match that is not running.
        if (kind != eGameKind_Multi || (tableGameOrder() != kGameOrderDeal && tableGameOrder() != kGameOrderPlay)) {
            engine::logf("p: opponent score %d outside a match in play, refused", parameter);
            break;
        }
        pushMessage(eMessageKind_EnemyScore, parameter);
        break;
    case kHostLetterRematch:
        // Only the toast depends on the finished table; the Start record below is queued in any
        // case. A missing word means no toast.
        if (tableGameOrder() == kGameOrderEnd) {
            if (const char* text = hGameControl::getNationWord(eNationWord_rematch))
                setToastMsg(text);
        }
        pushMessage(eMessageKind_Start);
        break;
    case kHostLetterStart:
        pushMessage(eMessageKind_Start);
        break;
    case kHostLetterDisconnect:
        clearMessages();
        pushMessage(eMessageKind_Disconnect);
        break;
    case kHostLetterCloudSave:
        control->savedGame_Save(true);
        break;
    case kHostLetterMatchReady:
        // A flag, not a record, so a later clearMessages does not lose it.
        m_bMultiReady = true;
        break;
    case kHostLetterClearQueue:
        clearMessages();
        break;
    case kHostLetterEnemyLeft:
        if (kind == eGameKind_Multi) {
            const int order = tableGameOrder();
            engine::logf("gameOrder = %d", order);
            clearMessages();
            // Leaving during play gets a record of its own. At any other order, including 0 for no
            // table, it is an ordinary disconnect.
            pushMessage(order == kGameOrderPlay ? eMessageKind_EnemyExitPlay : eMessageKind_Disconnect);
        }
        break;
    default:
        break;
    }
}

void hNetworkMessage::onCloudFileMessage(int parameter)
{
    // Rereads the record file the parameter names, so the game in memory matches what is on disk.
    hGameControl* control = hGameControl::shareInstance();
    if (parameter == eSavedGameKind_Result)
        control->loadStageResult();
    else if (parameter == eSavedGameKind_Etc)
        control->etcGameData_Load();
    else if (parameter == 4)
        engine::logf("savedGame: nothing to restore");
    // Reached for every parameter, so a restore that brought nothing ends the same way as one that
    // brought a file.
    control->savedGame_Save(true);
}

void hNetworkMessage::onSignInMessage(int parameter)
{
    if (parameter == 0) {
        m_bSignIn = false;
        engine::logf("Sign Out");
        return;
    }
    // A repeated sign-in changes nothing and must not request the files again.
    if (m_bSignIn)
        return;
    // Set before the requests below, since savedGame_LoadInfo drops them while the flag is false.
    m_bSignIn = true;
    engine::logf("Sign In");
    if (!hGameControl::shareInstance()->m_bSavedGame) {
        savedGame_LoadInfo(eSavedGameKind_Result, kResultSnapshot,
                           hGameControl::writablePath(hGameControl::kResultFile));
        savedGame_LoadInfo(eSavedGameKind_Etc, kEtcSnapshot, hGameControl::writablePath(hGameControl::kEtcFile));
    }
}

void hNetworkMessage::removeInvitePopup()
{
    engine::Scene* screen = engine::Director::getInstance().getRunningScene();
    // The popup may be closed already when the withdrawal arrives; then there is nothing to remove
    // and the host is not told of a closing.
    if (!screen || !screen->getChildByTag(kInvitePopupTag))
        return;
    JniMessage(kHostPopupClosed, 0);
    screen->removeChildByTag(kInvitePopupTag);
}

void hNetworkMessage::invitePopupCallback(float)
{
    // The shell supplies the hook, and the timer may fire without one. Calling an empty
    // std::function would throw.
    if (!m_fInvitePopup) {
        engine::logf("invitePopupCallback: no invitation popup set");
        return;
    }
    m_fInvitePopup();
}

void hNetworkMessage::RiceiveEnemyName(const char* name)
{
    engine::Director::requestFrame();
    // Null becomes an empty name, because assigning a null pointer to a std::string is undefined.
    m_CEnemyInfo->m_CName = name ? name : "";
    engine::logf("Enemy Name = %s", m_CEnemyInfo->m_CName.c_str());
}

void hNetworkMessage::setEnemyNation(const char* nation)
{
    engine::Director::requestFrame();
    m_CEnemyInfo->m_CNation = nation ? nation : "";
    engine::logf("EnemyNation = %s", m_CEnemyInfo->m_CNation.c_str());
    // The record is queued with the nation, not with the name: a name that arrives later changes
    // the stored text but announces nothing.
    pushMessage(eMessageKind_EnemyInfo);
}

// The player's own nation is only stored. Unlike the opponent's, it queues no record.
void hNetworkMessage::setMeNation(const char* nation)
{
    engine::Director::requestFrame();
    m_CMeInfo->m_CNation = nation ? nation : "";
    engine::logf("MeNation = %s", m_CMeInfo->m_CNation.c_str());
}
