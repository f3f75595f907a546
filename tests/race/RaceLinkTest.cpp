// Two links on loopback in one process, and a raw peer that speaks out of turn.
#include "engine/Log.h"
#include "host/desktop/RaceLink.h"
#include "tests/race/RawPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using host::RaceLink;
using host::RaceMessage;

namespace {

struct Side {
    explicit Side(const char* name = "Bob") { link.setHello(RaceMessage::hello(name, "de")); }
    int connected = 0;
    int lost = 0;
    std::vector<RaceMessage> received;
    RaceLink link{RaceLink::Events{[this] { ++connected; }, [this](const RaceMessage& m) { received.push_back(m); },
                                   [this] { ++lost; }}};
};

std::vector<uint8_t> helloBytes(const char* name) { return RaceMessage::hello(name, "fr").encode(); }

// Polls until done() or about five seconds.
bool pollUntil(const std::function<void()>& poll, const std::function<bool()>& done)
{
    for (int i = 0; i < 500 && !done(); ++i) {
        poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

uint16_t testPort() { return static_cast<uint16_t>(20000 + ::getpid() % 20000); }

class RaceLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Log::setQuiet(true);
        ASSERT_TRUE(m_listener.link.listen(testPort()));
    }
    void TearDown() override { engine::Log::setQuiet(false); }
    void pollWith(Side& other)
    {
        m_listener.link.poll();
        other.link.poll();
    }
    // Joins the listener and waits until both sides see the link.
    bool connect(Side& joiner)
    {
        return joiner.link.join("127.0.0.1", m_listener.link.boundPort()) &&
               pollUntil([&] { pollWith(joiner); }, [&] { return m_listener.connected == 1 && joiner.connected == 1; });
    }
    Side m_listener{"Ann"};
};

} // namespace

TEST_F(RaceLinkTest, TwoLinksConnectTradeMessagesAndSeeALeave)
{
    Side joiner;
    ASSERT_TRUE(connect(joiner));
    auto both = [&] { pollWith(joiner); };
    // Each side's first message is the other's hello, with the link already up.
    ASSERT_EQ(m_listener.received.size(), 1u);
    EXPECT_EQ(m_listener.received[0].name(), "Bob");
    ASSERT_TRUE(pollUntil(both, [&] { return joiner.received.size() == 1; }));
    EXPECT_EQ(joiner.received[0].name(), "Ann");
    EXPECT_TRUE(joiner.link.send(RaceMessage::score(3)));
    EXPECT_TRUE(m_listener.link.send(RaceMessage::rematch()));
    ASSERT_TRUE(pollUntil(both, [&] { return m_listener.received.size() == 2 && joiner.received.size() == 2; }));
    EXPECT_EQ(m_listener.received[1].runs(), 3);
    EXPECT_EQ(joiner.received[1].type(), RaceMessage::Type::Rematch);

    // A second rival is turned away, hello or not.
    {
        RawPeer second(m_listener.link.boundPort(), RaceLink::kHandshake);
        ASSERT_TRUE(pollUntil([&] { both(); second.service(); }, [&] { return second.disconnected; }));
        EXPECT_EQ(m_listener.connected, 1);
    }

    // Closing the program says goodbye: the listener loses its rival and waits for the next.
    joiner.link.shutdown();
    ASSERT_TRUE(pollUntil(both, [&] { return m_listener.lost == 1; }));
    EXPECT_TRUE(m_listener.link.isListening());
    Side next;
    ASSERT_TRUE(next.link.join("127.0.0.1", m_listener.link.boundPort()));
    ASSERT_TRUE(pollUntil([&] { pollWith(next); }, [&] { return m_listener.connected == 2 && next.connected == 1; }));
}

// The program closes while its last message still waits for the rival's acknowledgement (the rival was busy):
// the goodbye still goes out, so the rival sees the leave at its next poll instead of after the link's timeout.
TEST_F(RaceLinkTest, ClosingWithAMessageUnacknowledgedStillSaysGoodbye)
{
    Side joiner;
    ASSERT_TRUE(connect(joiner));
    ASSERT_TRUE(joiner.link.send(RaceMessage::score(5)));
    joiner.link.shutdown(50);
    // Well inside the link's three-second timeout: only a goodbye can end it this soon.
    for (int i = 0; i < 20 && m_listener.lost == 0; ++i)
        m_listener.link.poll();
    EXPECT_EQ(m_listener.lost, 1);
    EXPECT_FALSE(m_listener.link.isConnected());
}

