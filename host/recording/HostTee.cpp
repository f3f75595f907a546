/*
 * Forwards each host call twice with the same arguments, first to the recorder and then to the
 * acting host, one after the other on the caller's thread. Calls without a result go to both
 * alike; lookups ask both but return the acting host's answer alone. The class holds just two
 * references, so both hosts must outlive it. A call added to Host needs both forwards here, or it
 * is either absent from the recording or has no effect.
 */
#include "host/recording/HostTee.h"

namespace host {

// The recorder goes first: a call the acting host answers at once is listed before its answer.
void HostTee::doJniMessage(int code, int value, int value2)
{
    m_recorder.doJniMessage(code, value, value2);
    m_acting.doJniMessage(code, value, value2);
}

void HostTee::doJniMessageInt(int code, int value, int value2)
{
    m_recorder.doJniMessageInt(code, value, value2);
    m_acting.doJniMessageInt(code, value, value2);
}

void HostTee::doSaveGamePath(const std::string& resultPath, const std::string& etcPath)
{
    m_recorder.doSaveGamePath(resultPath, etcPath);
    m_acting.doSaveGamePath(resultPath, etcPath);
}

void HostTee::doSaveGame_SaveInfo(int kind, const std::string& name, const std::string& path)
{
    m_recorder.doSaveGame_SaveInfo(kind, name, path);
    m_acting.doSaveGame_SaveInfo(kind, name, path);
}

void HostTee::doSaveGame_LoadInfo(int kind, const std::string& name, const std::string& path)
{
    m_recorder.doSaveGame_LoadInfo(kind, name, path);
    m_acting.doSaveGame_LoadInfo(kind, name, path);
}

void HostTee::doMsgToast(const std::string& text)
{
    m_recorder.doMsgToast(text);
    m_acting.doMsgToast(text);
}

void HostTee::doAnalytics_ScreenName(const std::string& name)
{
    m_recorder.doAnalytics_ScreenName(name);
    m_acting.doAnalytics_ScreenName(name);
}

void HostTee::doAnalytics_Event(const std::string& category, const std::string& action, const std::string& label)
{
    m_recorder.doAnalytics_Event(category, action, label);
    m_acting.doAnalytics_Event(category, action, label);
}

void HostTee::doGameCall(const std::string& target)
{
    m_recorder.doGameCall(target);
    m_acting.doGameCall(target);
}

std::string HostTee::agm_getLanguage()
{
    // The recorder's answer is dropped; it is asked so that the lookup appears among its calls.
    m_recorder.agm_getLanguage();
    return m_acting.agm_getLanguage();
}

std::string HostTee::agm_getPackage()
{
    m_recorder.agm_getPackage();
    return m_acting.agm_getPackage();
}

void HostTee::agm_openUrl(const std::string& url)
{
    m_recorder.agm_openUrl(url);
    m_acting.agm_openUrl(url);
}

std::string HostTee::gdpr_getLanguage()
{
    m_recorder.gdpr_getLanguage();
    return m_acting.gdpr_getLanguage();
}

std::string HostTee::gdpr_getCountry()
{
    // With a recorder set to "us" and an acting host that answers "kr", the caller gets "kr" and
    // the recorder still lists the lookup.
    m_recorder.gdpr_getCountry();
    return m_acting.gdpr_getCountry();
}

void HostTee::gdpr_openUrl(const std::string& url)
{
    m_recorder.gdpr_openUrl(url);
    m_acting.gdpr_openUrl(url);
}

} // namespace host
