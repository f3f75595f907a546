/*
 * Turns each host call into a Call entry, the method's name plus its arguments, appended to one
 * list in call order; nothing else is carried out. Lookups are listed too and then answer from the
 * language, country and package fields. callsJson renders the list, which grows until clearCalls
 * empties it.
 */
#include "host/recording/RecordingHost.h"

namespace host {

RecordingHost& RecordingHost::shared()
{
    static RecordingHost instance;
    return instance;
}

void RecordingHost::record(std::string method, std::vector<Argument> arguments)
{
    m_calls.push_back(Call{std::move(method), std::move(arguments)});
}

void RecordingHost::doJniMessage(int code, int value, int value2)
{
    // The name is plain text that ends up in the dump, so renaming a method means changing its
    // text as well.
    record("doJniMessage", {code, value, value2});
}

void RecordingHost::doJniMessageInt(int code, int value, int value2)
{
    record("doJniMessageInt", {code, value, value2});
}

void RecordingHost::doSaveGamePath(const std::string& resultPath, const std::string& etcPath)
{
    record("doSaveGamePath", {resultPath, etcPath});
}

void RecordingHost::doSaveGame_SaveInfo(int kind, const std::string& name, const std::string& path)
{
    record("doSaveGame_SaveInfo", {kind, name, path});
}

void RecordingHost::doSaveGame_LoadInfo(int kind, const std::string& name, const std::string& path)
{
    record("doSaveGame_LoadInfo", {kind, name, path});
}

void RecordingHost::doMsgToast(const std::string& text) { record("doMsgToast", {text}); }

void RecordingHost::doAnalytics_ScreenName(const std::string& name)
{
    record("doAnalytics_ScreenName", {name});
}

void RecordingHost::doAnalytics_Event(const std::string& category, const std::string& action,
                                      const std::string& label)
{
    record("doAnalytics_Event", {category, action, label});
}

void RecordingHost::doGameCall(const std::string& target) { record("doGameCall", {target}); }

std::string RecordingHost::agm_getLanguage()
{
    record("agm_getLanguage", {});
    // Both language lookups read m_language, so setLanguage changes the two together.
    return m_language;
}

std::string RecordingHost::agm_getPackage()
{
    record("agm_getPackage", {});
    return m_package;
}

void RecordingHost::agm_openUrl(const std::string& url) { record("agm_openUrl", {url}); }

std::string RecordingHost::gdpr_getLanguage()
{
    record("gdpr_getLanguage", {});
    return m_language;
}

std::string RecordingHost::gdpr_getCountry()
{
    record("gdpr_getCountry", {});
    return m_country;
}

void RecordingHost::gdpr_openUrl(const std::string& url) { record("gdpr_openUrl", {url}); }

Json::Value RecordingHost::callsJson() const
{
    // Typed as an array from the start, so an empty list gives [] and not null.
    Json::Value out(Json::arrayValue);
    for (const auto& call : m_calls) {
        Json::Value entry(Json::arrayValue);
        entry.append(call.method);
        for (const auto& argument : call.arguments) {
            // Numbers stay JSON numbers: values 3, 0, 1 give ["doJniMessage", 3, 0, 1]. With int
            // ruled out, the variant must hold a string, so std::get below cannot throw.
            if (const int* number = std::get_if<int>(&argument))
                entry.append(*number);
            else
                entry.append(std::get<std::string>(argument));
        }
        out.append(entry);
    }
    return out;
}

} // namespace host
