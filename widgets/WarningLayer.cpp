/*
 * Shows a brief message: the factory builds the layer, initWithWarningMsg looks up the wording by
 * message number, fits it on one line and puts a card behind it. A timed sequence then ends in
 * removeLayer, which takes the layer off its parent.
 */
#include "widgets/WarningLayer.h"

#include "engine/DesignSize.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "records/hGameControl.h"
#include "records/hSound.h"
#include "widgets/TextFit.h"

using engine::RefPtr;

namespace {

struct WarningText {
    int message;
    _nationWord word;
    // The size to start from; fitting may lower it.
    float fontSize;
};
constexpr WarningText kTexts[] = {
    {eWarningMsg_NotHint, eNationWord_notHint, 21},
    {eWarningMsg_DontMove, eNationWord_dontMove, 23},
    {eWarningMsg_SpaceDeck, eNationWord_spaceDeckNotMove, 18},
};
} // namespace

RefPtr<WarningLayer> WarningLayer::createWithWarningMsg(int message)
{
    RefPtr<WarningLayer> layer(new WarningLayer());
    if (!layer->init() || !layer->initWithWarningMsg(message))
        return nullptr;
    return layer;
}

bool WarningLayer::initWithWarningMsg(int message)
{
    hSound::sharedInstand()->Sound_Effect("sound/05.ogg");

    // A number without a row in the table adds no card or label, yet the sound plays, the timer
    // runs and the call succeeds.
    for (const WarningText& entry : kTexts) {
        if (entry.message != message)
            continue;
        const char* text = hGameControl::getNationWord(entry.word);
        RefPtr<engine::Label> label = engine::Label::createWithSystemFont(text ? text : "", "Helvetica", entry.fontSize);
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setColor(engine::Color3B::WHITE);
        // The card is one line high: a long text gets a smaller size, never a second line.
        TextFit::fit(label.get(), engine::Size(kMaxTextWidth, 0.05f * H), false);
        label->setPosition(W / 2, kCentreY);
        // Measured after fitting, because the card takes its size from the final text: 100 x 20
        // gives a card of 128 x 34, a margin of 14 at each side and 7 above and below.
        const engine::Size textSize = label->getContentSize();
        RefPtr<engine::LayerColor> card =
            engine::LayerColor::create(engine::Color4B(0, 0, 0, 190), textSize.width + 28, textSize.height + 14);
        // The card is placed by its lower left corner, the label by its centre, so half the card's
        // size is taken off here.
        card->setPosition(W / 2 - card->getContentSize().width / 2, kCentreY - card->getContentSize().height / 2);
        addChild(card);
        addChild(label);
    }

    runAction(engine::Sequence::create({engine::DelayTime::create(kShowTime), engine::FadeOut::create(kFadeTime),
                                        engine::CallFunc::create([this] { removeLayer(); })}));
    return true;
}

void WarningLayer::removeLayer() { removeFromParent(); }
