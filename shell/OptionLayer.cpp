/*
 * Builds the options popup from the current settings and saves each change through
 * etcGameData_Save. A toggle's id names the state it shows, not the one wanted, so a tap on an
 * item with an On id means switch off. The home side uses two buttons instead, with the chosen one
 * disabled. The host is told of the opening from init(), and of the closing from the close button
 * and the destructor.
 */
#include "shell/OptionLayer.h"

#include "consent/GdprManager.h"
#include "engine/DesignSize.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "host/hNetworkMessage.h"
#include "records/hGameControl.h"
#include "records/hSound.h"
#include "shell/MainMenuScene.h"
#include "widgets/ButtonMaker.h"

#include <cstdio>
#include <utility>

using engine::RefPtr;

namespace {
constexpr const char* kSoundOn = "menu/option_btn_soundon.png";
constexpr const char* kSoundOff = "menu/option_btn_soundoff.png";
constexpr const char* kEmptyDealOn = "menu/option_btn_emptydealon.png";
constexpr const char* kEmptyDealOff = "menu/option_btn_emptydealoff.png";

// A toggle: its pressed picture is the same picture, untinted.
RefPtr<engine::MenuItemSprite> toggle(const char* picture, int id, engine::MenuItem::Callback callback)
{
    RefPtr<engine::MenuItemSprite> item = engine::MenuItemSprite::create(
        engine::Sprite::create(picture), engine::Sprite::create(picture), nullptr, std::move(callback));
    item->setId(id);
    return item;
}

// Picture and id must change together: ButtonCallback() learns the present state from the id, so
// the next tap goes the other way.
void flip(engine::MenuItemSprite* item, const char* picture, int id)
{
    ButtonMaker::setButtonPicture(item, picture, false);
    item->setId(id);
}
} // namespace

RefPtr<OptionLayer> OptionLayer::create() { return engine::createNode<OptionLayer>(); }

OptionLayer::~OptionLayer()
{
    // Looks for a bridge that already exists and sends nothing if there is none, as can happen
    // when the layer is destroyed late.
    if (hNetworkMessage* bridge = hNetworkMessage::existingInstance())
        bridge->JniMessage(kHostPopupClosed, 1);
}

bool OptionLayer::init()
{
    hNetworkMessage::SharedInstance()->JniMessage(kHostPopupOpened, 0);
    hGameControl* control = hGameControl::shareInstance();
    auto callback = [this](engine::MenuItem* item) { ButtonCallback(item); };
    // Wraps a single item in its own menu, so that it can be placed without regard to the others.
    auto place = [this](RefPtr<engine::MenuItem> item, engine::Vec2 centre) {
        RefPtr<engine::Menu> menu = engine::Menu::create({item});
        menu->setPosition(centre);
        addChild(menu);
    };

    // Must come before the other children are added: the loop below moves every child present at
    // that point to the centre.
    ButtonMaker::addVeil(this);
    // The veil sits 20 units higher than the window centre, so that it still covers it after the move below.
    for (const auto& child : getChildren())
        child->setPosition(W / 2, H / 2 + 20);
    ButtonMaker::addPopupFrame(this, engine::Size(400, 400), engine::Vec2(W / 2, H / 2 - 180));

    place(ButtonMaker::button("global/global_btn_cancle.png", eButton_Close, callback), engine::Vec2(0.93f * W, 0.51f * H));

    const bool soundOn = hSound::sharedInstand()->m_bSoundOn;
    // Picture and id come from the same flag. With sound on, the item starts as eButton_SoundOn
    // and the first tap saves 0.
    m_pSound = toggle(soundOn ? kSoundOn : kSoundOff, soundOn ? eButton_SoundOn : eButton_SoundOff, callback);
    place(m_pSound, engine::Vec2(W / 2, 0.45f * H + 8));

    m_pHomeLeft = ButtonMaker::button("menu/option_btn_homeleft.png", eButton_HomeLeft, callback);
    m_pHomeRight = ButtonMaker::button("menu/option_btn_homeright.png", eButton_HomeRight, callback);
    // The chosen side is disabled but must keep its pressed look.
    for (auto [item, picture] : {std::pair{m_pHomeLeft.get(), "menu/option_btn_homeleft.png"},
                                 std::pair{m_pHomeRight.get(), "menu/option_btn_homeright.png"}}) {
        RefPtr<engine::Sprite> pressed = engine::Sprite::create(picture);
        pressed->setColor(engine::Color3B::GRAY);
        item->setDisabledImage(pressed);
    }
    RefPtr<engine::Menu> home = engine::Menu::create({m_pHomeLeft, m_pHomeRight});
    home->alignItemsHorizontallyWithPadding(0.07f * W);
    home->setPosition(W / 2, 0.36f * H + 8);
    addChild(home);
    // 1 means left, and any other stored value shows as right; chooseHomeSide() writes 1 or 0.
    const bool left = control->m_nHomeCellPos == 1;
    engine::MenuItemSprite* chosen = left ? m_pHomeLeft.get() : m_pHomeRight.get();
    engine::MenuItemSprite* other = left ? m_pHomeRight.get() : m_pHomeLeft.get();
    // Sets the same look as chooseHomeSide(), but without its save, since opening the popup
    // changes no setting.
    chosen->selected();
    chosen->setEnabled(false);
    other->setEnabled(true);
    other->unselected();

    const bool emptyDeal = control->m_bEmptyDeal;
    m_pEmptyDeal = toggle(emptyDeal ? kEmptyDealOn : kEmptyDealOff, emptyDeal ? eButton_EmptyDealOn : eButton_EmptyDealOff, callback);
    place(m_pEmptyDeal, engine::Vec2(W / 2, 0.27f * H + 8));

    RefPtr<engine::MenuItemSprite> info = ButtonMaker::button("menu/option_btn_info.png", eButton_Info, callback);
    // The consent button exists only when this flag is set; otherwise m_pGdpr stays null. To make
    // room, the information button moves up a row: with H = 1000 it stands at 188 instead of 98.
    if (GdprManager::getInstance()->m_bGdprAgree) {
        place(info, engine::Vec2(W / 2, 0.18f * H + 8));
        m_pGdpr = ButtonMaker::button("mainmenu/option_btn_gdpr.webp", eButton_Gdpr, callback);
        place(m_pGdpr, engine::Vec2(W / 2, 0.09f * H + 8));
    } else {
        place(info, engine::Vec2(W / 2, 0.09f * H + 8));
    }

    // Large enough: six characters of text, at most eleven for a 32-bit int and the terminator
    // make 18.
    char version[32];
    std::snprintf(version, sizeof version, "Ver : %d", hNetworkMessage::SharedInstance()->m_nVerCode);
    RefPtr<engine::Label> label = engine::Label::createWithSystemFont(version, "Helvetica", 16);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setColor(engine::Color3B::BLACK);
    label->setPosition(W / 2 - 140, 0.09f * H - 32);
    addChild(label);

    // Lowers the whole popup by 20, which brings the veil from H / 2 + 20 back to the middle. The
    // other positions above end up 20 units lower on screen than they read.
    setPosition(0, -20);
    return true;
}

