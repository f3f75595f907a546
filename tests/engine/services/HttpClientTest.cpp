/*
 * Runs the shared HttpClient against a small server on the loopback interface and checks what its
 * completions report. A request is handed over with get(), a worker thread does the transfer, and
 * the callback runs only when the test calls poll(), here through pollUntil() or settle().
 * Callbacks write into locals of the test by reference, so a test must settle before it reads
 * them, and the fixture cancels whatever is left when a test ends early. Checks that a callback
 * does not run keep polling until after the delayed answer was due.
 */
#include "engine/HttpClient.h"
#include "tests/engine/services/LoopbackServer.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

using engine::HttpClient;
using engine::HttpResponse;
using servicestest::LoopbackServer;

namespace {

// Polls like the frame loop until done() holds; the bound only keeps a broken build from hanging.
bool pollUntil(const std::function<bool()>& done, double seconds = 10)
{
    // A steady clock, so that a change of the system time can neither shorten nor stretch the
    // wait.
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the first poll, so one that already holds returns true
    // without delivering anything.
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        HttpClient::getInstance().poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A request started from inside a callback counts as pending before poll() returns, so chained
// requests are waited for too.
bool settle() { return pollUntil([] { return !HttpClient::getInstance().hasPending(); }); }

class HttpClientTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // A failed ASSERT leaves the test with requests still open, whose callbacks refer to
        // locals that are gone; they must be dropped before another test polls.
        HttpClient::getInstance().cancelAll();
        HttpClient::getInstance().setContentServer("");
    }
    HttpClient& http() { return HttpClient::getInstance(); }
};

} // namespace

