// The more-games documents from the content server: the main document, a category document, and the file names
// their addresses become. Whatever the server sends, a stored name stays a plain file name in the data folder.
#include "fuzz/FuzzSupport.h"
#include "promo/MoreManager.h"

namespace {
void checkFileName(const std::string& address)
{
    const std::string name = MoreManager::downloadFileName(address);
    if (name.empty())
        return;
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name.front() == '.'
        || name.find("..") != std::string::npos)
        fuzz::broken("a download would be stored outside a plain file name");
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f)
            fuzz::broken("a download's file name holds a control character");
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::setUpProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes = fuzz::bytesOf(data, size);
    checkFileName(MoreManager::categoryAddress(bytes, "com.velmora.Tarnwell"));
    for (VELM_OS os : {eVELM_OS_Android, eVELM_OS_iOS}) {
        MoreManager::Device device;
        device.os = os;
        device.ownAppId = "com.velmora.Tarnwell";
        device.country = "KR";
        auto category = MoreManager::parseCategory(bytes, device);
        if (!category)
            continue;
        if (category->pictures.size() > 6)
            fuzz::broken("more than six decoration pictures");
        for (const std::string& picture : category->pictures)
            checkFileName(picture + ".png");
        for (const auto& entry : category->entries)
            checkFileName(entry.iconAddress + ".webp");
    }
    checkFileName(std::string(bytes));
    return 0;
}
