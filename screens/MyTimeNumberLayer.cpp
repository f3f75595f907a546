/*
 * Shows a number of seconds as two-digit minutes and seconds on either side of a colon picture,
 * and can count from the time shown to another. m_nTime is the single source: updateAtlasValues
 * limits it to 0..kTimeLimit and rebuilds the three pieces from it. AniScore moves it one step
 * nearer to m_nLastTime, redraws and books its own next call, and m_bAni turns false once both
 * parts match.
 */
#include "screens/MyTimeNumberLayer.h"

#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "records/hGameControl.h"
#include "records/hSound.h"

#include <algorithm>
#include <cstdio>

using engine::RefPtr;

RefPtr<MyTimeNumberLayer> MyTimeNumberLayer::createWithResultLayer(unsigned value, const char* font,
                                                                   const char* colon, unsigned itemWidth,
                                                                   unsigned itemHeight)
{
    RefPtr<MyTimeNumberLayer> layer(new MyTimeNumberLayer());
    if (!layer->init() || !layer->initWithResultLayer(value, font, colon, itemWidth, itemHeight))
        return nullptr;
    return layer;
}

bool MyTimeNumberLayer::initWithResultLayer(unsigned value, const char* font, const char* colon,
                                            unsigned itemWidth, unsigned itemHeight)
{
    if (!font || !colon || itemWidth == 0 || itemHeight == 0) {
        engine::logf("MyTimeNumberLayer: bad digit picture or cell size");
        return false;
    }
    // The limit is applied while the value is still unsigned; converted to int first, a huge value
    // could turn negative and end up as 0.
    m_nTime = int(std::min(value, unsigned(kTimeLimit)));
    m_bAni = false;
    m_nLastTime = 0;
    m_sFontFile = font;
    m_sColonFile = colon;
    m_nItemWidth = int(itemWidth);
    m_nItemHeight = int(itemHeight);
    updateAtlasValues();
    return true;
}

// Takes any int, since the redraw limits m_nTime itself: after 6100 both the display and
// getIntValue give 5999, after -5 they give 0.
void MyTimeNumberLayer::setScore(int seconds)
{
    m_nTime = seconds;
    updateAtlasValues();
}

void MyTimeNumberLayer::setAniScore(int target)
{
    m_bAni = true;
    m_nLastTime = target;
    AniScore();
}

namespace {
// One counting step of a two-digit value: units first, then tens.
int stepTowards(int current, int target)
{
    // From 0, a target of 45 takes five steps of 1 and then four of 10. A units digit already past
    // the target's climbs into the next ten, as 8 does on its way to 3 by reaching 13; the caller
    // wraps what grows too large.
    if (current % 10 != target % 10)
        return current + 1;
    if (current / 10 != target / 10)
        return current + 10;
    return current;
}
} // namespace

void MyTimeNumberLayer::AniScore()
{
    // This stands before the end test, so the call that finds the target already met ticks as
    // well.
    if (hGameControl::shareInstance()->m_tNowPlayGameKind == eGameKind_Classic)
        hSound::sharedInstand()->Sound_Effect("sound/13.wav");
    // A target above the limit could never be met, because the redraw cuts m_nTime back to 5999,
    // and the steps would go on without end.
    if (m_nLastTime > kTimeLimit)
        m_nLastTime = kTimeLimit;
    // A negative target would never be met by upward steps.
    if (m_nLastTime < 0)
        m_nLastTime = 0;

    const int targetMinutes = m_nLastTime / 60, targetSeconds = m_nLastTime % 60;
    const int minutes = m_nTime / 60, seconds = m_nTime % 60;
    if (seconds == targetSeconds && minutes == targetMinutes) {
        m_bAni = false;
        return;
    }
    const int nextMinutes = stepTowards(minutes, targetMinutes);
    const int nextSeconds = stepTowards(seconds, targetSeconds);
    // Wrapping to 0 lets upward steps reach a smaller target. From 5:00 to 3:00 the minutes run 6
    // to 13, then 23, 33 and on to 93, then 0 in place of 103, and finally 1, 2, 3.
    m_nTime = (nextSeconds <= 60 ? nextSeconds : 0) + (nextMinutes <= 99 ? nextMinutes * 60 : 0);
    updateAtlasValues();
    runAction(engine::Sequence::create({engine::DelayTime::create(kStepDelay),
                                        engine::CallFunc::create([this] { AniScore(); })}));
}

void MyTimeNumberLayer::updateAtlasValues()
{
    for (int tag : {kTagColon, kTagMinutes, kTagSeconds})
        while (getChildByTag(tag))
            removeChildByTag(tag);

    RefPtr<engine::Sprite> colon = engine::Sprite::create(m_sColonFile);
    colon->setPosition(0, 0);
    addChild(colon, 0, kTagColon);

    if (m_nTime > kTimeLimit)
        m_nTime = kTimeLimit;
    if (m_nTime < 0)
        m_nTime = 0;

    char text[16];
    std::snprintf(text, sizeof text, "%02d", m_nTime / 60);
    RefPtr<engine::LabelAtlas> minutes = engine::LabelAtlas::create(text, m_sFontFile, m_nItemWidth, m_nItemHeight, '0');
    std::snprintf(text, sizeof text, "%02d", m_nTime % 60);
    RefPtr<engine::LabelAtlas> seconds = engine::LabelAtlas::create(text, m_sFontFile, m_nItemWidth, m_nItemHeight, '0');
    if (!minutes || !seconds)
        return;
    // Both labels hold two digits of the same cell size, so the width of one serves for both
    // sides. With m = 40 the centres lie at -30 and 30 and the inner edges at -10 and 10, which
    // leaves room for the colon.
    const float m = minutes->getContentSize().width;
    const engine::Vec2 at = colon->getPosition();
    minutes->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    minutes->setPosition(at.x - 0.75f * m, at.y);
    addChild(minutes, 0, kTagMinutes);
    seconds->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    seconds->setPosition(at.x + 0.75f * m, at.y);
    addChild(seconds, 0, kTagSeconds);
}
