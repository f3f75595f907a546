/*
 * Draws a number as digit-picture labels of up to three digits each with comma pictures between
 * them, and can count it up step by step. What is shown comes from m_nNowNum: the setters change
 * it, and updateAtlasValues throws the old pieces away and builds new ones. A count is a chain of
 * short delayed actions that each call AniScore again. m_bAni stays true until that chain reaches
 * its target, so callers can poll it.
 */
#include "screens/MyCommaNumberLayer.h"

#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "records/hSound.h"

#include <cstdio>

using engine::RefPtr;

RefPtr<MyCommaNumberLayer> MyCommaNumberLayer::createWithResultLayer(unsigned value, const char* font,
                                                                     const char* comma, unsigned itemWidth,
                                                                     unsigned itemHeight, float scale)
{
    RefPtr<MyCommaNumberLayer> layer(new MyCommaNumberLayer());
    if (!layer->init() || !layer->initWithResultLayer(value, font, comma, itemWidth, itemHeight, scale))
        return nullptr;
    return layer;
}

bool MyCommaNumberLayer::initWithResultLayer(unsigned value, const char* font, const char* comma,
                                             unsigned itemWidth, unsigned itemHeight, float scale)
{
    // The null tests have to come before the names are stored, because building a std::string from
    // a null pointer is undefined.
    if (!font || !comma || itemWidth == 0 || itemHeight == 0) {
        engine::logf("MyCommaNumberLayer: bad digit picture or cell size");
        return false;
    }
    m_nNowNum = int(value);
    m_bAni = false;
    m_sFontFile = font;
    m_sCommaFile = comma;
    m_nItemWidth = int(itemWidth);
    m_nItemHeight = int(itemHeight);
    m_fScale = scale;
    m_fWidth = m_fHeight = 0;
    updateAtlasValues();
    return true;
}

void MyCommaNumberLayer::setScore(unsigned value)
{
    // A count already running is not stopped here: its next step goes on from this value towards
    // m_nAniNum.
    m_nNowNum = int(value);
    updateAtlasValues();
}

void MyCommaNumberLayer::setAniScore(unsigned target)
{
    m_nAniNum = int(target);
    m_bAni = true;
    m_nNowNum = 0;
    // The count starts from 0 on screen too (a target of 0 takes no step that would show it).
    updateAtlasValues();
    AniScore();
}

// Raises the lowest digit that differs from the target by one, redraws and books the next step. A
// digit the shown number does not have yet counts as different. So 120 is reached as 0, 10, 20,
// 120, while the inner zero of 105 makes the tens roll right round: 5, 15, 25 and on to 95, then
// 105.
void MyCommaNumberLayer::AniScore()
{
    if (m_nNowNum == m_nAniNum) {
        m_bAni = false;
        return;
    }
    hSound::sharedInstand()->Sound_Effect("sound/13.wav");

    char now[16], target[16];
    std::snprintf(now, sizeof now, "%d", m_nNowNum);
    std::snprintf(target, sizeof target, "%d", m_nAniNum);
    const int nowLength = int(std::char_traits<char>::length(now));
    const int targetLength = int(std::char_traits<char>::length(target));
    int power = 1;
    for (int p = 0; p < targetLength; ++p, power *= 10) {
        const bool hasDigit = p < nowLength;
        if (hasDigit && now[nowLength - 1 - p] == target[targetLength - 1 - p])
            continue;
        m_nNowNum += power;
        updateAtlasValues();
        runAction(engine::Sequence::create({engine::DelayTime::create(kStepDelay),
                                            engine::CallFunc::create([this] { AniScore(); })}));
        return;
    }
    // A shown value above the target never meets it digit by digit: settle on the target, so callers
    // polling m_bAni see the end.
    m_nNowNum = m_nAniNum;
    updateAtlasValues();
    m_bAni = false;
}

void MyCommaNumberLayer::updateAtlasValues()
{
    // The digit groups and commas share one tag, so removal repeats until none is found.
    while (getChildByTag(kTagPiece))
        removeChildByTag(kTagPiece);

    char text[16];
    std::snprintf(text, sizeof text, "%d", m_nNowNum);
    const std::string digits(text);

    float x = 0;
    m_fWidth = 0;
    int end = int(digits.size());
    // Groups are cut from the right end, so 1234567 gives 567, 234 and 1, and x moves left from
    // the origin after each piece.
    while (end > 0) {
        const int start = end > 3 ? end - 3 : 0;
        RefPtr<engine::LabelAtlas> group = engine::LabelAtlas::create(digits.substr(size_t(start), size_t(end - start)),
                                                                      m_sFontFile, m_nItemWidth, m_nItemHeight, '0');
        if (!group)
            return;
        group->setScale(m_fScale);
        group->setAnchorPoint(engine::Vec2(1, 0));
        group->setPosition(x, 0);
        const engine::Size groupSize = group->getContentSize();
        addChild(group, 0, kTagPiece);
        m_fWidth += groupSize.width;
        m_fHeight = groupSize.height;
        end = start;
        if (end > 0) {
            // x moves by scaled sizes, whereas m_fWidth adds up unscaled ones and counts half of
            // each comma.
            x -= groupSize.width * m_fScale;
            RefPtr<engine::Sprite> comma = engine::Sprite::create(m_sCommaFile);
            comma->setAnchorPoint(engine::Vec2(1, 0));
            comma->setPosition(x, 0);
            comma->setScale(m_fScale);
            addChild(comma, 0, kTagPiece);
            x -= comma->getContentSize().width * m_fScale;
            m_fWidth += comma->getContentSize().width / 2;
        }
    }
    setContentSize(engine::Size(m_fWidth, m_fHeight));
}
