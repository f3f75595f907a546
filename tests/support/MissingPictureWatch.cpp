// Every test program of the game fails on a picture the game could not load.
#include "engine/Log.h"

#include <gtest/gtest.h>

namespace {

class MissingPictureWatch : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_handle = engine::Log::addObserver([](const std::string& line) {
            if (line.rfind("missing picture", 0) == 0)
                ADD_FAILURE() << line;
        });
    }
    void TearDown() override { engine::Log::removeObserver(m_handle); }

private:
    int m_handle = 0;
};

const auto* const watch = ::testing::AddGlobalTestEnvironment(new MissingPictureWatch);

} // namespace
