/*
 * Draws a time gauge with three stars on it and animates both as time runs. initStar reads the
 * stage times, adds the stars and starts the first fill; after that setTime, given the seconds
 * used so far, moves the gauge in short runs. Each run schedules checkStar until it ends, and
 * checkStar lights or dims stars 2 and 3, so those two start to change only during a run. The
 * steps share the gauge's percentage, the time fields and the star tags.
 */
#include "screens/StageTimePannelLayer.h"

#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/ProgressFromTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "screens/GameUI.h"

#include <cstdio>

using engine::RefPtr;

namespace {
constexpr const char* kGaugeBackPicture = "game/game_img_gaugebg.png";
constexpr const char* kGaugePicture = "game/game_img_gauge.png";
constexpr float kStarY = 7;
constexpr float kStarStartScale = 5;
constexpr float kStarSeconds = 0.5f;
constexpr float kFillSeconds = 1.0f;
constexpr float kTickSeconds = 0.2f;

StageTimePannelLayer::Times tableTimes()
{
    GameUI* table = GameUI::getTable();
    if (!table) {
        engine::logf("StageTimePannelLayer: no game table to read the stage times from");
        return {};
    }
    return {table->m_nStageTime, table->m_nStar3Time, table->m_nStar2Time};
}

// A star in the middle of a fade is not still, which keeps checkStar from starting another fade on
// each frame. A missing node is not still either.
bool isStill(engine::Node* node) { return node && node->getNumberOfRunningActions() == 0; }
} // namespace

RefPtr<StageTimePannelLayer> StageTimePannelLayer::create() { return createWithTimeSource(tableTimes); }

RefPtr<StageTimePannelLayer> StageTimePannelLayer::createWithTimeSource(TimeSource source)
{
    RefPtr<StageTimePannelLayer> panel(new StageTimePannelLayer());
    // Must be set before init, which already calls the source through initStar and initData.
    panel->m_source = std::move(source);
    if (!panel->init())
        return nullptr;
    return panel;
}

bool StageTimePannelLayer::init()
{
    if (!Layer::init())
        return false;
    RefPtr<engine::Sprite> back = engine::Sprite::create(kGaugeBackPicture);
    back->setPosition(0, 0);
    addChild(back);
    m_pGauge = engine::ProgressTimer::create(engine::Sprite::create(kGaugePicture));
    if (!m_pGauge)
        return false;
    m_pGauge->setType(engine::ProgressTimer::Type::Bar);
    m_pGauge->setMidpoint(engine::Vec2(0, 1));
    m_pGauge->setBarChangeRate(engine::Vec2(1, 0));
    m_pGauge->setPosition(0, 0);
    m_pGauge->setPercentage(0);
    addChild(m_pGauge);
    initStar();
    return true;
}

void StageTimePannelLayer::initData()
{
    Times times = m_source ? m_source() : Times{};
    m_nLimitTime = times.limit;
    m_nStar3Time = times.star3;
    m_nStar2Time = times.star2;
    if (m_nLimitTime > 0) {
        m_fStar2Rate = float(m_nStar2Time) / float(m_nLimitTime);
        m_fStar3Rate = float(m_nStar3Time) / float(m_nLimitTime);
    } else {
        // A limit of 0 would divide by zero: the stars then sit at the gauge's left end.
        engine::logf("StageTimePannelLayer: stage time limit %d is not positive", m_nLimitTime);
        m_fStar2Rate = m_fStar3Rate = 0;
    }

    float w = engine::Sprite::create(kGaugeBackPicture)->getContentSize().width;
    m_vStarPos[0] = engine::Vec2(-w / 2, kStarY);
    // Puts the star where the gauge's edge stands when its threshold is reached: with a limit of
    // 300, 150 seconds for star 2 and a width of 200, x is 200 * 0.5 - 100 = 0.
    m_vStarPos[1] = engine::Vec2(w * m_fStar2Rate - w / 2, kStarY);
    m_vStarPos[2] = engine::Vec2(w * m_fStar3Rate - w / 2, kStarY);

    for (int k = 1; k <= 3; ++k) {
        char dark[48], lit[48];
        std::snprintf(dark, sizeof dark, "game/game_img_disstar%d.png", k);
        std::snprintf(lit, sizeof lit, "game/game_img_enstar%d.png", k);
        RefPtr<engine::Sprite> off = engine::Sprite::create(dark);
        off->setPosition(m_vStarPos[size_t(k - 1)]);
        addChild(off, 0, kTagDarkStar);
        RefPtr<engine::Sprite> on = engine::Sprite::create(lit);
        on->setPosition(m_vStarPos[size_t(k - 1)]);
        // The same state dimStar leaves a star in, so lightStar works alike the first time and
        // later, shrinking it from scale 5 to 1 as it fades in.
        on->setOpacity(0);
        on->setScale(kStarStartScale);
        addChild(on, 1, kTagLitStar + k);
    }
}