TEST_F(HttpClientTest, CompletionsRunOnlyInsidePollOnTheMainThread)
{
    LoopbackServer server({ { "/moregame/main.json", { 200, "{\"RATE\":10}" } } });
    ASSERT_TRUE(server.running());

    std::optional<HttpResponse> got;
    std::thread::id ranOn;
    http().get(server.url("/moregame/main.json"), [&](const HttpResponse& response) {
        got = response;
        ranOn = std::this_thread::get_id();
    });
    EXPECT_TRUE(http().hasPending());

    // The transfer finishes on the worker, but nothing is delivered until the frame loop polls.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits without polling: a hit on the server shows that the worker sends the request by
    // itself.
    while (server.hits() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The hit is counted before the reply goes out, so this leaves time for the answer to reach
    // the client.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(got);
    // A finished transfer stays pending until its completion has been delivered.
    EXPECT_TRUE(http().hasPending());

    ASSERT_TRUE(settle());
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->succeeded);
    EXPECT_EQ(got->statusCode, 200);
    EXPECT_EQ(got->body, "{\"RATE\":10}");
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(HttpClientTest, OnlyTwoHundredsAreSuccess)
{
    LoopbackServer server({
        { "/ok", { 200, "fine" } },
        { "/nothing", { 204, "" } },
        { "/broken", { 500, "oops" } },
    });
    ASSERT_TRUE(server.running());
    struct Case {
        std::string url;
        bool succeeded;
        long status;
    };
    const Case cases[] = {
        { server.url("/ok"), true, 200 },
        { server.url("/nothing"), true, 204 },
        { server.url("/missing"), false, 404 },
        { server.url("/broken"), false, 500 },
    };
    // Sized up front, so each callback fills the slot of its own request whatever order the
    // answers come in.
    std::vector<std::optional<HttpResponse>> got(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        http().get(cases[i].url, [&got, i](const HttpResponse& response) { got[i] = response; });
    ASSERT_TRUE(settle());
    for (size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_TRUE(got[i]) << cases[i].url;
        EXPECT_EQ(got[i]->succeeded, cases[i].succeeded) << cases[i].url;
        EXPECT_EQ(got[i]->statusCode, cases[i].status) << cases[i].url;
        // An error text is present exactly when the request failed, even for a 404 or 500 whose
        // transfer itself went through.
        EXPECT_EQ(got[i]->error.empty(), cases[i].succeeded) << cases[i].url;
    }
    // Slot 2 is "/missing": the body of an error answer is passed on as well.
    EXPECT_EQ(got[2]->body, "no such page");
}

TEST_F(HttpClientTest, TransportFailuresAndRefusedAddressesAreReportedInPoll)
{
    // A port nobody listens on: take a free one and close it again.
    std::string closed;
    {
        // The server is destroyed at the end of this block, which frees its port; the address
        // stays well formed but connecting to it should fail.
        LoopbackServer gone({});
        closed = gone.url("/policy_ver_check/policy.json");
    }
    LoopbackServer slow({ { "/slow", { 200, "late", 4000 } } });
    ASSERT_TRUE(slow.running());

    // The build's placeholder server is refused before any lookup could leave for it.
    const std::string urls[] = { closed, "file:///etc/passwd", "ftp://127.0.0.1/x", "", slow.url("/slow"),
        "https://content.spider.invalid/moregame/main.json" };
    std::vector<std::optional<HttpResponse>> got(std::size(urls));
    // The last argument is a timeout of one second, well below the 4000 ms that "/slow" takes to
    // answer.
    for (size_t i = 0; i < std::size(urls); ++i)
        http().get(urls[i], [&got, i](const HttpResponse& response) { got[i] = response; }, 1);
    for (const auto& response : got)
        EXPECT_FALSE(response); // not even a refusal is delivered outside poll()
    ASSERT_TRUE(settle());
    for (size_t i = 0; i < std::size(urls); ++i) {
        ASSERT_TRUE(got[i]) << urls[i];
        EXPECT_FALSE(got[i]->succeeded) << urls[i];
        EXPECT_FALSE(got[i]->error.empty()) << urls[i];
    }
    // Slot 4 is the slow address, slot 5 the placeholder. The first letter is left out so that
    // "Timed out" and "timed out" both match.
    EXPECT_NE(got[4]->error.find("imed out"), std::string::npos) << got[4]->error;
    EXPECT_NE(got[5]->error.find("placeholder"), std::string::npos) << got[5]->error;
}

TEST_F(HttpClientTest, CancelAllDropsEveryCompletion)
{
    LoopbackServer server({ { "/slow", { 200, "late", 1000 } }, { "/ok", { 200, "fine" } } });
    ASSERT_TRUE(server.running());
    int calls = 0;
    http().get(server.url("/slow"), [&](const HttpResponse&) { ++calls; });
    http().get(server.url("/ok"), [&](const HttpResponse&) { ++calls; });
    // Called before any poll, so neither callback can have run yet, not even for an answer that is
    // already in.
    http().cancelAll();
    EXPECT_FALSE(http().hasPending());

    // Later requests still work, and the cancelled ones never call back.
    std::optional<HttpResponse> after;
    http().get(server.url("/ok"), [&](const HttpResponse& response) { after = response; });
    ASSERT_TRUE(settle());
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->succeeded);
    // The condition never holds, so this polls for the full 1.2 seconds, past the 1000 ms delay of
    // "/slow"; a completion that survived the cancel would be counted.
    pollUntil([] { return false; }, 1.2);
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, PathsGoToTheContentServerAndCompletionsMayChain)
{
    LoopbackServer server({ { "/policy_ver_check/policy.json", { 200, "{\"version\":3}" } },
        { "/moregame/main.json", { 200, "[]" } } });
    ASSERT_TRUE(server.running());

    // An address with an unsupported scheme must not become the content server.
    http().setContentServer("ftp://nowhere");
    EXPECT_NE(http().contentServer(), "ftp://nowhere");
    // The base ends in a slash and the paths below begin with one. The server matches paths
    // exactly, so joining them into "//policy_ver_check/..." would give a 404 and the body check
    // would fail.
    http().setContentServer(server.base() + "/");
    EXPECT_EQ(http().contentServer(), server.base() + "/");

    std::string second;
    // The second request is made while poll() is still running the first callback, so the client
    // must allow get() from inside a completion.
    http().get("/policy_ver_check/policy.json", [&](const HttpResponse& first) {
        EXPECT_EQ(first.body, "{\"version\":3}");
        http().get("/moregame/main.json", [&](const HttpResponse& response) { second = response.body; });
    });
    ASSERT_TRUE(settle());
    EXPECT_EQ(second, "[]");

    // Without a setting the environment decides.
    setenv("SPIDER_CONTENT_SERVER", "https://content.test.invalid", 1);
    http().setContentServer("");
    EXPECT_EQ(http().contentServer(), "https://content.test.invalid");
    // The environment belongs to the whole process, so the variable must not stay set for later
    // tests.
    unsetenv("SPIDER_CONTENT_SERVER");
}

TEST_F(HttpClientTest, ABodyOverItsLimitIsAFailureAndNotKept)
{
    const std::string big(300 * 1024, 'x');
    LoopbackServer server({ { "/big", { 200, big } } });
    ASSERT_TRUE(server.running());
    std::optional<HttpResponse> capped, whole;
    // The body is 307200 bytes and the limit 65536, so the transfer has to fail and the part
    // already received must not be handed over.
    http().get(server.url("/big"), [&](const HttpResponse& response) { capped = response; }, 15, 64 * 1024);
    // A limit equal to the body's size is enough: the limit itself is still allowed.
    http().get(server.url("/big"), [&](const HttpResponse& response) { whole = response; }, 15, big.size());
    ASSERT_TRUE(settle());
    ASSERT_TRUE(capped && whole);
    EXPECT_FALSE(capped->succeeded);
    EXPECT_TRUE(capped->body.empty());
    EXPECT_NE(capped->error.find("larger than"), std::string::npos) << capped->error;
    EXPECT_TRUE(whole->succeeded);
    EXPECT_EQ(whole->body.size(), big.size());
}

namespace {

// The HTTP worker's wakeups so far (its context switches), or -1 when it is not running.
long workerWakeups()
{
    // Linux lists each thread of the process as a folder here, with its name in "comm" and its
    // counters in "status".
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name != "spider-http")
            continue;
        std::ifstream status(task.path() / "status");
        long switches = 0;
        for (std::string line; std::getline(status, line);) {
            // Matching only at position 0 keeps "voluntary_ctxt_switches:" from also being found
            // inside the nonvoluntary line. Both counters are added up.
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                switches += std::stol(line.substr(line.find(':') + 1));
        }
        return switches;
    }
    return -1;
}

} // namespace

