/*
 * Builds one card of the stage list from the results stored so far, and starts its stage when the
 * button is pressed. The look is chosen first and decides which children are added: a lone
 * disabled lock, or a button with the stage number and, for a played stage, its stars. A press
 * hands the choice over in hGameControl, where the card also reads its results, and then opens the
 * table.
 */
#include "screens/StageCardLayer.h"

#include "engine/Director.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/MenuItemSprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "records/hGameControl.h"
#include "records/hSound.h"
#include "widgets/ButtonMaker.h"
#include "widgets/Navigator.h"
#include "widgets/ScrollMenu.h"

#include <string>

using engine::RefPtr;

namespace {
constexpr float kStarX[3] = {-27, 0, 27};
constexpr float kStarDrop = 6;
} // namespace

RefPtr<StageCardLayer> StageCardLayer::createWithStageInfo(int stage)
{
    RefPtr<StageCardLayer> card(new StageCardLayer());
    if (!card->initWihtStarNumber(stage))
        return nullptr;
    return card;
}

// The results are only counted, so the answer rests on stages being played in order: with 5
// played, stage 5 is Played, 6 is Next and 7 is Locked.
StageCardLayer::Look StageCardLayer::lookFor(int stage, int played)
{
    if (stage > played + 1)
        return eLook_Locked;
    return stage == played + 1 ? eLook_Next : eLook_Played;
}

bool StageCardLayer::initWihtStarNumber(int stage)
{
    if (!Layer::init())
        return false;
    // Each card built writes the game kind again, so no card may be created once MenuCallback has
    // set it to Stage, or that choice is lost.
    hGameControl* control = hGameControl::shareInstance();
    // The selection screen is silent, whichever way it was reached.
    control->m_tNowPlayGameKind = eGameKind_StageSelect;
    hSound::sharedInstand()->Sound_StopBg();

    m_nStageNum = stage;
    const int played = int(control->m_aStageClearResult.size());
    m_tLook = lookFor(stage, played);

    if (m_tLook == eLook_Locked) {
        RefPtr<engine::Sprite> lock = engine::Sprite::create(kLockPicture);
        auto item = engine::MenuItemSprite::create(lock, lock, nullptr);
        item->setId(0);
        item->setEnabled(false);
        m_pCardItem = item;
        RefPtr<ScrollMenu> menu = ScrollMenu::create({item});
        menu->setPosition(0, 0);
        addChild(menu);
        setContentSize(lock->getContentSize());
        return true;
    }

    auto item = ButtonMaker::button(kCardPicture, stage, [this](engine::MenuItem* sender) { MenuCallback(sender); });
    item->setEnabled(true);
    m_pCardItem = item;
    RefPtr<ScrollMenu> menu = ScrollMenu::create({item});
    menu->setPosition(0, 0);
    addChild(menu);
    // Needed before setDrowStar, which places the stars by the content height.
    setContentSize(item->getContentSize());

    if (m_tLook == eLook_Played) {
        // Played means stage <= played, so with stages counted from 1 the index stays inside the
        // list: stage 5 reads entry 4. An empty entry counts as no stars.
        const RefPtr<StageClearInfo>& result = control->m_aStageClearResult[size_t(stage - 1)];
        setDrowStar(result ? result->m_nStarCount : 0);
    }
    auto number = engine::LabelAtlas::create(std::to_string(stage), kNumberPicture, 20, 25, '0');
    number->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    number->setPosition(0, 0);
    addChild(number);
    return true;
}

void StageCardLayer::setDrowStar(int stars)
{
    // A damaged results file could hold any count; a card has room for three.
    if (stars < 0 || stars > 3) {
        engine::logf("StageCardLayer: stage %d has %d stars; showing at most 3", m_nStageNum, stars);
        stars = stars < 0 ? 0 : 3;
    }
    // A card 100 high gives -25 - 6 = -31. The stars fill from the left, so two of them take x -27
    // and 0.
    const float y = -0.25f * getContentSize().height - kStarDrop;
    for (int i = 0; i < stars; ++i) {
        RefPtr<engine::Sprite> star = engine::Sprite::create(kStarPicture);
        star->setPosition(kStarX[i], y);
        addChild(star);
    }
    m_nStarCount = stars;
}

void StageCardLayer::MenuCallback(engine::MenuItem*)
{
    hSound::sharedInstand()->Sound_Effect("sound/03.ogg");
    hGameControl* control = hGameControl::shareInstance();
    control->m_tNowPlayGameKind = eGameKind_Stage;
    // The stored stage counts from 0, so card 5 stores 4. Kind and stage are both set before the
    // table opens.
    control->m_nNowStage = m_nStageNum - 1;
    engine::logf("stage %d chosen", m_nStageNum);
    Navigator::open(ScreenName::GameTable);
}
