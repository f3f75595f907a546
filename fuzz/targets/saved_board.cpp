// The board files (both retry deals and the unfinished Classic game) as the game control object loads them
// at start: any bytes are installed whole or not at all, and what is installed saves and loads back the same.
#include "fuzz/FuzzSupport.h"
#include "records/SavedBoardCodec.h"
#include "records/hGameControl.h"

namespace {

engine::Dictionary encoded(PosInfo& board)
{
    engine::Dictionary d;
    SavedBoardCodec::writeBoard(board, false, d);
    return d;
}

void roundTrip(hGameControl& control, _saveGameDataKind kind, engine::RefPtr<PosInfo>& slot)
{
    if (!slot)
        return;
    auto saved = PosInfo::create();
    saved->setPosInfo(slot.get());
    control.savePosInfo(kind, saved.get());
    engine::Dictionary written = encoded(*saved);
    slot.reset();
    control.loadPosInfo(kind);
    if (!slot || encoded(*slot) != written)
        fuzz::broken("an installed board did not load back as it was saved");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::setUpProcess();
    hGameControl::shareInstance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes = fuzz::bytesOf(data, size);
    fuzz::clearWritableFolder();
    for (const char* file : {hGameControl::kRetryClassicFile, hGameControl::kRetryStageFile, hGameControl::kNowClassicFile})
        fuzz::writeFile(file, bytes);

    hGameControl& control = *hGameControl::shareInstance();
    control.m_CRetryClassicPosInfo.reset();
    control.m_CRetryStagePosInfo.reset();
    control.m_CNowClassicPosInfo.reset();
    control.loadPosInfo(eSaveKind_RetryClassicMode);
    control.loadPosInfo(eSaveKind_RetryStageMode);
    control.loadPosInfo(eSaveKind_NowClassicMode);
    control.isPosInfo(eSaveKind_NowClassicMode);

    // The codec itself under every level the game plays.
    if (auto dictionary = engine::PropertyList::parseDictionary(bytes))
        for (int level = 0; level <= 3; ++level)
            SavedBoardCodec::readBoard(*dictionary, level);

    roundTrip(control, eSaveKind_RetryClassicMode, control.m_CRetryClassicPosInfo);
    roundTrip(control, eSaveKind_RetryStageMode, control.m_CRetryStagePosInfo);
    roundTrip(control, eSaveKind_NowClassicMode, control.m_CNowClassicPosInfo);
    control.removeDataFile();
    return 0;
}
