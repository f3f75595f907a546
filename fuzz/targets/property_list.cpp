// The property-list reader: every saved record, board, undo history and the particle file go through it.
// A file and the same bytes in memory read alike, and what was read writes back to the same dictionary.
#include "engine/PropertyList.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::setUpProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes = fuzz::bytesOf(data, size);
    auto fromMemory = engine::PropertyList::parseDictionary(bytes);

    fuzz::writeFile("input.plist", bytes);
    auto fromFile = engine::PropertyList::readDictionary(fuzz::setUpProcess() + "input.plist");
    if (fromFile != fromMemory)
        fuzz::broken("a file and its bytes in memory read differently");

    if (fromMemory) {
        auto again = engine::PropertyList::parseDictionary(engine::PropertyList::serialize(*fromMemory));
        if (again != fromMemory)
            fuzz::broken("a dictionary read back from its own text differs");
    }
    return 0;
}
