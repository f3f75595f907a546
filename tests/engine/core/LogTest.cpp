// The log's flood limit, on a clock of the test's own.
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Log::setClock([this] { return m_clock; });
        engine::Log::setQuiet(true);
        m_handle = engine::Log::addObserver([this](const std::string& line) { m_lines.push_back(line); });
    }
    void TearDown() override
    {
        engine::Log::removeObserver(m_handle);
        engine::Log::setQuiet(false);
        engine::Log::setClock(nullptr);
    }
    double m_clock = 50;
    std::vector<std::string> m_lines;
    int m_handle = 0;
};

} // namespace

// Each call site gets a burst, then a line a second that counts what was held back; another site, or a plain
// line of another text, is not held back by it.
TEST_F(LogTest, ASiteFloodIsHeldToABurstThenALineASecondWithItsCount)
{
    constexpr int kBurst = engine::Log::kBurstLines;
    for (int i = 0; i < 1000; ++i)
        engine::logf("peer %d says hello", i);
    ASSERT_EQ(m_lines.size(), static_cast<size_t>(kBurst));
    EXPECT_EQ(m_lines.back(), "peer " + std::to_string(kBurst - 1) + " says hello");
    engine::logf("another site %d", 1);
    engine::Log::write("plain");
    EXPECT_EQ(m_lines.size(), static_cast<size_t>(kBurst) + 2);

    m_clock += 0.5;
    engine::logf("peer %d says hello", 1000);
    EXPECT_EQ(m_lines.size(), static_cast<size_t>(kBurst) + 2); // half a token back: still held
    m_clock += 0.5;
    engine::logf("peer %d says hello", 1001);
    ASSERT_EQ(m_lines.size(), static_cast<size_t>(kBurst) + 3);
    EXPECT_EQ(m_lines.back(), "peer 1001 says hello [and " + std::to_string(1001 - kBurst) + " more like it]");

    // A quiet spell earns the burst back.
    m_clock += 60;
    for (int i = 0; i < kBurst; ++i)
        engine::logf("peer %d says hello", i);
    EXPECT_EQ(m_lines.size(), static_cast<size_t>(2 * kBurst) + 3);
    EXPECT_EQ(m_lines.back().find("more like it"), std::string::npos);
}
