#include "records/UndoDictionaryCache.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "records/SavedBoardCodec.h"

#include <algorithm>
#include <charconv>
#include <cstring>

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
    // Steps the last save saw are found by identity (they are held, so no new step takes the address of a
    // popped one): a history changes by pushes and pops at its end, and in place only at its newest step (a
    // turn record joins it, an undo takes it apart), which is then at the end of what is the same. The last
    // steps of that are fingerprinted in full; so is a rotating slice of the older ones, so that a change
    // anywhere is still caught within a few saves while a save's cost stays bounded however long the game.
    const size_t known = std::min(steps.size(), m_steps.size());
    size_t same = 0;
    while (same < known && steps[same] == m_steps[same])
        ++same;
    const size_t recent = same - std::min(same, kRecentSteps);
    for (size_t s = recent; s < same; ++s)
        if (fingerprint(steps[s].get()) != m_marks[s]) {
            same = s;
            break;
        }
    if (m_auditFrom >= recent)
        m_auditFrom = 0;
    const size_t auditEnd = std::min(recent, m_auditFrom + kAuditSteps);
    for (size_t s = m_auditFrom; s < auditEnd && s < same; ++s)
        if (fingerprint(steps[s].get()) != m_marks[s]) {
            same = s;
            break;
        }
    m_auditFrom = auditEnd;

    m_steps.resize(same);
    m_marks.resize(same);
    Change change;
    change.firstChanged = same;
    change.startsMidGame = m_startsMidGame;
    change.steps.reserve(steps.size() - same);
    for (size_t s = same; s < steps.size(); ++s) {
        m_steps.push_back(steps[s]);
        m_marks.push_back(fingerprint(steps[s].get()));
        change.steps.push_back(copy ? copyStep(steps[s].get()) : steps[s]);
    }
    return change;
}

UndoDictionaryCache::UndoDictionaryCache() : m_byteCap(engine::FileUtils::kMaxFileBytes)
{
    // The lead is what an entry writes before the step number: the entry of the bare prefix, cut after it.
    for (bool isA : { true, false }) {
        const std::string prefix = SavedBoardCodec::undoKeyPrefix(isA);
        std::string& lead = isA ? m_leadA : m_leadB;
        engine::PropertyList::appendEntry(lead, prefix, "");
        lead.resize(lead.find(prefix) + prefix.size());
    }
    clear();
}

UndoDictionaryCache::StepText UndoDictionaryCache::encode(const StackGameData* step) const
{
    StepText text;
    if (!step)
        return text;
    std::string entry;
    for (bool isA : { true, false }) {
        const std::string prefix = SavedBoardCodec::undoKeyPrefix(isA);
        const size_t lead = (isA ? m_leadA : m_leadB).size();
        SavedBoardCodec::forEachUndoRecord(*step, isA, [&](int g, const std::string& value) {
            // The key without its step number: prefix "][g]".
            entry.clear();
            engine::PropertyList::appendEntry(entry, prefix + "][" + std::to_string(g) + "]", value);
            text.text.append(entry, lead, std::string::npos);
            text.lengths.push_back(static_cast<char>(entry.size() - lead));
        });
        if (isA) {
            text.aEntries = text.lengths.size();
            text.aTextBytes = text.text.size();
        }
    }
    text.tailBytes = text.text.size();
    return text;
}

void UndoDictionaryCache::renumber(StepText& text, int number) const
{
    if (text.number == number)
        return;
    char digits[16];
    const size_t newDigits = static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, number).ptr - digits);
    const size_t oldDigits = text.number < 0 ? 0 : std::to_string(text.number).size();
    std::string out;
    out.reserve(text.tailBytes + text.aEntries * (m_leadA.size() + newDigits)
                + (text.lengths.size() - text.aEntries) * (m_leadB.size() + newDigits));
    size_t at = 0;
    for (size_t e = 0; e < text.lengths.size(); ++e) {
        const std::string& lead = e < text.aEntries ? m_leadA : m_leadB;
        if (text.number >= 0)
            at += lead.size() + oldDigits;
        const size_t length = static_cast<unsigned char>(text.lengths[e]);
        out += lead;
        out.append(digits, newDigits);
        out.append(text.text, at, length);
        at += length;
        if (e + 1 == text.aEntries)
            text.aTextBytes = out.size();
    }
    if (text.aEntries == 0)
        text.aTextBytes = 0;
    text.text = std::move(out);
    text.number = number;
}

// A history cut short says so (its oldest step does not start from the deal); the key sorts after both families.
std::string UndoDictionaryCache::leftOutEntry(size_t keptFrom) const
{
    std::string entry;
    if (keptFrom > 0 || m_textStartsMidGame)
        engine::PropertyList::appendEntry(entry, SavedBoardCodec::kStepsLeftOutKey, std::to_string(keptFrom));
    return entry;
}