void StageTimePannelLayer::initStar()
{
    initData();
    lightStar(litStar(1));
    runGauge(100, kFillSeconds);
}

void StageTimePannelLayer::resetStar()
{
    m_nNowTime = 0;
    removeCheckTimer();
    // The three dark stars share tag 700 and the lit ones have 701 to 703, so a single removal per
    // tag would leave dark stars behind when initData adds a new set.
    for (int tag = kTagDarkStar; tag <= kTagLitStar + 3; ++tag)
        while (getChildByTag(tag))
            removeChildByTag(tag);
    initStar();
}

void StageTimePannelLayer::setTime(int seconds)
{
    m_nNowTime = seconds;
    int left = m_nLimitTime - seconds;
    if (left < 0 || m_nLimitTime <= 0) {
        m_pGauge->stopAllActions();
        removeCheckTimer();
        m_pGauge->setPercentage(0);
        return;
    }
    float p = float(left) / float(m_nLimitTime) * 100;
    // A change within the same whole percent starts no run: with a limit of 300, 200 seconds left
    // give 66.67 and 199 give 66.33, both 66.
    if (int(p) == int(m_pGauge->getPercentage()))
        return;
    runGauge(p, kTickSeconds);
}

void StageTimePannelLayer::checkStar(float)
{
    float r = m_pGauge->getPercentage() / 100;
    int left = m_nLimitTime - m_nNowTime;
    engine::Node* star2 = litStar(2);
    engine::Node* star3 = litStar(3);
    // Lighting follows the gauge as drawn, so in the first fill the stars come on as the bar
    // passes them. Dimming goes by the real time left.
    if (m_fStar2Rate <= r && star2 && star2->getOpacity() <= 253 && isStill(star2))
        lightStar(star2);
    if (m_fStar3Rate <= r && star3 && star3->getOpacity() <= 253 && isStill(star3))
        lightStar(star3);
    if (left < m_nStar2Time && star2 && star2->getOpacity() != 0 && isStill(star2))
        dimStar(star2);
    if (left < m_nStar3Time && star3 && star3->getOpacity() != 0 && isStill(star3))
        dimStar(star3);
}

void StageTimePannelLayer::removeCheckTimer()
{
    unschedule(kCheckStarKey);
    m_bChecking = false;
}

void StageTimePannelLayer::runGauge(float to, float seconds)
{
    // A run still going would fight this one over the percentage (and stop the star check when it ends).
    m_pGauge->stopAllActions();
    // The start is cut to a whole percent, so a gauge at 66.67 sets off from 66.
    float from = float(int(m_pGauge->getPercentage()));
    m_pGauge->runAction(engine::Sequence::create(
        {engine::ProgressFromTo::create(seconds, from, to), engine::CallFunc::create([this] { removeCheckTimer(); })}));
    scheduleCheckStar();
}

void StageTimePannelLayer::scheduleCheckStar()
{
    schedule(kCheckStarKey, [this](float dt) { checkStar(dt); }, 0);
    m_bChecking = true;
}

void StageTimePannelLayer::lightStar(engine::Node* star)
{
    if (!star)
        return;
    // The actions run on the star itself, so its half second plays to the end even after a 0.2
    // second gauge run has stopped the check.
    star->runAction(
        engine::Spawn::create({engine::ScaleTo::create(kStarSeconds, 1), engine::FadeIn::create(kStarSeconds)}));
}

void StageTimePannelLayer::dimStar(engine::Node* star)
{
    star->runAction(engine::Spawn::create(
        {engine::ScaleTo::create(kStarSeconds, kStarStartScale), engine::FadeOut::create(kStarSeconds)}));
}
