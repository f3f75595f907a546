/*
 * Fills a map from command name to function; each function checks its text arguments and then
 * makes a call into the game that a host application would make. A command returns true once the
 * call is made; on bad arguments it returns what fail returns, before anything reaches the game.
 * The functions hold their own copies of fail, so they stay usable after registerInto returns. The
 * integer and text setters come from small tables of name and member pointer, and look up the
 * shared hNetworkMessage when a command runs, not when it is registered.
 */
#include "app/HostCommands.h"

#include "engine/Log.h"
#include "host/HostEntryPoints.h"
#include "host/hNetworkMessage.h"
#include "promo/MoreManager.h"

#include <charconv>

namespace app {

namespace {

// from_chars stops at the first character that does not fit, so the end check is what refuses
// "12x". Empty text, a leading plus sign and a number too large for int fail too.
bool parseInt(const std::string& text, int& out)
{
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// "-" stands for a missing string.
std::string stringArgument(const std::string& text) { return text == "-" ? std::string() : text; }

} // namespace

void HostCommands::registerInto(std::map<std::string, Command>& commands, Fail fail)
{
    commands["host"] = [fail](const Arguments& a) {
        int parameter = 0;
        if (a.empty() || a.size() > 2 || a[0].size() != 1)
            return fail("usage: host LETTER [PARAMETER]");
        if (a.size() == 2 && (!parseInt(a[1], parameter) || parameter < -128 || parameter > 255))
            return fail("the parameter is one byte");
        // Values from 128 to 255 turn into the negative signed char with the same bits, so 200 is
        // sent as -56. With no PARAMETER the second byte is 0.
        const signed char message[2] = {static_cast<signed char>(a[0][0]), static_cast<signed char>(parameter)};
        host::HostEntryPoints::message(message, 2);
        return true;
    };
    struct IntCommand {
        const char* name;
        void (hNetworkMessage::*set)(int);
    };
    for (const IntCommand& command : {IntCommand{"hostlang", &hNetworkMessage::setLanguageIdx},
             IntCommand{"hostcountry", &hNetworkMessage::setCountryCode},
             IntCommand{"hostver", &hNetworkMessage::setVerCode}}) {
        // name and set are copied into the function because the loop variable is gone by the time
        // the command runs.
        commands[command.name] = [fail, name = command.name, set = command.set](const Arguments& a) {
            int value = 0;
            if (a.size() != 1 || !parseInt(a[0], value))
                return fail(std::string("usage: ") + name + " N");
            (hNetworkMessage::SharedInstance()->*set)(value);
            return true;
        };
    }
    struct TextCommand {
        const char* name;
        void (hNetworkMessage::*set)(const char*);
    };
    for (const TextCommand& command : {TextCommand{"menation", &hNetworkMessage::setMeNation},
             TextCommand{"enemyname", &hNetworkMessage::RiceiveEnemyName},
             TextCommand{"enemynation", &hNetworkMessage::setEnemyNation}}) {
        commands[command.name] = [fail, name = command.name, set = command.set](const Arguments& a) {
            if (a.size() != 1)
                return fail(std::string("usage: ") + name + " TEXT");
            (hNetworkMessage::SharedInstance()->*set)(stringArgument(a[0]).c_str());
            return true;
        };
    }
    // The more-games manager's two host entry points; "-" is a missing string.
    commands["moreset"] = [fail](const Arguments& a) {
        int screen = 0, flag = 0;
        if (a.size() != 7 || !parseInt(a[5], screen) || !parseInt(a[6], flag))
            return fail("usage: moreset OS TYPE COUNTRY APPID X SCREEN FLAG");
        // Here "-" becomes a null pointer, while the text setters above send an empty string for
        // it. The pointers lead into a, so they hold only while the command runs.
        auto text = [&a](size_t i) { return a[i] == "-" ? nullptr : a[i].c_str(); };
        MoreManager::NativeMoreSet(text(0), text(1), text(2), text(3), text(4), screen, flag);
        return true;
    };
    commands["installed"] = [fail](const Arguments& a) {
        if (a.size() != 1)
            return fail("usage: installed PKG");
        MoreManager::NativeInstallPackage(a[0].c_str());
        return true;
    };
}

} // namespace app
