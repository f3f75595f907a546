/*
 * Ties each new Classic deal to a number and remembers which number the game on the table came
 * from. A number passes through three stages: requested or seeded, then m_dealing once
 * numberForNewDeal() has handed it out, then m_current when dealStarted() reports the new deal. At
 * that last step the number is written to a file beside a hash of the layout. For a deal that is
 * not newly numbered, dealStarted() compares the layout's hash with the file and takes the stored
 * number only if they agree.
 */
#include "app/desktop/DesktopDealNumbers.h"

#include "app/AppOptions.h"
#include "app/desktop/DesktopShortcuts.h"
#include "app/MenuItemFinder.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SharedRandom.h"
#include "records/RecordFiles.h"
#include "records/hGameControl.h"
#include "table/SpiderGameScene.h"

#include <charconv>
#include <cstdio>
#include <sstream>

namespace app {

namespace {

constexpr const char* kHeader = "spider deal 1";
constexpr size_t kFingerprintLength = 16;

// Mixes one row into the hash, with a marker ahead of it so that the same cards split differently
// between neighbouring rows give a different sequence. A null row adds the marker alone, just as
// an empty one does.
void addRow(uint64_t& hash, const CardRowInfo* row)
{
    auto mix = [&hash](uint64_t value) {
        hash ^= value;
        hash *= 1099511628211ull; // FNV-1a
    };
    mix(0xffff);
    if (!row)
        return;
    // Three fields are packed into one value: index 5, colour 2 and number 13 give 0x05020d.
    // Position counts through the order of mixing, so two cards swapped within a row change the
    // input too.
    for (int i = 0; i < row->count(); ++i)
        if (const CardInfo* card = row->getCardInfo(i))
            mix(static_cast<uint64_t>(card->m_nIdxNumber) << 16 | static_cast<uint64_t>(card->m_nColor) << 8 |
                static_cast<uint64_t>(card->m_nNumber));
}

} // namespace

DesktopDealNumbers& DesktopDealNumbers::shared()
{
    static DesktopDealNumbers numbers;
    return numbers;
}

void DesktopDealNumbers::configure(const AppOptions& options)
{
    *this = DesktopDealNumbers();
    m_seed = options.seed;
    m_requested = options.deal;
}

// Picks the number by precedence: an explicit request, then the seed, then the generator. It must
// run before the dealStarted() call for the same deal, which takes the number from m_dealing.
uint32_t DesktopDealNumbers::numberForNewDeal()
{
    uint32_t number = 0;
    if (m_requested)
        number = *m_requested;
    else if (m_seed)
        number = *m_seed; // the generator stands where --seed put it: the deal is the one it always was
    else
        number = engine::SharedRandom::next();
    // Both are cleared whichever was used. With seed 5 and request 9 the first deal is 9, and the
    // next is drawn from the generator, not from 5.
    m_requested.reset();
    m_seed.reset();
    m_dealing = number;
    return number;
}

void DesktopDealNumbers::dealStarted(TableObserver::DealKind kind)
{
    hGameControl* control = hGameControl::shareInstance();
    if (control->m_tNowPlayGameKind != eGameKind_Classic)
        return;
    const PosInfo* deal = control->m_CRetryClassicPosInfo.get();
    const std::string print = deal ? fingerprint(*deal) : std::string();
    if (kind == TableObserver::DealKind::New && m_dealing) {
        m_current = m_dealing;
        m_dealing.reset();
        // Without a layout there is no print, and parse() would reject a line lacking one, so
        // nothing is written. A failed write is logged, and the number still holds for this run.
        if (!print.empty() &&
            !engine::FileUtils::getInstance().writeStringToFile(format({*m_current, print}),
                                                                hGameControl::writablePath(kFileName)))
            engine::logf("deal numbers: %s could not be written ", kFileName);
        return;
    }
    // Reached by a deal that is not new, or a new one for which no number was handed out. Without
    // a matching print the old number is dropped, so it cannot stick to a different layout.
    auto stored = readFile();
    if (stored && !print.empty() && stored->fingerprint == print)
        m_current = stored->number;
    else
        m_current.reset();
}

std::optional<DesktopDealNumbers::Stored> DesktopDealNumbers::readFile() const
{
    const std::string path = hGameControl::writablePath(kFileName);
    auto& files = engine::FileUtils::getInstance();
    if (!files.isFileExist(path))
        return std::nullopt;
    auto text = files.getStringFromFile(path);
    auto stored = text ? parse(*text) : std::nullopt;
    // A missing file has already returned above as an ordinary case; what gets here exists but
    // could not be read or parsed.
    if (!stored)
        RecordFiles::setAside(path, "deal number");
    return stored;
}

bool DesktopDealNumbers::tableTakesNewDeal()
{
    SpiderGameScene* table = SpiderGameScene::existingInstance();
    if (!table || hGameControl::shareInstance()->m_tNowPlayGameKind != eGameKind_Classic)
        return false;
    if (table->getGameOrder() != eGameOrder_Play || table->isAnyCardSpriteMoving() || table->hasTouchSelection())
        return false;
    // The pause button's rule: nothing over the table.
    return MenuItemFinder::pressableItemShowing(DesktopShortcuts::kPauseButton) != nullptr;
}

bool DesktopDealNumbers::dealNow(uint32_t number)
{
    if (!tableTakesNewDeal())
        return false;
    SpiderGameScene* table = SpiderGameScene::existingInstance();
    // Keeps the scene alive across both reset calls.
    engine::RefPtr<SpiderGameScene> keep(table);
    // The request has to stand before the table resets, so that numberForNewDeal() finds it when
    // the new deal asks for its number.
    request(number);
    table->resetGameInfo();
    table->reset_InfoPanel();
    return true;
}

std::string DesktopDealNumbers::fingerprint(const PosInfo& board)
{
    // The starting value of 64-bit FNV-1a. Changing it, the packing or the order of the loops
    // below changes the prints, and files already written would no longer match.
    uint64_t hash = 14695981039346656037ull;
    for (const auto& column : board.m_CFieldCell)
        addRow(hash, column.get());
    for (const auto& pile : board.m_aDeckCell)
        addRow(hash, pile.get());
    for (const auto& cell : board.m_aHomeCell)
        addRow(hash, cell.get());
    char text[kFingerprintLength + 1];
    // Zero padding gives 16 digits even for a small hash, the exact length parse() insists on.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string DesktopDealNumbers::format(const Stored& stored)
{
    return std::string(kHeader) + "\n" + std::to_string(stored.number) + " " + stored.fingerprint + "\n";
}

std::optional<DesktopDealNumbers::Stored> DesktopDealNumbers::parse(const std::string& text)
{
    std::istringstream in(text);
    std::string line, number, print, extra;
    if (!std::getline(in, line) || line != kHeader || !std::getline(in, line))
        return std::nullopt;
    std::istringstream fields(line);
    // The second line must hold exactly two fields, with nothing but white space after it.
    if (!(fields >> number >> print) || (fields >> extra) || (in >> extra))
        return std::nullopt;
    Stored stored;
    // The whole field must be digits within 32 bits: "12x" stops early at the x, and 4294967296 is
    // out of range.
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), stored.number);
    if (ec != std::errc() || end != number.data() + number.size())
        return std::nullopt;
    if (print.size() != kFingerprintLength || print.find_first_not_of("0123456789abcdef") != std::string::npos)
        return std::nullopt;
    stored.fingerprint = print;
    return stored;
}

} // namespace app
