/*
 * Runs once a frame as a small state machine keyed by the board. A new board first gets its
 * verdict from the solver line already known, and only an unknown one starts a background search.
 * A later frame collects the finished result, and each pass ends by bringing the label on the
 * running scene into line with the verdict.
 */
#include "app/desktop/DesktopVerdict.h"

#include "app/desktop/DesktopCardLayer.h"
#include "app/desktop/DesktopTexts.h"
#include "engine/DesignSize.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "records/hGameControl.h"
#include "table/SpiderGameScene.h"

namespace app {

namespace {

// Above the top bar, where the table draws nothing.
const engine::Vec2 kPlace(240.0f, 765.0f);
constexpr float kFontSize = 15.0f;
constexpr float kWideBottomGap = 22.0f;

} // namespace

DesktopVerdict& DesktopVerdict::shared()
{
    static DesktopVerdict verdict;
    return verdict;
}

const char* DesktopVerdict::text(SolverLine::Verdict verdict)
{
    const int language = hGameControl::languageIndex();
    switch (verdict) {
    case SolverLine::Verdict::Won: return DesktopTexts::text(DesktopTexts::VerdictWon, language);
    case SolverLine::Verdict::Lost: return DesktopTexts::text(DesktopTexts::VerdictLost, language);
    case SolverLine::Verdict::Unknown: break;
    }
    return DesktopTexts::text(DesktopTexts::VerdictUnknown, language);
}

std::string DesktopVerdict::current() const
{
    // m_shown decides this, since m_verdict keeps its last value after the option goes off.
    if (!m_shown)
        return "";
    switch (m_verdict) {
    case SolverLine::Verdict::Won: return "won";
    case SolverLine::Verdict::Lost: return "lost";
    case SolverLine::Verdict::Unknown: break;
    }
    return "unknown";
}

void DesktopVerdict::frame()
{
    SpiderGameScene* table = SpiderGameScene::existingInstance();
    const bool on = table && SolverLink::hintEnabled() &&
                    hGameControl::shareInstance()->m_tNowPlayGameKind != eGameKind_Multi &&
                    engine::Director::getInstance().getRunningScene() == table->getParent();
    if (!on) {
        // Dropping the key as well makes the next board count as new, so the verdict is worked out
        // afresh when the option comes back.
        m_search.reset();
        m_key.clear();
        show(false);
        return;
    }
    // While cards move or the first cell is null, nothing is compared; the label, the verdict and
    // a finished search wait as they are.
    if (table->isAnyCardSpriteMoving() || table->m_CPosInfo->m_CFieldCell[0] == nullptr)
        return;
    const PosInfo& board = *table->m_CPosInfo;
    const std::string key = SolverLine::keyOf(board);
    if (key != m_key) {
        m_key = key;
        // A search for the board just left is dropped before the new board is looked up, so at
        // most one is held.
        m_search.reset();
        m_verdict = SolverLine::known().verdictFor(board);
        if (m_verdict == SolverLine::Verdict::Unknown)
            m_search = SolverLink::startLine(board, hGameControl::shareInstance()->m_bEmptyDeal, kNodes);
    } else if (m_search && m_search->done()) {
        const SolverLine& line = m_search->line();
        // Only a result that starts from the present board counts. An unknown one never replaces
        // the known line, which may still hold a proved verdict.
        if (line.start == m_key) {
            m_verdict = line.verdict;
            if (line.verdict != SolverLine::Verdict::Unknown)
                SolverLine::known() = line;
        }
        // The key stays, so a board whose search ended unknown is not searched again until the
        // board changes.
        m_search.reset();
    }
    show(true);
}

void DesktopVerdict::show(bool visible)
{
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    // Found by tag each frame instead of kept in a pointer: after a scene change the new scene has
    // no such child and gets its own label.
    engine::Node* label = scene ? scene->getChildByTag(kTag) : nullptr;
    m_shown = visible && scene;
    if (!m_shown) {
        if (label)
            label->removeFromParent(true);
        return;
    }
    const std::string wanted = text(m_verdict);
    auto* existing = dynamic_cast<engine::Label*>(label);
    if (!existing) {
        auto made = engine::Label::createWithSystemFont(wanted, "Helvetica", kFontSize);
        made->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        scene->addChild(made, DesktopCardLayer::kZOrder - 10, kTag);
        // The local reference ends with this block, so the scene's hold on its child has to keep
        // the label alive for the call below.
        existing = made.get();
    } else if (existing->getString() != wanted) {
        existing->setString(wanted);
    }
    // Set every frame, so the label follows a change in the surface's size.
    existing->setPosition(place());
}

engine::Vec2 DesktopVerdict::place()
{
    // The portrait table leaves a band above its top bar; a wide one puts its bar at the top edge, and leaves
    // the middle of its bottom edge, between hint and undo, free.
    const engine::Director& director = engine::Director::getInstance();
    const engine::Rect surface = director.getSurfaceRect();
    if (director.runningSceneFillsSurface() && surface.size.width > engine::kDesignWidth + 1)
        return engine::Vec2(surface.midX(), surface.minY() + kWideBottomGap);
    return kPlace;
}

} // namespace app
