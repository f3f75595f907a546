// Two links on loopback in one process, and a raw peer that speaks out of turn.
#include "engine/Log.h"
#include "host/desktop/RaceLink.h"
#include "tests/race/RawPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <unistd.h>
#include <vector>

using host::RaceLink;
using host::RaceMessage;

namespace {

struct Side {
    int connected = 0;
    int lost = 0;
    std::vector<RaceMessage> received;
    RaceLink link{RaceLink::Events{[this] { ++connected; }, [this](const RaceMessage& m) { received.push_back(m); },
                                   [this] { ++lost; }}};
};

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
    Side m_listener;
};

} // namespace

TEST_F(RaceLinkTest, TwoLinksConnectTradeMessagesAndSeeALeave)
{
    Side joiner;
    ASSERT_TRUE(connect(joiner));
    auto both = [&] { pollWith(joiner); };
    EXPECT_TRUE(joiner.link.send(RaceMessage::hello("Bob", "de")));
    EXPECT_TRUE(joiner.link.send(RaceMessage::score(3)));
    EXPECT_TRUE(m_listener.link.send(RaceMessage::rematch()));
    ASSERT_TRUE(pollUntil(both, [&] { return m_listener.received.size() == 2 && joiner.received.size() == 1; }));
    EXPECT_EQ(m_listener.received[0].name(), "Bob");
    EXPECT_EQ(m_listener.received[1].runs(), 3);
    EXPECT_EQ(joiner.received[0].type(), RaceMessage::Type::Rematch);

    // A second rival finds no room.
    {
        RawPeer second(m_listener.link.boundPort(), RaceLink::kHandshake);
        for (int i = 0; i < 50; ++i) {
            both();
            second.service();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(second.connected);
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

TEST_F(RaceLinkTest, ARivalThatSendsGarbageIsDroppedNeverTrusted)
{
    const std::vector<std::vector<uint8_t>> garbage = {
        {1, 3, 200},              // a score out of range
        {7, 7, 7, 7},             // another protocol
        {1, 1, 250, 'x'},         // a name longer than the packet
        {},                       // nothing at all
    };
    int round = 0;
    for (const auto& bytes : garbage) {
        SCOPED_TRACE(round++);
        RawPeer rival(m_listener.link.boundPort(), RaceLink::kHandshake);
        const int lostBefore = m_listener.lost;
        auto both = [&] {
            m_listener.link.poll();
            rival.service();
        };
        ASSERT_TRUE(pollUntil(both, [&] { return rival.connected && m_listener.link.isConnected(); }));
        rival.send(bytes);
        ASSERT_TRUE(pollUntil(both, [&] { return m_listener.lost == lostBefore + 1; }));
        EXPECT_FALSE(m_listener.link.isConnected());
        EXPECT_TRUE(m_listener.received.empty());
        ASSERT_TRUE(pollUntil(both, [&] { return rival.disconnected; }));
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

// One rival slot: a peer that does not say a valid hello within three seconds, whether its connect never
// completed or it connected and kept quiet, gives it up to the next joiner. A rival that said hello keeps it.
TEST_F(RaceLinkTest, APeerWithoutAHelloGivesUpTheSlot)
{
    struct Case {
        const char* name;
        bool completesTheHandshake;
    };
    const Case cases[] = {{"half-open", false}, {"connected but silent", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int connectedBefore = m_listener.connected, lostBefore = m_listener.lost;
        RawPeer silent(m_listener.link.boundPort(), RaceLink::kHandshake);
        auto withSilent = [&] {
            m_listener.link.poll();
            if (c.completesTheHandshake)
                silent.service();
        };
        if (c.completesTheHandshake)
            ASSERT_TRUE(pollUntil(withSilent, [&] { return silent.connected && m_listener.link.isConnected(); }));
        else
            silent.flush();

        Side joiner;
        ASSERT_TRUE(joiner.link.join("127.0.0.1", m_listener.link.boundPort()));
        auto all = [&] {
            withSilent();
            joiner.link.poll();
        };
        // The joiner's retries back off while the slot is held: give a loaded machine time to let it in.
        bool joined = false;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!joined && std::chrono::steady_clock::now() < giveUp) {
            all();
            joined = joiner.connected == 1 && m_listener.link.isConnected() && silent.connected == silent.disconnected;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(joined);
        EXPECT_EQ(m_listener.connected, connectedBefore + (c.completesTheHandshake ? 2 : 1));
        if (c.completesTheHandshake) {
            EXPECT_EQ(m_listener.lost, lostBefore + 1);
            ASSERT_TRUE(pollUntil(all, [&] { return silent.disconnected; }));
        }
        ASSERT_TRUE(joiner.link.send(RaceMessage::hello("Bob", "de")));
        if (&c == cases + 1) {
            // Past the deadline the greeted rival is still there.
            for (int i = 0; i < 400; ++i) {
                all();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            EXPECT_TRUE(m_listener.link.isConnected());
            EXPECT_EQ(joiner.lost, 0);
        }
        joiner.link.shutdown();
        ASSERT_TRUE(pollUntil([&] { m_listener.link.poll(); }, [&] { return !m_listener.link.isConnected(); }));
    }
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
