/*
 * Joins the desktop features to the application through the FrontEnd interface. Host set-up,
 * screenshots and the asset folder are passed straight to their own modules. installGameHooks()
 * prepares deals, statistics and redo for a run and then attaches the table observer and the
 * verdict's frame service. The script commands and the dump work on the same shared objects, so a
 * script acts on and reads the state the game itself uses.
 */
#include "app/desktop/DesktopFrontEnd.h"

#include "app/desktop/DesktopDealNumbers.h"
#include "app/desktop/DesktopDemo.h"
#include "app/desktop/DesktopRedo.h"
#include "app/desktop/DesktopStatistics.h"
#include "app/desktop/DesktopTableObserver.h"
#include "app/desktop/DesktopTitle.h"
#include "app/desktop/DesktopVerdict.h"
#include "engine/Director.h"
#include "app/desktop/HostSetup.h"
#include "engine/AssetFolder.h"
#include "engine/headless/Screenshot.h"

#include <json/json.h>

namespace app {

DesktopFrontEnd& DesktopFrontEnd::shared()
{
    static DesktopFrontEnd frontEnd;
    return frontEnd;
}

void DesktopFrontEnd::installHost(const AppOptions& options) { HostSetup::install(options); }

void DesktopFrontEnd::releaseHost() { HostSetup::shutdown(); }

bool DesktopFrontEnd::saveScreenshot(const std::string& path) { return engine::Screenshot::save(path); }

std::string DesktopFrontEnd::builtInAssets() { return engine::AssetFolder::forThisProgram(); }

void DesktopFrontEnd::installGameHooks(const AppOptions& options)
{
    // Deal numbers, statistics and redo steps are reset before the observer is installed, so
    // nothing it reports is mixed with the state of an earlier run.
    DesktopDealNumbers::shared().configure(options);
    DesktopStatistics::shared().reload();
    DesktopRedo::shared().forget();
    TableObserver::install(&DesktopTableObserver::shared());
    // Kept across calls, with 0 for no service yet. A second call removes the earlier service
    // before adding one, so the verdict's frame() is not run twice a frame.
    static int verdictService = 0;
    if (verdictService)
        engine::Director::getInstance().removeFrameService(verdictService);
    verdictService = engine::Director::getInstance().addFrameService([] { DesktopVerdict::shared().frame(); },
                                                                     [] { return DesktopVerdict::shared().searching(); });
}

void DesktopFrontEnd::addScriptCommands(std::map<std::string, ScriptCommand>& commands,
                                        std::function<bool(const std::string&)> fail)
{
    // `fail` is captured by value because the command stays in the map after this function has
    // returned. Its result becomes the command's own result.
    commands["redo"] = [fail](const std::vector<std::string>& a) {
        if (!a.empty())
            return fail("usage: redo");
        if (!DesktopRedo::shared().redo())
            return fail("nothing can be redone now");
        return true;
    };
    commands["demo"] = [fail](const std::vector<std::string>& a) {
        if (!a.empty())
            return fail("usage: demo");
        // start() gives one false for several causes, among them a race, a held card or a demo
        // already running, so the message names just the usual needs.
        if (!DesktopDemo::shared().start())
            return fail("the demo cannot play now (it needs --solver-hint and the table's hint button)");
        return true;
    };
}

Json::Value DesktopFrontEnd::statisticsDump()
{
    const DesktopStatistics::Data& data = DesktopStatistics::shared().data();
    // A record not yet set is written as null, which keeps it apart from a real value of 0.
    auto best = [](const std::optional<int>& value) { return value ? Json::Value(*value) : Json::Value(); };
    Json::Value out(Json::objectValue);
    for (int row = 0; row < DesktopStatistics::kRowCount; ++row) {
        // A reference into the shared statistics: the dump shows them as they stand at this moment
        // and changes nothing.
        const DesktopStatistics::Record& r = data.rows[size_t(row)];
        Json::Value record(Json::objectValue);
        record["played"] = r.played;
        record["won"] = r.won;
        record["wonWithHints"] = r.wonWithHints;
        record["streak"] = r.streak;
        record["longestStreak"] = r.longestStreak;
        record["bestScore"] = best(r.bestScore);
        record["bestTime"] = best(r.bestTime);
        record["fewestMoves"] = best(r.fewestMoves);
        out[DesktopStatistics::rowName(row)] = record;
    }
    return out;
}

void DesktopFrontEnd::addToDump(Json::Value& dump)
{
    // The cast names one of the JSON library's integer types, since size_t is not the same type on
    // every platform and may match no single constructor.
    dump["redo"] = Json::UInt64(DesktopRedo::shared().steps().size());
    dump["statistics"] = statisticsDump();
    auto deal = DesktopDealNumbers::shared().current();
    // Zero is a deal number like any other, so an unknown number is null and not 0.
    dump["deal"] = deal ? Json::Value(Json::UInt(*deal)) : Json::Value();
    dump["title"] = DesktopTitle::current();
    Json::Value demo(Json::objectValue);
    demo["running"] = DesktopDemo::shared().running();
    // After a demo has ended this still holds its move count, so a script can read it once
    // "running" is false.
    demo["moves"] = DesktopDemo::shared().movesPlayed();
    dump["demo"] = demo;
    const std::string verdict = DesktopVerdict::shared().current();
    // An empty text means there is no verdict to show, and it is dumped as null.
    dump["verdict"] = verdict.empty() ? Json::Value() : Json::Value(verdict);
}

} // namespace app
