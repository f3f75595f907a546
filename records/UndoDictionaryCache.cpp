#include "records/UndoDictionaryCache.h"

#include "records/SavedBoardCodec.h"

#include <algorithm>

namespace {

uint64_t mix(uint64_t h, uint64_t v)
{
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
}

uint64_t fingerprint(const StackGameData* step)
{
    uint64_t h = mix(0, reinterpret_cast<uintptr_t>(step));
    if (!step)
        return h;
    for (const auto* array : { &step->m_aACardPostionInfo, &step->m_aBCardPostionInfo }) {
        h = mix(h, array->size());
        for (const auto& record : *array) {
            if (!record) {
                h = mix(h, 0x6e756c6cULL);
                continue;
            }
            const CardInfo& c = *record->m_CCardInfo;
            const PosData& p = *record->m_CPosData;
            h = mix(h, static_cast<uint32_t>(c.m_nIdxNumber) | uint64_t(static_cast<uint32_t>(c.m_nColor)) << 32);
            h = mix(h, static_cast<uint32_t>(c.m_nNumber) | uint64_t(static_cast<uint32_t>(p.m_tPosKind)) << 32);
            h = mix(h, static_cast<uint32_t>(p.m_nPosX) | uint64_t(static_cast<uint32_t>(p.m_nPosY)) << 32);
            h = mix(h, (c.m_bOpen ? 1u : 0u) | (record->m_bOpen ? 2u : 0u));
        }
    }
    return h;
}

} // namespace

const engine::Dictionary& UndoDictionaryCache::update(const StackGameDataArray& steps)
{
    std::vector<uint64_t> marks(steps.size());
    for (size_t s = 0; s < steps.size(); ++s)
        marks[s] = fingerprint(steps[s].get());
    size_t same = 0;
    while (same < std::min(marks.size(), m_steps.size()) && marks[same] == m_steps[same].fingerprint)
        ++same;
    if (same == 0) {
        // Nothing to keep: the bulk writer builds the keys in order, faster than one by one.
        m_dictionary.clear();
        SavedBoardCodec::writeUndo(steps, m_dictionary);
        m_steps.clear();
        for (size_t s = 0; s < steps.size(); ++s)
            m_steps.push_back({ marks[s], steps[s] ? steps[s]->m_aACardPostionInfo.size() : 0 });
        return m_dictionary;
    }
    for (size_t s = same; s < m_steps.size(); ++s)
        SavedBoardCodec::eraseUndoStep(static_cast<int>(s), m_steps[s].records, m_dictionary);
    m_steps.resize(same);
    for (size_t s = same; s < steps.size(); ++s) {
        size_t records = 0;
        if (const StackGameData* step = steps[s].get()) {
            SavedBoardCodec::writeUndoStep(*step, static_cast<int>(s), m_dictionary);
            records = step->m_aACardPostionInfo.size();
        }
        m_steps.push_back({ marks[s], records });
    }
    return m_dictionary;
}

void UndoDictionaryCache::clear()
{
    m_steps.clear();
    m_dictionary.clear();
}
