/*
 * Ties a test's private directory and its recording of the log to the lifetime of two objects.
 */
#include "tests/engine/services/TempFolder.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <cstdlib>
#include <filesystem>

namespace servicestest {

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "spider-services-XXXXXX").string();
    // mkdtemp fills in the X's in place, so it needs the string's own writable buffer.
    char* made = ::mkdtemp(pattern.data());
    m_path = std::string(made ? made : "/tmp") + "/";
    engine::FileUtils::getInstance().setWritablePath(m_path);
}

TempFolder::~TempFolder()
{
    // The error_code overload does not throw on a failed removal; an exception leaving a
    // destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

LogCapture::LogCapture()
{
    // The callback holds this, so the destructor has to remove it.
    m_handle = engine::Log::addObserver([this](const std::string& line) { m_lines += line + "\n"; });
}

LogCapture::~LogCapture() { engine::Log::removeObserver(m_handle); }

bool LogCapture::contains(const std::string& fragment) const { return m_lines.find(fragment) != std::string::npos; }

} // namespace servicestest