// Frees the other side before locking the chosen one, so just one of the two can be tapped. The
// choice goes into the live field and into the save, for example 1 for left.
void OptionLayer::chooseHomeSide(bool left)
{
    engine::MenuItemSprite* chosen = left ? m_pHomeLeft.get() : m_pHomeRight.get();
    engine::MenuItemSprite* other = left ? m_pHomeRight.get() : m_pHomeLeft.get();
    other->setEnabled(true);
    other->unselected();
    chosen->setEnabled(false);
    chosen->selected();
    hGameControl* control = hGameControl::shareInstance();
    control->m_nHomeCellPos = left ? 1 : 0;
    control->etcGameData_Save(eSaveKind_HomecellPositon, control->m_nHomeCellPos);
}

void OptionLayer::ButtonCallback(engine::MenuItem* sender)
{
    hSound::sharedInstand()->Sound_Effect("sound/03.ogg");
    if (!sender)
        return;
    hGameControl* control = hGameControl::shareInstance();
    const int id = sender->getId();
    switch (id) {
    case eButton_SoundOn:
        flip(m_pSound.get(), kSoundOff, eButton_SoundOff);
        control->etcGameData_Save(eSaveKind_SoundOption, 0);
        break;
    case eButton_SoundOff:
        flip(m_pSound.get(), kSoundOn, eButton_SoundOn);
        control->etcGameData_Save(eSaveKind_SoundOption, 1);
        break;
    case eButton_EmptyDealOn:
        flip(m_pEmptyDeal.get(), kEmptyDealOff, eButton_EmptyDealOff);
        // The field is set as well as saved, because init() reads the field to pick the picture
        // when the popup is next opened.
        control->m_bEmptyDeal = false;
        control->etcGameData_Save(eSaveKind_EmptyDeal, 0);
        break;
    case eButton_EmptyDealOff:
        flip(m_pEmptyDeal.get(), kEmptyDealOn, eButton_EmptyDealOn);
        control->m_bEmptyDeal = true;
        control->etcGameData_Save(eSaveKind_EmptyDeal, 1);
        break;
    case eButton_HomeLeft:
        chooseHomeSide(true);
        break;
    case eButton_HomeRight:
        chooseHomeSide(false);
        break;
    case eButton_Info:
        hNetworkMessage::SharedInstance()->JniMessage(kHostInformation, 0);
        break;
    case eButton_Gdpr:
        // The consent popup is a child of the main menu, not of this layer. Under a different
        // parent, or none, the cast gives null and only the sounds play.
        if (auto* menu = dynamic_cast<MainMenuScene*>(getParent()))
            menu->viewPopupGDPR();
        hSound::sharedInstand()->Sound_Effect("sound/03.ogg");
        break;
    case eButton_None:
        break;
    default:
        // Ids of 10 and above close the popup just as 7 does; 8 has its own case and does nothing.
        if (id == eButton_Close || id > eButton_Gdpr) {
            hNetworkMessage::SharedInstance()->JniMessage(kHostPopupClosed, 1);
            // Removal may drop the last outside reference while this method is still running. The
            // local reference delays destruction to the end of the block, after which no member
            // may be touched.
            RefPtr<OptionLayer> keep(this);
            removeFromParent();
        }
        break;
    }
}