// Garbage as a first word is turned away without a trace; after a valid hello it closes the link.
TEST_F(RaceLinkTest, ARivalThatSendsGarbageIsDroppedNeverTrusted)
{
    const std::vector<std::vector<uint8_t>> garbage = {
        {1, 3, 200},              // a score out of range
        {7, 7, 7, 7},             // another protocol
        {1, 1, 250, 'x'},         // a name longer than the packet
        {},                       // nothing at all
        {1, 3, 8},                // a valid score, but no hello first
    };
    int round = 0;
    for (bool greeted : {false, true}) {
        for (const auto& bytes : garbage) {
            if (greeted && bytes == garbage.back())
                continue;
            SCOPED_TRACE(std::to_string(round++) + (greeted ? " after the hello" : " as the first word"));
            RawPeer rival(m_listener.link.boundPort(), RaceLink::kHandshake);
            const int lostBefore = m_listener.lost, connectedBefore = m_listener.connected;
            const size_t receivedBefore = m_listener.received.size();
            auto both = [&] {
                m_listener.link.poll();
                rival.service();
            };
            ASSERT_TRUE(pollUntil(both, [&] { return rival.connected; }));
            if (greeted) {
                rival.send(helloBytes("Mallory"));
                ASSERT_TRUE(pollUntil(both, [&] { return m_listener.link.isConnected(); }));
            }
            rival.send(bytes);
            ASSERT_TRUE(pollUntil(both, [&] { return rival.disconnected; }));
            EXPECT_FALSE(m_listener.link.isConnected());
            EXPECT_EQ(m_listener.lost, lostBefore + (greeted ? 1 : 0));
            EXPECT_EQ(m_listener.connected, connectedBefore + (greeted ? 1 : 0));
            EXPECT_EQ(m_listener.received.size(), receivedBefore + (greeted ? 1 : 0)); // the hello, no more
        }
    }
}

TEST_F(RaceLinkTest, APeerWithAnotherHandshakeIsTurnedAway)
{
    RawPeer stranger(m_listener.link.boundPort(), 0x12345678);
    auto both = [&] {
        m_listener.link.poll();
        stranger.service();
    };
    ASSERT_TRUE(pollUntil(both, [&] { return stranger.disconnected; }));
    EXPECT_EQ(m_listener.connected, 0);
}

