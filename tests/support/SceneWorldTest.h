#pragma once
// A test that runs screens on the engine's director starts from a fresh world: an empty writable folder, the
// built-in pictures, silent recorded audio, fresh process-wide game objects, the screens
// registered with the screen seam as at start-up, and a quiet log kept in m_log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

class SceneWorldTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string m_dir; // the writable folder, ending in '/'
    std::vector<std::string> m_log;

private:
    int m_logHandle = 0;
};
