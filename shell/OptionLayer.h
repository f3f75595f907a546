/*
 * Declares the popup and keeps the items that must stay reachable after init(): taps change the
 * look or id of the toggles and side buttons. The accessors lend plain pointers, while the layer
 * keeps its own references.
 */
#pragma once
// The options popup of the main menu: sound, side of the completed-run cells, empty-column dealing,
// the information page, GDPR consent and the version.
#include "engine/Layer.h"
#include "engine/MenuItemSprite.h"
#include "engine/Ref.h"

class OptionLayer : public engine::Layer {
public:
    // Each On and Off pair belongs to a single toggle whose id changes with every tap. The last
    // value matters too: ButtonCallback() treats an id above eButton_Gdpr as a request to close.
    enum ButtonId {
        eButton_SoundOn = 0,
        eButton_SoundOff = 1,
        eButton_EmptyDealOn = 2,
        eButton_EmptyDealOff = 3,
        eButton_HomeLeft = 4,
        eButton_HomeRight = 5,
        eButton_Info = 6,
        eButton_Close = 7,
        eButton_None = 8,
        eButton_Gdpr = 9,
    };

    static engine::RefPtr<OptionLayer> create();
    ~OptionLayer() override;
    const char* typeName() const override { return "OptionLayer"; }

    void ButtonCallback(engine::MenuItem* sender);

    engine::MenuItemSprite* soundItem() const { return m_pSound.get(); }
    engine::MenuItemSprite* emptyDealItem() const { return m_pEmptyDeal.get(); }
    engine::MenuItemSprite* homeLeftItem() const { return m_pHomeLeft.get(); }
    engine::MenuItemSprite* homeRightItem() const { return m_pHomeRight.get(); }
    // Null when init() did not create the consent button, so test it before use.
    engine::MenuItemSprite* gdprItem() const { return m_pGdpr.get(); }

protected:
    OptionLayer() = default;
    bool init() override;
    template <typename T>
    friend engine::RefPtr<T> engine::createNode();

private:
    void chooseHomeSide(bool left);

    engine::RefPtr<engine::MenuItemSprite> m_pSound;
    engine::RefPtr<engine::MenuItemSprite> m_pHomeLeft;
    engine::RefPtr<engine::MenuItemSprite> m_pHomeRight;
    engine::RefPtr<engine::MenuItemSprite> m_pEmptyDeal;
    engine::RefPtr<engine::MenuItemSprite> m_pGdpr;
};
