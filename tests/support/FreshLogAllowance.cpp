// The log holds each call site to a burst a second of wall time, and a test program runs hundreds of tests a
// second: each test starts with a fresh burst, as if it were a program of its own.
#include "engine/Log.h"

#include <gtest/gtest.h>

namespace {

class FreshLogAllowance : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { engine::Log::resetAllowances(); }
};

const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshLogAllowance);
    return true;
}();

} // namespace
