#include "BridgeFixture.h"

#include "engine/GameLoopInbox.h"
#include "engine/Log.h"
#include "host/HostEntryPoints.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Goes through the host's entry point, unlike send(), which calls the bridge directly and must
// stay on the loop's thread.
void hostSays(char letter, int parameter)
{
    const signed char message[2] = {static_cast<signed char>(letter), static_cast<signed char>(parameter)};
    host::HostEntryPoints::message(message, 2);
}

} // namespace

// Host calls from other threads while frames run: each waits for the loop's thread, none is lost, and each
// thread's calls act in the order it made them.
TEST_F(BridgeTest, CallsFromOtherThreadsActOnTheGameLoopInTheirOrder)
{
    auto& director = engine::Director::getInstance();
    director.stepFrame(1.0f / 60); // this thread runs the loop from here on
    FakeTable table;
    table.order = 5; // scores count in a match in play
    bridge()->setMatchTable(&table);
    hGameControl::shareInstance()->m_tNowPlayGameKind = eGameKind_Multi;

    constexpr int kThreads = 8;
    constexpr int kCalls = 100;
    std::vector<std::vector<int>> seen(kThreads); // touched only on the loop's thread
    std::atomic<int> running {kThreads};
    std::atomic<bool> offLoop {true};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int k = 0; k < kCalls; ++k) {
                hostSays('p', k % 9); // a score a player can have
                host::HostEntryPoints::enemyName("Player" + std::to_string(t));
                engine::GameLoopInbox::getInstance().post([&, t, k] {
                    if (!engine::GameLoopInbox::getInstance().isGameLoopThread())
                        offLoop = false;
                    seen[static_cast<size_t>(t)].push_back(k);
                });
            }
            --running;
        });
    }
    while (running > 0)
        director.stepFrame(1.0f / 60);
    for (auto& thread : threads)
        thread.join();
    director.stepFrame(1.0f / 60);

    EXPECT_TRUE(offLoop);
    ASSERT_EQ(bridge()->m_aMessageStack.size(), size_t{kThreads * kCalls});
    int total = 0;
    for (const auto& record : bridge()->m_aMessageStack) {
        EXPECT_EQ(record->m_nMessageKind, eMessageKind_EnemyScore);
        total += record->m_nMessageValue;
    }
    int perThread = 0;
    for (int k = 0; k < kCalls; ++k)
        perThread += k % 9;
    EXPECT_EQ(total, kThreads * perThread);
    for (const auto& calls : seen) {
        ASSERT_EQ(calls.size(), size_t{kCalls});
        for (int k = 0; k < kCalls; ++k)
            EXPECT_EQ(calls[static_cast<size_t>(k)], k);
    }
    EXPECT_EQ(bridge()->m_CEnemyInfo->m_CName.rfind("Player", 0), 0u);
}

TEST_F(BridgeTest, OnTheLoopsThreadACallActsAtOnceAndFromAnotherAtTheNextFrame)
{
    auto& director = engine::Director::getInstance();
    director.stepFrame(1.0f / 60);
    hostSays('w', 0);
    EXPECT_TRUE(bridge()->m_bMultiReady);

    // Joined at once, so both calls are waiting before the checks below. The null message must
    // also pass through the next frame without harm.
    std::thread([] {
        host::HostEntryPoints::versionCode(17);
        host::HostEntryPoints::message(nullptr, 0);
    }).join();
    EXPECT_EQ(bridge()->m_nVerCode, 0);
    EXPECT_EQ(director.secondsUntilNextWork(), 0); // a waiting call wakes the loop
    director.stepFrame(1.0f / 60);
    EXPECT_EQ(bridge()->m_nVerCode, 17);
}

TEST_F(BridgeTest, TheMessageQueueKeepsTheNewest1024)
{
    std::vector<std::string> log;
    double clock = 1000;
    engine::Log::setClock([&] { return clock; });
    engine::Log::setQuiet(true);
    int handle = engine::Log::addObserver([&](const std::string& line) {
        if (line.find("message queue full") != std::string::npos)
            log.push_back(line);
    });
    FakeTable table;
    table.order = 5;
    bridge()->setMatchTable(&table);
    hGameControl::shareInstance()->m_tNowPlayGameKind = eGameKind_Multi;
    for (int i = 0; i < 1100; ++i)
        send('p', i % 9);
    // A second later the next drop is written with the count of those that were not.
    clock += 1;
    send('p', 1);
    engine::Log::removeObserver(handle);
    engine::Log::setQuiet(false);
    engine::Log::setClock(nullptr);

    ASSERT_EQ(bridge()->m_aMessageStack.size(), hNetworkMessage::kMessageQueueCapacity);
    EXPECT_EQ(bridge()->m_aMessageStack.front()->m_nMessageValue, 77 % 9); // records 0..76 went first
    EXPECT_EQ(bridge()->m_aMessageStack.back()->m_nMessageValue, 1);
    ASSERT_EQ(log.size(), static_cast<size_t>(engine::Log::kBurstLines) + 1);
    EXPECT_NE(log.back().find("[and " + std::to_string(76 - engine::Log::kBurstLines) + " more like it]"),
              std::string::npos)
        << log.back();
}

// A host that calls back a flood of rival names, each another, writes a burst of them and then about one a
// second, not one a call.
TEST_F(BridgeTest, AFloodOfRivalNamesWritesABoundedLog)
{
    size_t lines = 0;
    engine::Log::setQuiet(true);
    int handle = engine::Log::addObserver([&](const std::string& line) {
        lines += line.rfind("Enemy Name = ", 0) == 0;
    });
    const auto from = std::chrono::steady_clock::now();
    for (int i = 0; i < 200000; ++i)
        bridge()->RiceiveEnemyName(("Rival" + std::to_string(i)).c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    engine::Log::removeObserver(handle);
    engine::Log::setQuiet(false);
    EXPECT_EQ(bridge()->m_CEnemyInfo->m_CName, "Rival199999");
    EXPECT_LE(lines, static_cast<size_t>(engine::Log::kBurstLines + seconds + 1));
}