// With nothing to fetch the worker sleeps through; a request, or an answer arriving late, wakes it at once.
TEST_F(HttpClientTest, AnIdleWorkerSleepsUntilARequestOrATransferWakesIt)
{
    LoopbackServer server({ { "/ok", { 200, "fine" } }, { "/late", { 200, "late", 1500 } } });
    ASSERT_TRUE(server.running());
    std::optional<HttpResponse> first;
    http().get(server.url("/ok"), [&](const HttpResponse& response) { first = response; });
    // Makes sure the worker exists and has finished its work before its wakeups are counted.
    ASSERT_TRUE(settle());
    ASSERT_TRUE(first && first->succeeded);

    const long before = workerWakeups();
    ASSERT_GE(before, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    // A worker waking on a one second timer would show at least three wakeups in 3.5 seconds; one
    // is allowed as a straggler from the first request.
    EXPECT_LE(workerWakeups() - before, 1);

    // Both complete within the bound only if the sleep ends for them: the new request, and the slow answer
    // (the worker waits on its socket, not on a timer).
    std::optional<HttpResponse> late, prompt;
    http().get(server.url("/late"), [&](const HttpResponse& response) { late = response; });
    http().get(server.url("/ok"), [&](const HttpResponse& response) { prompt = response; });
    ASSERT_TRUE(pollUntil([&] { return prompt.has_value(); }, 5));
    // The prompt answer must not have waited for the slow one, which takes 1500 ms.
    EXPECT_FALSE(late);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(late);
    EXPECT_EQ(late->body, "late");
}

// A cancelled request never calls back, and the others go on.
TEST_F(HttpClientTest, CancelDropsOneRequest)
{
    LoopbackServer server({ { "/slow", { 200, "late", 500 } }, { "/ok", { 200, "fine" } } });
    ASSERT_TRUE(server.running());
    int dropped = 0;
    std::optional<HttpResponse> kept;
    // The value returned by get() identifies the request and is what cancel() takes.
    const uint64_t slow = http().get(server.url("/slow"), [&](const HttpResponse&) { ++dropped; });
    http().get(server.url("/ok"), [&](const HttpResponse& response) { kept = response; });
    http().cancel(slow);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->succeeded);
    // Polls past the 500 ms delay of "/slow", when its answer would have arrived.
    pollUntil([] { return false; }, 0.8);
    EXPECT_EQ(dropped, 0);
}
