// Copies of the program race each other over 127.0.0.1, driven by headless scripts in real time.
#include "tests/race/RawPeer.h"

#include <json/json.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

class Copy {
public:
    // An empty script runs the window instead of the headless runner; env entries are added to the copy's.
    Copy(const fs::path& dir, const std::string& script, std::vector<std::string> raceArgs,
         std::vector<std::string> env = {})
        : m_dir(dir)
    {
        fs::create_directories(dir);
        // Dumps land in the copy's folder.
        std::string text = script;
        for (size_t at = text.find("dump "); at != std::string::npos; at = text.find("dump ", at + 5))
            text.insert(at + 5, dir.string() + "/");
        std::ofstream(dir / "script.txt") << text;
        std::vector<std::string> args{SPIDER_PROGRAM, "--data", (dir / "data").string() + "/", "--log",
                                      (dir / "log.txt").string()};
        if (!script.empty())
            args.insert(args.end(), {"--headless", "--script", (dir / "script.txt").string()});
        args.insert(args.end(), raceArgs.begin(), raceArgs.end());
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        for (char** e = environ; *e; ++e)
            envp.push_back(*e); // the first of a name wins
        envp.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&m_pid, argv[0], &quiet, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&quiet);
    }
    ~Copy()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    // The exit code; -1 when it did not end within the limit.
    int wait(int seconds)
    {
        for (int i = 0; i < seconds * 20; ++i) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }
    std::string log() const
    {
        std::ifstream in(m_dir / "log.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void signal(int number) { ::kill(m_pid, number); }
    void vanish()
    {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }
    Json::Value dump(const std::string& name) const
    {
        std::ifstream in(m_dir / name);
        Json::Value value;
        Json::CharReaderBuilder builder;
        std::string errors;
        EXPECT_TRUE(Json::parseFromStream(builder, in, &value, &errors)) << name << ": " << errors;
        return value;
    }

private:
    fs::path m_dir;
    pid_t m_pid = 0;
};

int countCalls(const Json::Value& dump, const std::string& method, int code)
{
    int n = 0;
    for (const auto& call : dump["host"])
        n += call[0].asString() == method && call[1].asInt() == code;
    return n;
}

} // namespace

