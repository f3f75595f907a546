#include "CoreFixture.h"

#include "engine/GameLoopInbox.h"
#include "engine/Log.h"

#include <thread>

using engine::GameLoopInbox;
using GameLoopInboxTest = coretest::CoreFixture;

TEST_F(GameLoopInboxTest, BeforeAnyFrameCallsRunAtOnceAfterwardsOtherThreadsWait)
{
    auto& inbox = GameLoopInbox::getInstance();
    std::vector<std::string> ran;
    std::thread([&] { inbox.post([&] { ran.push_back("before any frame"); }); }).join();
    EXPECT_EQ(ran, std::vector<std::string> {"before any frame"});

    frames(1); // this thread runs the loop now
    inbox.post([&] { ran.push_back("on the loop"); });
    std::thread([&] { inbox.post([&] { ran.push_back("from a thread"); }); }).join();
    EXPECT_EQ(ran.size(), 2u);
    frames(1);
    EXPECT_EQ(ran.back(), "from a thread");

    // A reset (tests, a new world) forgets the loop's thread and anything still waiting.
    std::thread([&] { inbox.post([&] { ran.push_back("dropped"); }); }).join();
    director().reset();
    frames(1);
    EXPECT_EQ(ran.size(), 3u);
}

// Held (the phone library), calls made before the loop has a thread wait for its first frame, from any thread.
TEST_F(GameLoopInboxTest, HeldCallsBeforeTheLoopWaitForItsFirstFrame)
{
    auto& inbox = GameLoopInbox::getInstance();
    inbox.setHoldUntilBound(true);
    std::vector<std::string> ran;
    std::thread([&] { inbox.post([&] { ran.push_back("host thread"); }); }).join();
    inbox.post([&] { ran.push_back("this thread"); });
    EXPECT_TRUE(ran.empty());
    frames(1);
    EXPECT_EQ(ran, (std::vector<std::string> {"host thread", "this thread"}));
    inbox.setHoldUntilBound(false);
}

TEST_F(GameLoopInboxTest, AStalledLoopKeepsTheNewestCalls)
{
    auto& inbox = GameLoopInbox::getInstance();
    frames(1);
    std::vector<size_t> ran;
    std::thread([&] {
        for (size_t i = 0; i < GameLoopInbox::kCapacity + 10; ++i)
            inbox.post([&ran, i] { ran.push_back(i); });
    }).join();
    std::vector<std::string> log;
    engine::Log::setQuiet(true);
    int handle = engine::Log::addObserver([&](const std::string& line) { log.push_back(line); });
    frames(1);
    engine::Log::removeObserver(handle);
    engine::Log::setQuiet(false);
    ASSERT_EQ(ran.size(), GameLoopInbox::kCapacity);
    EXPECT_EQ(ran.front(), 10u);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("10 oldest calls"), std::string::npos) << log[0];
}

// A sleeping window wakes for a call another thread leaves waiting, not for one that runs at once.
TEST_F(GameLoopInboxTest, ACallLeftWaitingWakesTheLoop)
{
    int wakes = 0;
    engine::Director::setWakeHandler([&] { ++wakes; });
    frames(1);
    std::thread([] { GameLoopInbox::getInstance().post([] {}); }).join();
    EXPECT_EQ(wakes, 1);
    EXPECT_EQ(director().secondsUntilNextWork(), 0);
    frames(1);
    GameLoopInbox::getInstance().post([] {}); // on the loop: runs at once
    EXPECT_EQ(wakes, 1);
    engine::Director::setWakeHandler({});
}

// A host's input waits for the next frame whichever thread it comes on, under the cap, each run of moves
// folded into its newest.
TEST_F(GameLoopInboxTest, InputFromAnyThreadIsCappedAndItsMovesFolded)
{
    auto& inbox = GameLoopInbox::getInstance();
    frames(1);
    for (bool onLoop : {true, false}) {
        std::vector<std::string> ran;
        auto send = [&] {
            auto event = [&ran](std::string what) { return [&ran, what] { ran.push_back(what); }; };
            inbox.postInput(event("down"), false);
            for (int i = 0; i < 100000; ++i)
                inbox.postInput(event("move " + std::to_string(i)), true);
            inbox.postInput(event("up"), false);
            inbox.postInput(event("move after"), true);
        };
        if (onLoop)
            send();
        else
            std::thread(send).join();
        EXPECT_TRUE(ran.empty()) << "nothing runs before the frame, on the loop's thread either";
        frames(1);
        EXPECT_EQ(ran, (std::vector<std::string>{"down", "move 99999", "up", "move after"})) << onLoop;

        ran.clear();
        auto flood = [&] {
            for (size_t i = 0; i < 3 * GameLoopInbox::kCapacity; ++i)
                inbox.postInput([&ran] { ran.push_back("tap"); }, false);
        };
        engine::Log::setQuiet(true);
        if (onLoop)
            flood();
        else
            std::thread(flood).join();
        frames(1);
        engine::Log::setQuiet(false);
        EXPECT_EQ(ran.size(), GameLoopInbox::kCapacity) << onLoop;
    }
}
