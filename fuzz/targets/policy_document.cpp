// The policy version document from the content server: any bytes are read or refused, never a crash.
#include "consent/AgreeManager.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::setUpProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes = fuzz::bytesOf(data, size);
    auto first = AgreeManager::parsePolicyDocument(bytes);
    auto second = AgreeManager::parsePolicyDocument(bytes);
    if (first.has_value() != second.has_value()
        || (first && (first->version != second->version || first->chkday != second->chkday)))
        fuzz::broken("the same document read twice reads differently");
    return 0;
}