// The text's length with the steps from keptFrom on, numbered from 0.
size_t UndoDictionaryCache::fileBytes(size_t keptFrom) const
{
    const size_t steps = m_texts.size();
    const size_t entries = m_entrySums[steps] - m_entrySums[keptFrom];
    std::string frame;
    engine::PropertyList::appendOpening(frame, entries == 0);
    engine::PropertyList::appendClosing(frame, entries == 0);
    size_t bytes = frame.size() + m_byteSums[steps] - m_byteSums[keptFrom] + leftOutEntry(keptFrom).size();
    // Each entry carries its step's new number: count the digits band by band (0..9, 10..99, ...).
    for (size_t low = 0, high = 10, digits = 1; keptFrom + low < steps; low = high, high *= 10, ++digits) {
        const size_t end = std::min(steps, keptFrom + high);
        bytes += digits * (m_entrySums[end] - m_entrySums[keptFrom + low]);
    }
    return bytes;
}

void UndoDictionaryCache::assemble(size_t keptFrom)
{
    const size_t kept = m_texts.size() - keptFrom;
    const bool empty = m_entrySums[m_texts.size()] == m_entrySums[keptFrom];
    const std::vector<int> order = SavedBoardCodec::undoKeyOrder(static_cast<int>(kept));
    std::string opening;
    std::string closing;
    engine::PropertyList::appendOpening(opening, empty);
    engine::PropertyList::appendClosing(closing, empty);
    // Copied straight into a text of the length worked out beforehand: a long history's file is megabytes.
    m_file.resize(fileBytes(keptFrom));
    char* out = m_file.data();
    char* const end = out + m_file.size();
    auto put = [&out, end](const char* from, size_t length) {
        length = std::min(length, static_cast<size_t>(end - out)); // never past the end, whatever the count said
        std::memcpy(out, from, length);
        out += length;
    };
    put(opening.data(), opening.size());
    for (bool isA : { true, false }) {
        for (int s : order) {
            StepText& text = m_texts[keptFrom + static_cast<size_t>(s)];
            renumber(text, s);
            if (isA)
                put(text.text.data(), text.aTextBytes);
            else
                put(text.text.data() + text.aTextBytes, text.text.size() - text.aTextBytes);
        }
    }
    const std::string leftOut = leftOutEntry(keptFrom);
    put(leftOut.data(), leftOut.size());
    put(closing.data(), closing.size());
    if (out != end)
        engine::logf("undo cache: the history's text came out %s than counted", out < end ? "shorter" : "longer");
}

void UndoDictionaryCache::apply(const Change& change)
{
    size_t same = change.firstChanged;
    if (same > m_texts.size()) {
        // The halves never drift apart in use; if they did, the file would miss steps: say so.
        engine::logf("undo cache: change from step %zu but only %zu steps known", same, m_texts.size());
        same = m_texts.size();
    }
    m_textStartsMidGame = change.startsMidGame;
    m_texts.resize(same);
    m_entrySums.resize(same + 1);
    m_byteSums.resize(same + 1);
    for (const auto& step : change.steps) {
        StepText text = encode(step.get());
        const size_t bEntries = text.lengths.size() - text.aEntries;
        m_entrySums.push_back(m_entrySums.back() + text.lengths.size());
        m_byteSums.push_back(m_byteSums.back() + text.tailBytes + text.aEntries * m_leadA.size()
                             + bEntries * m_leadB.size());
        m_texts.push_back(std::move(text));
    }

    // The fewest oldest steps left out for the rest to fit: the length falls as keptFrom grows.
    size_t low = 0;
    size_t high = m_texts.size();
    while (low < high) {
        size_t middle = low + (high - low) / 2;
        if (fileBytes(middle) <= m_byteCap)
            high = middle;
        else
            low = middle + 1;
    }
    m_keptFrom = low;
    if (m_keptFrom > 0 && !m_leftOutLogged) {
        m_leftOutLogged = true;
        engine::logf("undo history of %zu steps is longer than its file may be: the oldest %zu are not saved",
            m_texts.size(), m_keptFrom);
    }
    m_fileCurrent = false;
}

const std::string& UndoDictionaryCache::text()
{
    if (!m_fileCurrent) {
        assemble(m_keptFrom);
        m_fileCurrent = true;
    }
    return m_file;
}

const std::string& UndoDictionaryCache::update(const StackGameDataArray& steps)
{
    apply(diff(steps, false));
    return text();
}

void UndoDictionaryCache::clear()
{
    m_steps.clear();
    m_marks.clear();
    m_auditFrom = 0;
    m_startsMidGame = false;
    m_textStartsMidGame = false;
    m_texts.clear();
    m_entrySums.assign(1, 0);
    m_byteSums.assign(1, 0);
    m_keptFrom = 0;
    m_leftOutLogged = false;
    m_file.clear();
    m_fileCurrent = false;
}
