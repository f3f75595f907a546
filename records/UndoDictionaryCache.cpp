#include "records/UndoDictionaryCache.h"

#include "engine/ForkJoin.h"
#include "engine/Log.h"
#include "records/SavedBoardCodec.h"

#include <algorithm>

namespace {

// A cheap multiply-xor step per word and one strong finish per step: a save fingerprints every step of the
// history (so a record changed in place is caught), and for a long game that is most of the table's share.
inline uint64_t add(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001b3ULL + (h >> 29); }

uint64_t finish(uint64_t h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

uint64_t fingerprint(const StackGameData* step)
{
    uint64_t h = add(0xcbf29ce484222325ULL, reinterpret_cast<uintptr_t>(step));
    if (!step)
        return finish(h);
    for (const auto* array : { &step->m_aACardPostionInfo, &step->m_aBCardPostionInfo }) {
        h = add(h, array->size());
        for (const auto& record : *array) {
            if (!record) {
                h = add(h, 0x6e756c6cULL);
                continue;
            }
            const CardInfo& c = *record->m_CCardInfo;
            const PosData& p = *record->m_CPosData;
            h = add(h, static_cast<uint32_t>(c.m_nIdxNumber) | uint64_t(static_cast<uint32_t>(c.m_nColor)) << 32);
            h = add(h, static_cast<uint32_t>(c.m_nNumber) | uint64_t(static_cast<uint32_t>(p.m_tPosKind)) << 32);
            h = add(h, static_cast<uint32_t>(p.m_nPosX) | uint64_t(static_cast<uint32_t>(p.m_nPosY)) << 32);
            h = add(h, (c.m_bOpen ? 1u : 0u) | (record->m_bOpen ? 2u : 0u));
        }
    }
    return finish(h);
}

} // namespace

engine::RefPtr<StackGameData> UndoDictionaryCache::copyStep(const StackGameData* step)
{
    if (!step)
        return nullptr;
    auto copy = StackGameData::createWithUndoData(nullptr, nullptr);
    auto copyArray = [](const CardMoveInfoArray& from, CardMoveInfoArray& to) {
        to.reserve(from.size());
        for (const auto& record : from)
            to.push_back(record ? CardMoveInfo::createWithCardMoveInfo(record->m_CCardInfo.get(), record->m_CPosData.get(),
                                                                      record->m_bOpen)
                                : nullptr);
    };
    copyArray(step->m_aACardPostionInfo, copy->m_aACardPostionInfo);
    copyArray(step->m_aBCardPostionInfo, copy->m_aBCardPostionInfo);
    return copy;
}

UndoDictionaryCache::Change UndoDictionaryCache::diff(const StackGameDataArray& steps, bool copy)
{
    std::vector<uint64_t> marks(steps.size());
    // A long history is read in slices on helper threads while this one waits on them: nothing changes the
    // steps meanwhile, and only plain pointers are read (no reference count is touched).
    constexpr size_t kSliceSteps = 4096;
    const size_t slices = std::min<size_t>(4, (steps.size() + kSliceSteps - 1) / kSliceSteps);
    auto mark = [&](size_t slice) {
        size_t begin = steps.size() * slice / std::max<size_t>(slices, 1);
        size_t end = steps.size() * (slice + 1) / std::max<size_t>(slices, 1);
        for (size_t s = begin; s < end; ++s)
            marks[s] = fingerprint(steps[s].get());
    };
    engine::forkJoin(slices, mark);
    size_t same = 0;
    while (same < std::min(marks.size(), m_marks.size()) && marks[same] == m_marks[same])
        ++same;
    Change change;
    change.firstChanged = same;
    change.steps.reserve(steps.size() - same);
    for (size_t s = same; s < steps.size(); ++s)
        change.steps.push_back(copy ? copyStep(steps[s].get()) : steps[s]);
    m_marks = std::move(marks);
    return change;
}

const engine::Dictionary& UndoDictionaryCache::apply(const Change& change)
{
    size_t same = change.firstChanged;
    if (same > m_records.size()) {
        // The halves never drift apart in use; if they did, the file would miss steps: say so.
        engine::logf("undo cache: change from step %zu but only %zu steps known", same, m_records.size());
        same = m_records.size();
    }
    if (same == 0) {
        // Nothing to keep: the bulk writer builds the keys in order, faster than one by one.
        m_dictionary.clear();
        SavedBoardCodec::writeUndo(change.steps, m_dictionary);
        m_records.clear();
        for (const auto& step : change.steps)
            m_records.push_back(step ? step->m_aACardPostionInfo.size() : 0);
        return m_dictionary;
    }
    for (size_t s = same; s < m_records.size(); ++s)
        SavedBoardCodec::eraseUndoStep(static_cast<int>(s), m_records[s], m_dictionary);
    m_records.resize(same);
    for (size_t i = 0; i < change.steps.size(); ++i) {
        size_t records = 0;
        if (const StackGameData* step = change.steps[i].get()) {
            SavedBoardCodec::writeUndoStep(*step, static_cast<int>(same + i), m_dictionary);
            records = step->m_aACardPostionInfo.size();
        }
        m_records.push_back(records);
    }
    return m_dictionary;
}

const engine::Dictionary& UndoDictionaryCache::update(const StackGameDataArray& steps) { return apply(diff(steps, false)); }

void UndoDictionaryCache::clear()
{
    m_marks.clear();
    m_records.clear();
    m_dictionary.clear();
}
