// Two desktop race services on loopback, as two programs' hosts: the letters each game receives.
#include "engine/Director.h"
#include "engine/Log.h"
#include "host/desktop/DesktopRace.h"
#include "host/hNetworkMessage.h"
#include "tests/race/RawPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>

using host::DesktopRace;

namespace {

struct Game {
    std::string letters; // "s", "p3", ...
    std::string toasts;
    std::unique_ptr<DesktopRace> race;

    Game(bool listen, uint16_t port, const char* name, const char* nation)
    {
        DesktopRace::Settings settings;
        settings.listen = listen;
        settings.port = port;
        settings.joinHost = "127.0.0.1";
        settings.playerName = name;
        settings.nation = nation;
        race = std::make_unique<DesktopRace>(
            settings,
            [this](char letter, int parameter) {
                letters += letter;
                if (letter == 'p')
                    letters += std::to_string(parameter);
            },
            [this](const std::string& text) { toasts += text + ";"; });
    }
};

class DesktopRaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Log::setQuiet(true);
        engine::Director::getInstance().reset();
        const uint16_t port = static_cast<uint16_t>(20000 + (::getpid() + 11) % 20000);
        m_a = std::make_unique<Game>(true, port, "Ann", "FR");
        m_b = std::make_unique<Game>(false, port, "Ben", "de");
        ASSERT_TRUE(m_a->race->start());
        ASSERT_TRUE(m_b->race->start());
    }
    void TearDown() override
    {
        m_b.reset();
        m_a.reset();
        hNetworkMessage::destroyInstance();
        engine::Director::getInstance().reset();
        engine::Log::setQuiet(false);
    }
    // Frames (which poll both) until done() or about five seconds.
    bool until(const std::function<bool()>& done)
    {
        for (int i = 0; i < 500 && !done(); ++i) {
            engine::Director::getInstance().stepFrame(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }
    static void pump(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            engine::Director::getInstance().stepFrame(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    std::unique_ptr<Game> m_a, m_b;
};

} // namespace

TEST_F(DesktopRaceTest, LinkWaitStartScoreRematchAndLeave)
{
    ASSERT_TRUE(until([&] { return m_a->letters == "w" && m_b->letters == "w"; }));
    // The rival's hello reaches the bridge (one bridge serves both here: the last hello wins).
    ASSERT_TRUE(until([&] { return hNetworkMessage::SharedInstance()->m_aMessageStack.size() == 2; }));
    EXPECT_EQ(m_b->race->handle(66, 0), true);
    EXPECT_EQ(m_b->toasts, "Waiting for your rival to be ready;");

    // Only when both wait do both start.
    m_a->race->handle(53, 0);
    pump(30); // time for the message to arrive
    EXPECT_EQ(m_a->letters, "w");
    EXPECT_EQ(m_b->letters, "w");
    m_b->race->handle(53, 0);
    ASSERT_TRUE(until([&] { return m_a->letters == "ws" && m_b->letters == "ws"; }));

    m_a->race->handle(54, 3);
    m_a->race->handle(54, 8);
    m_b->race->handle(56, 0);
    ASSERT_TRUE(until([&] { return m_b->letters == "wsp3p8" && m_a->letters == "wsr"; }));

    // No table is open here, so a leave reaches the rival as "e".
    m_a->race->handle(57, 0);
    ASSERT_TRUE(until([&] { return m_b->letters == "wsp3p8e"; }));
    EXPECT_FALSE(m_b->race->isConnected());
    EXPECT_EQ(m_b->race->handle(999, 0), false);
}

// A peer that connects and says nothing changes nothing in the game: no match-ready, no opponent, no lost
// link when it is dropped. Its hello, once said, is what opens the match.
TEST(DesktopRaceHello, NothingHappensInTheGameUntilAValidHello)
{
    engine::Log::setQuiet(true);
    engine::Director::getInstance().reset();
    const uint16_t port = static_cast<uint16_t>(20000 + (::getpid() + 17) % 20000);
    Game ann(true, port, "Ann", "fr");
    ASSERT_TRUE(ann.race->start());
    auto frames = [](int n, const std::function<void()>& each) {
        for (int i = 0; i < n; ++i) {
            engine::Director::getInstance().stepFrame(1.0f / 60);
            each();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    {
        RawPeer silent(port, host::RaceLink::kHandshake);
        frames(400, [&] { silent.service(); }); // past the hello limit
        EXPECT_TRUE(silent.connected || silent.disconnected);
        EXPECT_EQ(ann.letters, "");
        EXPECT_FALSE(hNetworkMessage::SharedInstance()->m_bMultiReady);
        EXPECT_TRUE(hNetworkMessage::SharedInstance()->m_aMessageStack.empty());
    }
    RawPeer rival(port, host::RaceLink::kHandshake);
    for (int i = 0; i < 500 && !rival.connected; ++i)
        frames(1, [&] { rival.service(); });
    ASSERT_TRUE(rival.connected);
    rival.send(host::RaceMessage::hello("Mallory", "jp").encode());
    for (int i = 0; i < 500 && ann.letters.empty(); ++i)
        frames(1, [&] { rival.service(); });
    EXPECT_EQ(ann.letters, "w");
    EXPECT_EQ(hNetworkMessage::SharedInstance()->m_CEnemyInfo->m_CName, "Mallory");
    ann.race.reset();
    hNetworkMessage::destroyInstance();
    engine::Director::getInstance().reset();
    engine::Log::setQuiet(false);
}
