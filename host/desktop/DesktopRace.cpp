/*
 * Translates between the game's match codes and the messages of a RaceLink, in both directions.
 * Codes enter through handle and go out as RaceMessages; the link's events come back through the
 * constructor's callbacks and become host letters passed to m_answer. After start, a frame service
 * calls poll, and the link's callbacks run inside that call. Two waiting flags, one per side, meet
 * in startIfBothWait, so each machine works out the start for itself.
 */
#include "host/desktop/DesktopRace.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "host/MatchTable.h"
#include "host/hNetworkMessage.h"
#include "records/hGameControl.h"

namespace host {

namespace {

constexpr int kGameOrderReady = 3;
constexpr int kGameOrderPlay = 5;

// Gives 0 without a bridge or a table, which matches neither constant above.
int tableOrder()
{
    hNetworkMessage* bridge = hNetworkMessage::existingInstance();
    const MatchTable* table = bridge ? bridge->matchTable() : nullptr;
    return table ? table->currentGameOrder() : 0;
}

} // namespace

// The callbacks capture this, so the object must stay where it was built; RaceLink's deleted copy
// makes sure of that.
DesktopRace::DesktopRace(Settings settings, Answer answer, Toast toast)
    : m_settings(std::move(settings)), m_answer(std::move(answer)), m_toast(std::move(toast)),
      m_link(RaceLink::Events{[this] { onConnected(); }, [this](const RaceMessage& m) { onReceived(m); },
                              [this] { onLost(); }})
{
    // Fitted once here, so the hello and the bridge get the same nation text.
    m_settings.playerName = RaceMessage::fitName(m_settings.playerName);
    m_settings.nation = RaceMessage::fitNation(m_settings.nation);
}

DesktopRace::~DesktopRace() { stop(); }

bool DesktopRace::start()
{
    // The hello must be set before the link opens. For a joiner, success means only that its
    // socket opened; the listener may still be absent.
    m_link.setHello(RaceMessage::hello(m_settings.playerName, m_settings.nation));
    const bool open = m_settings.listen ? m_link.listen(m_settings.port)
                                        : m_link.join(m_settings.joinHost, m_settings.port);
    if (!open)
        return false;
    auto& director = engine::Director::getInstance();
    if (m_nFrameService)
        director.removeFrameService(m_nFrameService);
    // Busy while the link is open: the loop keeps polling instead of sleeping until input.
    m_nFrameService = director.addFrameService([this] { poll(); }, [this] { return m_link.isActive(); });
    return true;
}

void DesktopRace::stop()
{
    // The service's callbacks capture this, so they must be unhooked before the object goes. A
    // second stop finds nothing left to do.
    if (m_nFrameService) {
        engine::Director::getInstance().removeFrameService(m_nFrameService);
        m_nFrameService = 0;
    }
    if (m_link.isConnected())
        m_link.send(RaceMessage::leave());
    m_link.shutdown();
}

void DesktopRace::poll()
{
    // The rival went before the table opened: the match-ready it was told must not open a table now.
    if (m_bCancelReady) {
        // Done before the link is polled, so it acts one poll after rivalGone set the flag.
        m_bCancelReady = false;
        hNetworkMessage* bridge = hNetworkMessage::SharedInstance();
        if (bridge->m_bMultiReady) {
            engine::logf("race: the rival left before the match opened");
            bridge->m_bMultiReady = false;
        }
    }
    m_link.poll();
}

char DesktopRace::leaveLetter() const
{
    return tableOrder() == kGameOrderPlay ? kHostLetterEnemyLeft : kHostLetterMatchLost;
}

bool DesktopRace::handle(int code, int value)
{
    switch (code) {
    case kHostMultiWaiting:
        // Kept even if the send fails for want of a link; onConnected works the flag out anew and
        // tells the next rival.
        m_bMeWaiting = true;
        m_link.send(RaceMessage::waiting());
        startIfBothWait();
        return true;
    case kHostMultiScore:
        m_link.send(RaceMessage::score(value));
        return true;
    case kHostMultiRematch:
        m_link.send(RaceMessage::rematch());
        return true;
    case kHostMultiLeave:
        // Both flags go, so an old wait cannot start the next race. leaveRival raises no lost
        // event, so the game gets no letter for its own departure.
        m_bMeWaiting = m_bRivalWaiting = false;
        if (m_link.send(RaceMessage::leave()))
            m_link.leaveRival();
        return true;
    case kHostMultiTimeout:
        if (!m_link.isConnected())
            m_toast("No rival yet: still waiting for one to join");
        else if (!m_bRivalWaiting)
            m_toast("Waiting for your rival to be ready");
        return true;
    default:
        return false;
    }
}

void DesktopRace::startIfBothWait()
{
    if (!m_bMeWaiting || !m_bRivalWaiting)
        return;
    // Cleared together, so one pair of waits gives one start and the next race needs both sides to
    // wait again.
    m_bMeWaiting = m_bRivalWaiting = false;
    m_answer(kHostLetterStart, 0);
}

void DesktopRace::onConnected()
{
    // Runs before the link hands over the rival's hello, so clearing m_bRivalKnown lets that hello
    // through. Clearing m_bCancelReady keeps an earlier rival's departure from cancelling this
    // match.
    m_bRivalWaiting = m_bRivalKnown = false;
    m_bCancelReady = false;
    // A table still waiting from an earlier rival waits for this one.
    hNetworkMessage* bridge = hNetworkMessage::existingInstance();
    m_bMeWaiting = bridge && bridge->matchTable() && tableOrder() == kGameOrderReady
                   && hGameControl::shareInstance()->m_tNowPlayGameKind == eGameKind_Multi;
    if (m_bMeWaiting)
        m_link.send(RaceMessage::waiting());
    m_answer(kHostLetterMatchReady, 0);
}

void DesktopRace::rivalGone()
{
    m_bMeWaiting = m_bRivalWaiting = false;
    m_answer(leaveLetter(), 0);
    m_bCancelReady = true;
}

void DesktopRace::onReceived(const RaceMessage& message)
{
    hNetworkMessage* bridge = hNetworkMessage::SharedInstance();
    switch (message.type()) {
    case RaceMessage::Type::Hello:
        if (m_bRivalKnown) {
            engine::logf("race: a second hello ignored");
            return;
        }
        m_bRivalKnown = true;
        bridge->RiceiveEnemyName(message.name().c_str());
        bridge->setMeNation(m_settings.nation.c_str());
        bridge->setEnemyNation(message.nation().c_str());
        return;
    case RaceMessage::Type::Waiting:
        m_bRivalWaiting = true;
        startIfBothWait();
        return;
    case RaceMessage::Type::Score:
        m_answer(kHostLetterEnemyScore, message.runs());
        return;
    case RaceMessage::Type::Rematch:
        m_answer(kHostLetterRematch, 0);
        return;
    case RaceMessage::Type::Leave:
        // dropRival raises no lost event, so the game gets one letter for this departure.
        rivalGone();
        m_link.dropRival("it left");
        return;
    }
}

void DesktopRace::onLost() { rivalGone(); }

} // namespace host
