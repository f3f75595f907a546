#pragma once
// A fresh folder for one test, removed afterwards; also points the writable directory at it.
#include <string>

namespace servicestest {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; } // ends in '/'
    std::string file(const std::string& name) const { return m_path + name; }

private:
    std::string m_path;
};

// Lines the debug log wrote while this object lived.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    bool contains(const std::string& fragment) const;

private:
    int m_handle;
    std::string m_lines;
};

} // namespace servicestest
