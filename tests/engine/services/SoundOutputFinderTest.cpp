#include "engine/sdl/SoundOutputFinder.h"

#include "TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using engine::SoundOutputFinder;

TEST(SoundOutputFinder, OnlyAPlaybackDeviceASocketOrANamedServerCounts)
{
    servicestest::TempFolder folder;
    const std::string snd = folder.file("snd"), run = folder.file("run");
    std::filesystem::create_directories(snd);
    std::filesystem::create_directories(run + "/pulse");
    SoundOutputFinder::Places places;
    places.cardDevices = snd;
    places.serverSockets = {run + "/pulse/native", run + "/pipewire-0"};
    auto touch = [](const std::string& path) { std::ofstream(path).put('\n'); };

    // A card's control and capture nodes play nothing; nor does a missing folder.
    touch(snd + "/controlC0");
    touch(snd + "/pcmC0D0c");
    EXPECT_FALSE(SoundOutputFinder::anyFound(places));
    places.cardDevices = folder.file("no-such-folder");
    EXPECT_FALSE(SoundOutputFinder::anyFound(places));

    places.serverNamed = true;
    EXPECT_TRUE(SoundOutputFinder::anyFound(places));
    places.serverNamed = false;

    touch(run + "/pipewire-0");
    EXPECT_TRUE(SoundOutputFinder::anyFound(places));
    std::filesystem::remove(run + "/pipewire-0");

    places.cardDevices = snd;
    touch(snd + "/pcmC0D0p");
    EXPECT_TRUE(SoundOutputFinder::anyFound(places));
}

} // namespace
