/*
 * Acts as the game's host on a desktop, serving its numbered requests locally. A message goes to
 * the race link first if there is one, then to a switch that opens pages, shows toasts or updates
 * sign-in and achievements. Replies are never made inside the request: answer() queues two-byte
 * messages, and a frame service set up by install() hands them to hNetworkMessage. Sign-in,
 * achievements and best scores live in small text files in the writable folder, read once at
 * install and rewritten on change. Cloud snapshots are copies in that same folder.
 */
#include "host/desktop/DesktopHost.h"

#include "engine/DesignSize.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "host/hNetworkMessage.h"

#include <algorithm>
#include <cstdlib>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

// POSIX leaves this declaration to the program; spawnOpener passes it on so the child gets the
// same environment.
extern char** environ;

namespace host {

namespace {

// Where toasts stand (design units): above the table's bottom row, whose cards reach 0.1 H + half a card; on
// other screens just above the main menu's buttons, over its title (a picture no one needs to read twice)
// and clear of the corner buttons.
constexpr float kToastTableBottom = 120.0f;
// The height a toast may take, padding included: on the table the text gets at most 300 - 14 = 286
// units before showToast shrinks it.
constexpr float kToastTableRoom = 300.0f;
constexpr float kToastMenuBottom = 462.0f;
constexpr float kToastMenuRoom = 200.0f;
constexpr float kToastMaxWidth = 420.0f;
constexpr float kToastPadding = 14.0f;

// Indexed by the achievement number that comes with kHostAchievement and is written to the
// achievements file, so reordering entries would change what saved files mean.
const char* const kAchievementNames[] = {
    "Collect 3 stars",           "Collect 30 stars",          "Collect 300 stars",
    "Collect 600 stars",         "Collect 1200 stars",        "Win 10 multiplayer games",
    "Win 100 multiplayer games", "One suit in 5 minutes",     "Two suits in 30 minutes",
    "Four suits in 80 minutes",  "One suit in 2 minutes",     "Two suits in 20 minutes",
    "Four suits in 50 minutes",
};
constexpr int kAchievementCount = sizeof kAchievementNames / sizeof kAchievementNames[0];

// The code is both the message number and the key in the leaderboard file. lowerIsBetter also
// marks a score as seconds, which leaderboardsText prints as a time.
struct Board {
    int code;
    const char* name;
    bool lowerIsBetter;
};
const Board kBoards[] = {
    {73, "Classic, one suit (time)", true},
    {74, "Classic, two suits (time)", true},
    {75, "Classic, four suits (time)", true},
    {76, "Total stars", false},
    {77, "Multiplayer points", false},
};

// Null for an unknown code, so callers also use it as the check that a number names a board.
const Board* boardFor(int code)
{
    for (const Board& board : kBoards)
        if (board.code == code)
            return &board;
    return nullptr;
}

// Minutes are not split into hours: 125 gives "2:05" and 3661 gives "61:01".
std::string timeText(int seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

// On success the child runs on its own and the caller owns pid, which must be waited for later or
// the ended process stays as a zombie.
bool spawnOpener(const std::string& url, pid_t& pid)
{
    // An argument vector, never a shell line: the address cannot become a command.
    std::string program = "xdg-open";
    // posix_spawnp wants mutable pointers but does not change the strings, hence the const_cast;
    // the null ends the vector.
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    // The error comes back as the return value, not through errno; the "p" variant looks the
    // program up in PATH.
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        engine::logf("cannot start xdg-open for %s", url.c_str());
        return false;
    }
    return true;
}

// A variable that is set but empty counts as unset, so it cannot blank out the fallback address.
std::string envOr(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

} // namespace

// The default opener notes each child's pid for reapChildren. It captures this, so it is tied to
// this very object.
DesktopHost::DesktopHost(Settings settings) : m_settings(std::move(settings))
{
    m_urlOpener = [this](const std::string& url) {
        pid_t pid = 0;
        if (!spawnOpener(url, pid))
            return false;
        m_children.push_back(pid);
        return true;
    };
}

// The race and the frame service hold callbacks that capture this, so both go before the members
// do. The current host is reset only if it is still this one, leaving a host installed later in
// place.
DesktopHost::~DesktopHost()
{
    stopRace();
    if (m_nFrameService)
        engine::Director::getInstance().removeFrameService(m_nFrameService);
    if (&Host::current() == this)
        Host::setCurrent(nullptr);
}

DesktopHost::Settings DesktopHost::settingsFromEnvironment(Settings base)
{
    base.facebookUrl = envOr("SPIDER_FACEBOOK_URL", base.facebookUrl);
    base.youtubeUrl = envOr("SPIDER_YOUTUBE_URL", base.youtubeUrl);
    base.storeUrl = envOr("SPIDER_STORE_URL", base.storeUrl);
    base.infoUrl = envOr("SPIDER_INFO_URL", base.infoUrl);
    return base;
}

// May be called again: load() does its work once, and an earlier frame service is removed first so
// answers are not delivered by two.
void DesktopHost::install()
{
    load();
    Host::setCurrent(this);
    auto& director = engine::Director::getInstance();
    if (m_nFrameService)
        director.removeFrameService(m_nFrameService);
    // The first callback delivers the queue, the second tells the director whether anything is
    // waiting in it.
    m_nFrameService = director.addFrameService([this] { deliverAnswers(); }, [this] { return hasPendingAnswers(); });
    m_bInstalled = true;
    // What a phone's host reports after loading the game: the program's own version.
    hNetworkMessage::SharedInstance()->setVerCode(kVersionCode);
    // A race set before installation is started here; setRace starts one itself when the host is
    // already installed.
    if (m_race && !m_race->isActive() && !m_race->start())
        showToast("The race link could not be opened", 4.0f);
}

// Before install() this only stores the race and returns true, so true does not yet mean the link
// is open. Afterwards the result is that of starting it. An earlier race is destroyed by the
// assignment, before the new one starts.
bool DesktopHost::setRace(DesktopRace::Settings settings)
{
    m_race = std::make_unique<DesktopRace>(
        std::move(settings), [this](char letter, int parameter) { answer(letter, parameter); },
        [this](const std::string& text) { showToast(text); });
    if (!m_bInstalled)
        return true;
    return m_race->start();
}

void DesktopHost::stopRace()
{
    if (m_race)
        m_race->stop();
    m_race.reset();
}

// Queues rather than calls, so the game code that sent a request is not re-entered before it
// returns. The parameter is narrowed to one signed byte and must fit -128..127.
void DesktopHost::answer(char letter, int parameter)
{
    m_answers.push_back({static_cast<signed char>(letter), static_cast<signed char>(parameter)});
}

void DesktopHost::deliverAnswers()
{
    reapChildren();
    // Answers queued while delivering wait for the next frame.
    std::vector<std::array<signed char, 2>> due;
    // The swap also keeps the loop valid: a handler that leads back to answer() appends to
    // m_answers, which could reallocate the vector if it were the one being walked.
    due.swap(m_answers);
    for (const auto& message : due)
        hNetworkMessage::SharedInstance()->RiceiveGooglePlayMsg(message.data(), message.size());
}

void DesktopHost::reapChildren()
{
    // With WNOHANG, waitpid returns 0 while the child still runs. Its pid (ended) and -1 (no such
    // child) both drop the entry.
    std::erase_if(m_children, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

// ---- Numbered messages ----

void DesktopHost::doJniMessage(int code, int value, int value2)
{
    // The race link has first claim; the cases below see only what it did not take.
    if (m_race && m_race->handle(code, value))
        return;
    switch (code) {
    case kHostSignIn:
        setSignedIn(true);
        break;
    case kHostSignOut:
        setSignedIn(false);
        break;
    case kHostLeaderboards:
        showToast(leaderboardsText(), 4.0f);
        break;
    case kHostAchievements:
        showToast(achievementsText(), 4.0f);
        break;
    case kHostAchievement:
        unlockAchievement(value);
        break;
    case kHostFacebook:
        openUrl(m_settings.facebookUrl);
        break;
    case kHostYouTube:
        openUrl(m_settings.youtubeUrl);
        break;
    case kHostShare:
        showToast("Sharing is not available on the desktop");
        break;
    case kHostMoreGames:
    case kHostReview:
        // The package name is simply appended, so the store address must end where a package name
        // can follow.
        openUrl(m_settings.storeUrl + m_settings.package);
        break;
    case kHostInformation:
        openUrl(m_settings.infoUrl + m_settings.package);
        break;
    case kHostIntroShown:
        // The game is up: a player who signed in last time is signed in again.
        if (m_bSignedIn)
            answer(kHostLetterSignIn, 1);
        break;
    // Reached when no race link took the message, so the player is told how to start one.
    case kHostMultiWaiting:
    case kHostMultiTimeout:
        showToast("To race a friend, start with --race-listen PORT or --race-join HOST:PORT");
        break;
    // Known messages that need no action here; listing them keeps them out of the "unknown
    // message" log.
    case kHostMultiScore:
    case kHostMultiRematch:
    case kHostMultiLeave:
    case kHostInviteAccepted:
    case kHostPopupOpened:
    case kHostPopupClosed:
    case kHostScreenShown:
    case kHostMoreGamesShown:
    case kHostMenuBack:
        engine::logf("desktop host: message %d %d %d", code, value, value2);
        break;
    case kHostFullAd:
        engine::logf("desktop host: advertisement %d skipped", code);
        break;
    default:
        engine::logf("desktop host: unknown message %d %d %d", code, value, value2);
        break;
    }
}

// Boards are checked before the race, so codes 73..77 never reach the link, even during a match.
void DesktopHost::doJniMessageInt(int code, int value, int value2)
{
    if (boardFor(code)) {
        postScore(code, value);
        return;
    }
    if (m_race && m_race->handle(code, value))
        return;
    engine::logf("desktop host: score message %d %d %d", code, value, value2);
}

// ---- Sign-in, achievements, leaderboards ----

void DesktopHost::setSignedIn(bool signedIn)
{
    // The letter is answered even when the state did not change, so each button press gets a
    // reply.
    m_bSignedIn = signedIn;
    engine::FileUtils::getInstance().writeStringToFile(signedIn ? "signedIn=1\n" : "signedIn=0\n", kProfileFile);
    showToast(signedIn ? "Signed in as the local player" : "Signed out");
    answer(kHostLetterSignIn, signedIn ? 1 : 0);
}

void DesktopHost::unlockAchievement(int achievement)
{
    // Also keeps the index into kAchievementNames within 0..12.
    if (achievement < 0 || achievement >= kAchievementCount) {
        engine::logf("desktop host: unknown achievement %d", achievement);
        return;
    }
    // insert reports false for one already held, so a repeat neither rewrites the file nor shows a
    // toast.
    if (!m_achievements.insert(achievement).second)
        return;
    saveAchievements();
    showToast(std::string("Achievement unlocked: ") + kAchievementNames[achievement]);
}

// The board must be one of kBoards, since info is used unchecked; doJniMessageInt makes sure of
// it. A board's first score is taken as it is.
void DesktopHost::postScore(int board, int score)
{
    const Board* info = boardFor(board);
    auto found = m_leaderboards.find(board);
    if (found != m_leaderboards.end()) {
        // A tie is not better. With 300 stored on board 73, a time of 280 replaces it, while 300
        // or 310 leaves it alone.
        const bool better = info->lowerIsBetter ? score < found->second : score > found->second;
        if (!better)
            return;
    }
    m_leaderboards[board] = score;
    saveLeaderboards();
}

std::string DesktopHost::achievementsText() const
{
    std::ostringstream text;
    text << "Achievements: " << m_achievements.size() << " of " << kAchievementCount;
    for (int achievement : m_achievements)
        text << "\n" << kAchievementNames[achievement];
    return text.str();
}

// Lists the boards in kBoards order, with "-" where no score is stored; 280 on a timed board shows
// as "4:40".
std::string DesktopHost::leaderboardsText() const
{
    std::ostringstream text;
    text << "Best scores";
    for (const Board& board : kBoards) {
        text << "\n" << board.name << ": ";
        auto found = m_leaderboards.find(board.code);
        if (found == m_leaderboards.end())
            text << "-";
        else if (board.lowerIsBetter)
            text << timeText(found->second);
        else
            text << found->second;
    }
    return text.str();
}

void DesktopHost::load()
{
    // A second install must not read the files over what this session already holds.
    if (m_bLoaded)
        return;
    m_bLoaded = true;
    auto& files = engine::FileUtils::getInstance();
    const std::string folder = files.getWritablePath();
    // Files the player may have edited: every line is checked, bad ones are skipped.
    if (files.isFileExist(folder + kProfileFile)) {
        auto profile = files.getStringFromFile(folder + kProfileFile);
        m_bSignedIn = profile && profile->find("signedIn=1") != std::string::npos;
    }
    if (files.isFileExist(folder + kAchievementFile)) {
        std::istringstream lines(files.getStringFromFile(folder + kAchievementFile).value_or(""));
        int achievement = 0;
        while (lines >> achievement) {
            // The range check matters later: achievementsText uses these numbers as indexes
            // without checking again.
            if (achievement >= 0 && achievement < kAchievementCount)
                m_achievements.insert(achievement);
        }
    }
    if (files.isFileExist(folder + kLeaderboardFile)) {
        std::istringstream lines(files.getStringFromFile(folder + kLeaderboardFile).value_or(""));
        int board = 0, score = 0;
        while (lines >> board >> score) {
            // Unknown boards are dropped. If a board is listed twice the later line wins, without
            // comparing the scores.
            if (boardFor(board))
                m_leaderboards[board] = score;
        }
    }
}

void DesktopHost::saveAchievements()
{
    std::ostringstream text;
    for (int achievement : m_achievements)
        text << achievement << "\n";
    engine::FileUtils::getInstance().writeStringToFile(text.str(), kAchievementFile);
}

// Writes one "code score" pair per line, such as "73 280", which is the form load() reads.
void DesktopHost::saveLeaderboards()
{
    std::ostringstream text;
    for (const auto& [board, score] : m_leaderboards)
        text << board << " " << score << "\n";
    engine::FileUtils::getInstance().writeStringToFile(text.str(), kLeaderboardFile);
}

// ---- Cloud copies ----

bool DesktopHost::isWritableFile(const std::string& path) const
{
    // The path must start with the writable folder, and the rest must pass as a file name on its
    // own. The size test rejects the folder itself.
    const std::string folder = engine::FileUtils::getInstance().getWritablePath();
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           engine::FileUtils::isSafeFileName(path.substr(folder.size()));
}

// An empty result means the name was refused; both cloud calls test for it before touching a file.
std::string DesktopHost::cloudFile(const std::string& name) const
{
    if (!engine::FileUtils::isSafeFileName(name))
        return {};
    return std::string(kCloudPrefix) + name + ".txt";
}

void DesktopHost::doSaveGamePath(const std::string& resultPath, const std::string& etcPath)
{
    engine::logf("desktop host: record files %s, %s", resultPath.c_str(), etcPath.c_str());
}

void DesktopHost::doSaveGame_SaveInfo(int kind, const std::string& name, const std::string& path)
{
    const std::string copy = cloudFile(name);
    if (copy.empty() || !isWritableFile(path)) {
        engine::logf("desktop host: cloud save %d refused (%s, %s)", kind, name.c_str(), path.c_str());
        return;
    }
    auto& files = engine::FileUtils::getInstance();
    // A missing file and an unreadable one both end up as nullopt, so an existing copy is not
    // overwritten with nothing.
    auto contents = files.isFileExist(path) ? files.getStringFromFile(path) : std::nullopt;
    if (!contents) {
        engine::logf("desktop host: cloud save %d: nothing to store from %s", kind, path.c_str());
        return;
    }
    if (!files.writeStringToFile(*contents, copy))
        engine::logf("desktop host: cloud save %d failed", kind);
}

// Sends exactly one answer on every path: the kind once the file is restored, otherwise 4. Only
// kinds 0 and 1 are let through, because the kind itself becomes the answer's parameter.
void DesktopHost::doSaveGame_LoadInfo(int kind, const std::string& name, const std::string& path)
{
    constexpr int kNothingRestored = 4;
    const std::string copy = cloudFile(name);
    if (copy.empty() || !isWritableFile(path) || (kind != 0 && kind != 1)) {
        engine::logf("desktop host: cloud load %d refused (%s, %s)", kind, name.c_str(), path.c_str());
        answer(kHostLetterCloudFile, kNothingRestored);
        return;
    }
    auto& files = engine::FileUtils::getInstance();
    const std::string stored = files.getWritablePath() + copy;
    auto contents = files.isFileExist(stored) ? files.getStringFromFile(stored) : std::nullopt;
    if (!contents || !files.writeStringToFile(*contents, path)) {
        answer(kHostLetterCloudFile, kNothingRestored);
        return;
    }
    answer(kHostLetterCloudFile, kind);
}

// ---- Toasts, analytics, pages ----

void DesktopHost::doMsgToast(const std::string& text) { showToast(text); }

// The text is logged even when no scene is running to show it on.
void DesktopHost::showToast(const std::string& text, float seconds)
{
    engine::logf("toast: %s", text.c_str());
    engine::Scene* screen = engine::Director::getInstance().getRunningScene();
    if (!screen)
        return;
    // One toast at a time: a new one replaces the last at once instead of stacking on it.
    screen->removeChildByTag(kToastTag);

    // On the table the card stands just above its bottom row (stock, finished runs, hint and undo); on the other
    // screens above the menu's buttons. It is set smaller rather than cover more.
    const bool onTable = hNetworkMessage::SharedInstance()->matchTable() != nullptr;
    const float room = onTable ? kToastTableRoom : kToastMenuRoom;
    engine::RefPtr<engine::Label> label = engine::Label::createWithSystemFont(text, "Helvetica", 20);
    const engine::Size natural = label->getContentSize();
    // The smallest of full size, the width limit and the height limit. Text measuring 600 by 100
    // on a menu gives min(1, 420/600, 186/100) = 0.7, so font size 14. The inner max avoids
    // dividing by zero when the text has no size.
    const float fit = std::min({1.0f, kToastMaxWidth / std::max(1.0f, natural.width),
                                (room - kToastPadding) / std::max(1.0f, natural.height)});
    if (fit < 1.0f)
        label->setSystemFontSize(20 * fit);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setColor(engine::Color3B::WHITE);
    // Measured again, since the font may just have been made smaller; the strip is built around
    // the final size.
    const engine::Size textSize = label->getContentSize();
    const float width = textSize.width + 2 * kToastPadding, height = textSize.height + kToastPadding;
    engine::RefPtr<engine::LayerColor> strip = engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), width, height);
    const float bottom = onTable ? kToastTableBottom : kToastMenuBottom;
    strip->setPosition(W / 2 - width / 2, bottom);
    label->setPosition(width / 2, height / 2);
    strip->addChild(label);
    // The strip waits, fades and then takes itself off the scene along with its label, so nobody
    // has to track it.
    strip->runAction(engine::Sequence::create({engine::DelayTime::create(seconds), engine::FadeOut::create(0.5f),
                                               engine::CallFunc::createWithSender([](engine::Node* node) {
                                                   node->removeFromParent();
                                               })}));
    screen->addChild(strip, kToastZOrder, kToastTag);
}

void DesktopHost::doAnalytics_ScreenName(const std::string& name)
{
    engine::logf("analytics screen %s", name.c_str());
}

void DesktopHost::doAnalytics_Event(const std::string& category, const std::string& action, const std::string& label)
{
    engine::logf("analytics event %s %s %s", category.c_str(), action.c_str(), label.c_str());
}

// Anything without a web prefix is taken as a package name and appended to the store address; both
// ways pass through openUrl's checks.
void DesktopHost::doGameCall(const std::string& target)
{
    // A catalogue entry names a web address or another application's package.
    if (target.rfind("http://", 0) == 0 || target.rfind("https://", 0) == 0)
        openUrl(target);
    else
        openUrl(m_settings.storeUrl + target);
}

bool DesktopHost::openUrl(const std::string& url)
{
    // rfind with position 0 tests only the start of the string. The match is case-sensitive, and
    // an address left empty in the settings is refused here as well.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        engine::logf("desktop host: refused to open %s", url.c_str());
        return false;
    }
    for (char c : url) {
        // The cast keeps bytes from 0x80 up, as in UTF-8 text, from turning negative where char is
        // signed and being refused as control characters.
        if (static_cast<unsigned char>(c) <= ' ') {
            engine::logf("desktop host: refused to open an address with spaces or control characters");
            return false;
        }
    }
    engine::logf("desktop host: opening %s", url.c_str());
    // True means the opener was started, not that a page was shown.
    return m_urlOpener(url);
}

} // namespace host