TEST(RaceProcesses, TwoCopiesRaceThenOneLeavesOrVanishesAndTheOtherWinsByDeparture)
{
    const fs::path root = fs::temp_directory_path() / ("spider-race-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const int base = 20000 + ::getpid() % 20000;
    const std::string portA = std::to_string(base + 1), portB = std::to_string(base + 2);
    const std::string portE = std::to_string(base + 3);

    // Countries outside the consent question, so each copy goes straight to the menu.
    // Pair one: the joiner's script ends at 5 s, which closes it. Pair two: the joiner is killed.
    Copy alice(root / "alice", "wait 5\ndump d1.json\nwait 3\ndump d2.json\n",
               {"--race-listen", portA, "--player-name", "Alice", "--host-country", "BR"});
    Copy carol(root / "carol", "wait 5\ndump d1.json\nwait 9\ndump d2.json\n",
               {"--race-listen", portB, "--player-name", "Carol", "--host-country", "jp"});
    // Pair three: a peer that is not one of us, and sends garbage instead of a hello.
    Copy eve(root / "eve", "wait 5\ndump d1.json\n", {"--race-listen", portE});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    RawPeer garbage(static_cast<uint16_t>(base + 3), 0x53505231);
    for (int i = 0; i < 300 && !garbage.connected; ++i) {
        garbage.service();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(garbage.connected);
    garbage.send({1, 3, 42});
    Copy bob(root / "bob", "wait 5\ndump d1.json\n",
             {"--race-join", "127.0.0.1:" + portA, "--player-name", "Bob", "--host-country", "ca"});
    Copy dave(root / "dave", "wait 5\ndump d1.json\nwait 60\n",
              {"--race-join", "localhost:" + portB, "--player-name", "Dave", "--host-country", "mx"});

    ASSERT_EQ(bob.wait(20), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    dave.vanish();

    // Both matches started, each side showing the other's name and nation.
    for (auto [copy, rival, nation] : {std::tuple{&alice, "Bob", "ca"}, std::tuple{&bob, "Alice", "br"},
                                       std::tuple{&carol, "Dave", "mx"}, std::tuple{&dave, "Carol", "jp"}}) {
        SCOPED_TRACE(rival);
        const Json::Value d1 = copy->dump("d1.json");
        EXPECT_EQ(d1["scene"].asString(), "SpiderGameScene");
        EXPECT_EQ(d1["table"]["gameOrder"].asInt(), 5);
        EXPECT_EQ(d1["bridge"]["enemy"]["name"].asString(), rival);
        EXPECT_EQ(d1["bridge"]["enemy"]["nation"].asString(), nation);
        EXPECT_EQ(countCalls(d1, "doJniMessage", 53), 1);
        EXPECT_LT(d1["table"]["multiClock"].asInt(), 300);
    }

    ASSERT_EQ(alice.wait(20), 0);
    ASSERT_EQ(carol.wait(30), 0);
    for (Copy* winner : {&alice, &carol}) {
        const Json::Value d2 = winner->dump("d2.json");
        EXPECT_EQ(d2["table"]["gameOrder"].asInt(), 7);
        EXPECT_EQ(d2["table"]["multiResult"].asInt(), 1); // won by the opponent's departure
        EXPECT_EQ(d2["control"]["multiWin"].asInt(), 1);
        EXPECT_EQ(d2["control"]["multiPoint"].asInt(), 2);
        EXPECT_EQ(countCalls(d2, "doJniMessageInt", 77), 1);
    }

    // The garbage was turned away, logged, and opened no table; the program ran its script to the end.
    for (int i = 0; i < 300 && !garbage.disconnected; ++i) {
        garbage.service();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(garbage.disconnected);
    ASSERT_EQ(eve.wait(20), 0);
    EXPECT_NE(eve.log().find("race: a peer that did not start with a valid hello was turned away (score 42 out of 0..8)"),
              std::string::npos);
    const Json::Value evened = eve.dump("d1.json");
    EXPECT_EQ(evened["scene"].asString(), "MainMenuScene");
    EXPECT_FALSE(evened["bridge"]["multiReady"].asBool());
    fs::remove_all(root);
}

// A listening copy under attack: fifty strangers that connect, keep quiet and come back at once, and a stream
// of half-open connects. None of them moves the player off the main menu, and a real joiner still gets in.
TEST(RaceProcesses, StrangersNeitherPullTheListenerInNorKeepARealJoinerOut)
{
    const fs::path root = fs::temp_directory_path() / ("spider-race-siege-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const int port = 20000 + (::getpid() + 23) % 20000;
    Copy frank(root / "frank", "wait 4\ndump d0.json\nwait 16\ndump d1.json\n",
               {"--race-listen", std::to_string(port), "--player-name", "Frank", "--host-country", "BR"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto strangers = std::make_unique<Strangers>(static_cast<uint16_t>(port), 0x53505231, 50, true);
    auto attackFor = [&](std::chrono::milliseconds span) {
        const auto until = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < until) {
            strangers->service();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    attackFor(std::chrono::milliseconds(4500)); // past one hello limit: each stranger has come back
    // A generous while to link and start on a loaded machine: the point is that it gets in at all.
    // Grace stays on past Frank's last dump.
    Copy grace(root / "grace", "wait 14\ndump d1.json\nwait 5\n",
               {"--race-join", "127.0.0.1:" + std::to_string(port), "--player-name", "Grace", "--host-country", "ca"});
    attackFor(std::chrono::seconds(16));
    ASSERT_EQ(frank.wait(30), 0);
    strangers.reset();
    ASSERT_EQ(grace.wait(30), 0);

    const Json::Value d0 = frank.dump("d0.json");
    EXPECT_EQ(d0["scene"].asString(), "MainMenuScene");
    EXPECT_FALSE(d0["bridge"]["multiReady"].asBool());
    EXPECT_EQ(countCalls(d0, "doJniMessage", 53), 0);
    for (auto [copy, rival] : {std::pair{&frank, "Grace"}, std::pair{&grace, "Frank"}}) {
        SCOPED_TRACE(rival);
        const Json::Value d1 = copy->dump("d1.json");
        EXPECT_EQ(d1["scene"].asString(), "SpiderGameScene");
        EXPECT_EQ(d1["table"]["gameOrder"].asInt(), 5);
        EXPECT_EQ(d1["bridge"]["enemy"]["name"].asString(), rival);
    }
    EXPECT_EQ(frank.log().find("Opponent connection lost"), std::string::npos);
    EXPECT_EQ(frank.log().find("race: the rival is gone"), std::string::npos);
    fs::remove_all(root);
}

// A greeted rival that floods the listening copy with valid scores costs it a bounded log, not lines a packet,
// and the copy runs its script to the end.
TEST(RaceProcesses, AFloodingRivalCostsTheListenerABoundedLog)
{
    const fs::path root = fs::temp_directory_path() / ("spider-race-flood-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const int port = 20000 + (::getpid() + 29) % 20000;
    Copy heidi(root / "heidi", "wait 12\ndump d1.json\n",
               {"--race-listen", std::to_string(port), "--player-name", "Heidi", "--host-country", "BR"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    RawPeer rival(static_cast<uint16_t>(port), 0x53505231);
    for (int i = 0; i < 1000 && !rival.connected; ++i) {
        rival.service();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(rival.connected);
    rival.send({1, 1, 7, 'M', 'a', 'l', 'l', 'o', 'r', 'y', 2, 'j', 'p'}); // hello
    rival.send({1, 2});                                                      // waiting
    const std::vector<uint8_t> score{1, 3, 8};
    int sent = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(6);
    while (std::chrono::steady_clock::now() < until && !rival.disconnected) {
        for (int i = 0; i < 200; ++i, ++sent)
            rival.queue(score);
        rival.service();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(rival.disconnected);
    EXPECT_GT(sent, 10000);
    ASSERT_EQ(heidi.wait(30), 0);
    const std::string log = heidi.log();
    auto count = [&](const std::string& part) {
        size_t n = 0;
        for (size_t at = log.find(part); at != std::string::npos; at = log.find(part, at + 1))
            ++n;
        return n;
    };
    EXPECT_NE(log.find("Enemy Name = Mallory"), std::string::npos);
    EXPECT_GT(count("race: the rival sends too fast"), 0u);
    // A burst of each kind, then about a line a second: a few hundred lines at most, not some per packet.
    EXPECT_LT(count("\n"), 2000u) << "of " << sent << " packets";
    EXPECT_LT(log.size(), 256u * 1024);
    fs::remove_all(root);
}

// Two windows on one X display: they link, start, and when one window is closed the other wins.
TEST(RaceProcesses, TwoWindowsUnderXvfb)
{
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no Xvfb";
    const fs::path root = fs::temp_directory_path() / ("spider-race-x-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const int display = 100 + ::getpid() % 400;
    const std::string displayName = ":" + std::to_string(display);
    pid_t xvfb = 0;
    {
        std::string program = "Xvfb";
        std::vector<char*> argv{program.data(), const_cast<char*>(displayName.c_str()), nullptr};
        ASSERT_EQ(posix_spawnp(&xvfb, "Xvfb", nullptr, nullptr, argv.data(), environ), 0);
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::string port = std::to_string(20000 + (::getpid() + 7) % 20000);
    // The window's system libraries (D-Bus, X) keep a few allocations to the end: not ours to report.
    const std::vector<std::string> env{"DISPLAY=" + displayName, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                                       "ASAN_OPTIONS=detect_leaks=0"};
    {
        Copy ann(root / "ann", "", {"--race-listen", port, "--player-name", "Ann", "--host-country", "ca"}, env);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Copy ben(root / "ben", "", {"--race-join", "127.0.0.1:" + port, "--player-name", "Ben", "--host-country", "jp"}, env);
        std::this_thread::sleep_for(std::chrono::seconds(6));
        ben.signal(SIGTERM); // as closing the window
        EXPECT_EQ(ben.wait(10), 0);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const std::string log = ann.log();
        EXPECT_NE(log.find("Enemy Name = Ben"), std::string::npos);
        EXPECT_NE(log.find("message->m_nMessageKind = 200"), std::string::npos);
        EXPECT_NE(log.find("message->m_nMessageKind = 204"), std::string::npos);
        ann.signal(SIGTERM);
        EXPECT_EQ(ann.wait(10), 0);
    }
    ::kill(xvfb, SIGTERM);
    ::waitpid(xvfb, nullptr, 0);
    fs::remove_all(root);
}

// A racing copy is stopped as the window is: SIGTERM, SIGINT or SIGHUP saves the Classic game in play and the
// program ends normally.
TEST(RaceProcesses, AStopSignalSavesTheGameAndEndsTheRun)
{
    const fs::path root = fs::temp_directory_path() / ("spider-race-stop-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const int base = 20000 + (::getpid() + 11) % 20000;
    const std::string script = "wait 4\npress menu/mainmenu_btn_classic.png\nframes 2\npress game/game_btn_lv1.png\n"
                               "wait 120\n";
    struct Stop {
        int number;
        const char* name;
    };
    const Stop stops[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    std::vector<std::unique_ptr<Copy>> copies;
    for (size_t i = 0; i < std::size(stops); ++i)
        copies.push_back(std::make_unique<Copy>(root / stops[i].name, script,
                                                std::vector<std::string>{"--race-listen", std::to_string(base + int(i)),
                                                                         "--host-country", "BR"}));
    // The game is some seconds into play by then.
    std::this_thread::sleep_for(std::chrono::seconds(14));
    for (size_t i = 0; i < std::size(stops); ++i)
        copies[i]->signal(stops[i].number);
    for (size_t i = 0; i < std::size(stops); ++i) {
        SCOPED_TRACE(stops[i].name);
        EXPECT_EQ(copies[i]->wait(10), 0);
        EXPECT_NE(copies[i]->log().find(std::string("line 5: ") + stops[i].name + " received, the run ends here"),
                  std::string::npos);
        EXPECT_TRUE(fs::exists(root / stops[i].name / "data" / "SaveKind_NowClassicMode.plist"));
        EXPECT_TRUE(fs::exists(root / stops[i].name / "data" / "SaveUndo.plist"));
    }
    copies.clear();
    fs::remove_all(root);
}
