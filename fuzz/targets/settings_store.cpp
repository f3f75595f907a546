// The settings store's file ("UserDefault.xml"): whatever it holds, reading gives values or defaults, a bad
// file is kept aside, and a value set afterwards survives a flush and a reload next to what was read.
#include "engine/FileUtils.h"
#include "engine/SettingsStore.h"
#include "fuzz/FuzzSupport.h"

namespace {
const char* const kKeys[] = {"AGREE_SAVETIME", "POLICY_VER", "CDN_CHKDAY", "GDPR_COUNTRY", "GDPR_AGREE", "GDPR_CHECK_ON"};
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::setUpProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::clearWritableFolder();
    fuzz::writeFile("UserDefault.xml", fuzz::bytesOf(data, size));
    auto& store = engine::SettingsStore::getInstance();
    store.reload();

    std::string before[std::size(kKeys)];
    for (size_t i = 0; i < std::size(kKeys); ++i) {
        before[i] = store.getStringForKey(kKeys[i], "(absent)");
        store.getIntegerForKey(kKeys[i], -1);
        store.getBoolForKey(kKeys[i], true);
    }
    store.setStringForKey("FUZZ_WRITTEN", "a <b> & \"c\"\r\n");
    if (!store.flush())
        fuzz::broken("the store could not save");
    store.reload();
    if (store.getStringForKey("FUZZ_WRITTEN") != "a <b> & \"c\"\r\n")
        fuzz::broken("a value set after reading did not survive a reload");
    for (size_t i = 0; i < std::size(kKeys); ++i)
        if (store.getStringForKey(kKeys[i], "(absent)") != before[i])
            fuzz::broken("a value read from the file changed through a save and a reload");
    return 0;
}