// Strangers that connect and keep quiet, however many and however quick to come back, neither reach the game
// nor keep a real joiner out; a rival that said hello keeps its place past the hello limit.
TEST_F(RaceLinkTest, StrangersWithoutAHelloNeitherShowNorKeepAJoinerOut)
{
    struct Attack {
        const char* name;
        int silentPeers;
        bool halfOpenStream;
    };
    const Attack attacks[] = {{"one silent peer that comes back", 1, false},
                              {"fifty silent peers", 50, false},
                              {"half-open connects", 0, true}};
    const uint16_t port = m_listener.link.boundPort();
    for (const Attack& attack : attacks) {
        SCOPED_TRACE(attack.name);
        const int connectedBefore = m_listener.connected, lostBefore = m_listener.lost;
        Strangers strangers(port, RaceLink::kHandshake, attack.silentPeers, attack.halfOpenStream);
        auto attackers = [&] {
            m_listener.link.poll();
            strangers.service();
        };
        // Past one hello limit, so the strangers have come back at least once.
        const auto held = std::chrono::steady_clock::now() + std::chrono::milliseconds(3500);
        while (std::chrono::steady_clock::now() < held) {
            attackers();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(m_listener.connected, connectedBefore) << "a stranger reached the game";
        EXPECT_EQ(m_listener.lost, lostBefore);

        Side joiner;
        ASSERT_TRUE(joiner.link.join("127.0.0.1", port));
        // Generous for a loaded machine: the point is that it gets in at all.
        bool joined = false;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!joined && std::chrono::steady_clock::now() < giveUp) {
            attackers();
            joiner.link.poll();
            joined = joiner.connected == 1 && m_listener.connected == connectedBefore + 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(joined);
        ASSERT_FALSE(m_listener.received.empty());
        EXPECT_EQ(m_listener.received.back().name(), "Bob");
        if (&attack == attacks) {
            // Past the hello limit the greeted rival is still there, the stranger still outside.
            for (int i = 0; i < 400; ++i) {
                attackers();
                joiner.link.poll();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            EXPECT_TRUE(m_listener.link.isConnected());
            EXPECT_EQ(joiner.lost, 0);
            EXPECT_EQ(m_listener.connected, connectedBefore + 1);
        }
        joiner.link.shutdown();
        ASSERT_TRUE(pollUntil(attackers, [&] { return !m_listener.link.isConnected(); }));
    }
}

// Of several peers waiting, the first valid hello takes the place and the others are refused.
TEST_F(RaceLinkTest, TheFirstHelloTakesThePlaceAndTheRestAreRefused)
{
    RawPeer first(m_listener.link.boundPort(), RaceLink::kHandshake);
    RawPeer second(m_listener.link.boundPort(), RaceLink::kHandshake);
    auto all = [&] {
        m_listener.link.poll();
        first.service();
        second.service();
    };
    ASSERT_TRUE(pollUntil(all, [&] { return first.connected && second.connected; }));
    first.send(helloBytes("Carol"));
    ASSERT_TRUE(pollUntil(all, [&] { return m_listener.connected == 1; }));
    second.send(helloBytes("Dave"));
    ASSERT_TRUE(pollUntil(all, [&] { return second.disconnected; }));
    EXPECT_FALSE(first.disconnected);
    ASSERT_EQ(m_listener.received.size(), 1u);
    EXPECT_EQ(m_listener.received[0].name(), "Carol");
}

// A greeted rival that floods gets a sane rate through; the rest is dropped, counted, and logged about once a
// second rather than once a message.
TEST_F(RaceLinkTest, AFloodingRivalIsHeldToASaneRate)
{
    std::vector<std::string> lines;
    const int watch = engine::Log::addObserver([&](const std::string& line) {
        if (line.find("sends too fast") != std::string::npos)
            lines.push_back(line);
    });
    RawPeer rival(m_listener.link.boundPort(), RaceLink::kHandshake);
    auto both = [&] {
        m_listener.link.poll();
        rival.service();
    };
    ASSERT_TRUE(pollUntil(both, [&] { return rival.connected; }));
    rival.send(helloBytes("Mallory"));
    ASSERT_TRUE(pollUntil(both, [&] { return m_listener.link.isConnected(); }));
    const auto from = std::chrono::steady_clock::now();
    const std::vector<uint8_t> score = RaceMessage::score(1).encode();
    int sent = 0;
    while (std::chrono::steady_clock::now() - from < std::chrono::seconds(2)) {
        for (int i = 0; i < 100; ++i, ++sent)
            rival.queue(score);
        both();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (int i = 0; i < 50; ++i) {
        both();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    engine::Log::removeObserver(watch);
    const size_t taken = m_listener.received.size() - 1; // after the hello
    EXPECT_LE(taken, RaceLink::kMessageBurst + RaceLink::kMessagesPerSecond * seconds + 1);
    EXPECT_GT(m_listener.link.droppedMessages(), 0u);
    EXPECT_LE(taken + m_listener.link.droppedMessages(), static_cast<size_t>(sent));
    EXPECT_TRUE(m_listener.link.isConnected());
    EXPECT_FALSE(lines.empty());
    EXPECT_LE(lines.size(), static_cast<size_t>(engine::Log::kBurstLines + seconds) + 2);
}

TEST(RaceLinkAddress, HostAndPortAreParsed)
{
    std::string hostName;
    uint16_t port = 0;
    EXPECT_TRUE(RaceLink::parseAddress("127.0.0.1:4000", hostName, port));
    EXPECT_EQ(hostName, "127.0.0.1");
    EXPECT_EQ(port, 4000);
    EXPECT_TRUE(RaceLink::parseAddress("[::1]:5", hostName, port));
    EXPECT_EQ(hostName, "::1");
    for (const char* bad : {"", "host", ":4000", "host:", "host:0", "host:65536", "host:12x", "a b:4000"})
        EXPECT_FALSE(RaceLink::parseAddress(bad, hostName, port)) << bad;
}
