/*
 * Builds the more-games screen from one copy of the catalogue that init takes from MoreManager,
 * and turns taps into host messages or a return to the main menu. The icon grid, the three buttons
 * and the tap handler read that copy, so it has to be filled before anything is placed. Positions
 * are fractions of the design size W by H, and pictures are scaled by a factor taken from the
 * background picture. The back key works through a listener that is registered only while the
 * screen is entered.
 */
#include "promo/MoreScene.h"

#include "engine/DesignSize.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "host/hNetworkMessage.h"
#include "records/hSound.h"
#include "widgets/Navigator.h"

#include <algorithm>

using engine::RefPtr;
using engine::Vec2;

namespace {

constexpr const char* kClick = "sound/03.ogg";

// Layout for one orientation: first is the near corner of cell 0, step the distance between cells,
// margin the inset of the more and start buttons.
struct Grid {
    int columns, rows;
    float firstX, firstY, columnStep, rowStep, marginX, marginY;
};
// Six by two and three by four both give 12 cells, matching kShownIcons. In the row grid the last
// column starts at 0.03 + 5 * 0.159 = 0.825 of W.
constexpr Grid kRowGrid{6, 2, 0.03f * W, 0.25f * H, 0.159f * W, 0.285f * H, 0.03f * W, 0.027f * H};
constexpr Grid kColumnGrid{3, 4, 0.047f * W, 0.164f * H, 0.328f * W, 0.179f * H, 0.047f * W, 0.02f * H};

// Null for a value that is neither orientation: addIconGrid then places no icons and init uses
// zero margins.
const Grid* gridFor(VELM_SCREEN screen)
{
    if (screen == eVELM_SCREEN_Row)
        return &kRowGrid;
    if (screen == eVELM_SCREEN_Col)
        return &kColumnGrid;
    return nullptr;
}

RefPtr<engine::MenuItemSprite> pictureButton(const std::string& picture, engine::MenuItem::Callback callback)
{
    // The pressed look is a second sprite of the same picture, so the tint leaves the normal one
    // unchanged.
    RefPtr<engine::Sprite> pressed = engine::Sprite::create(picture);
    pressed->setColor(engine::Color3B(125, 147, 185));
    return engine::MenuItemSprite::create(engine::Sprite::create(picture), pressed, nullptr, std::move(callback));
}

void addAlone(engine::Node* parent, RefPtr<engine::MenuItem> item)
{
    RefPtr<engine::Menu> menu = engine::Menu::create({item});
    // With the menu at the origin, the item's own position counts in the parent's coordinates.
    menu->setPosition(0, 0);
    parent->addChild(menu);
}

} // namespace

RefPtr<engine::Scene> MoreScene::scene()
{
    RefPtr<engine::Scene> screen = engine::Scene::create();
    // If the layer cannot be created, the caller still gets a scene, just an empty one.
    if (RefPtr<MoreScene> layer = engine::createNode<MoreScene>())
        screen->addChild(layer);
    return screen;
}

MoreScene::MoreScene()
{
    m_pKeyListener = engine::EventListenerKeyboard::create();
    // The lambda holds a bare this, so the listener must not stay registered beyond the layer's
    // life; the destructor sees to that. Until init sets m_bKeysOn the key is ignored.
    m_pKeyListener->onKeyReleased = [this](int keyCode, engine::Event*) {
        if (keyCode == engine::KEY_BACK && m_bKeysOn)
            Navigator::open(ScreenName::MainMenu);
    };
    hNetworkMessage::SharedInstance()->JniMessage(kHostPopupClosed, 0);
    hNetworkMessage::SharedInstance()->JniMessage(kHostMoreGamesShown, 0);
}

MoreScene::~MoreScene() { removeKeyListener(); }

bool MoreScene::init()
{
    m_bKeysOn = true;
    MoreManager* manager = MoreManager::getInstance();
    manager->getIconlist(m_aIcons, m_etcImages);

    RefPtr<engine::Sprite> background = engine::Sprite::create(m_etcImages.path[MoreManager::ePicture_Bg]);
    const engine::Size size = background->getContentSize();
    const float scaleX = size.width > 0 ? W / size.width : 1.0f;
    const float scaleY = size.height > 0 ? H / size.height : 1.0f;
    // The background is stretched on each axis to fill the screen; everything else takes the
    // smaller factor and keeps its proportions. With factors 2 and 1.5, s is 1.5. A zero-sized
    // picture counts as factor 1.
    const float s = std::min(scaleX, scaleY);
    background->setAnchorPoint(Vec2(0.5f, 0.5f));
    background->setPosition(W / 2, H / 2);
    background->setScaleX(scaleX);
    background->setScaleY(scaleY);
    addChild(background);

    addIconGrid(s);

    // The close button and the start button share this action.
    auto start = [this](engine::MenuItem* item) { menuStartCallback(item); };
    RefPtr<engine::MenuItemSprite> close = pictureButton(m_etcImages.path[MoreManager::ePicture_X], start);
    close->setAnchorPoint(Vec2(1.0f, 1.0f));
    close->setPosition(W, H);
    close->setScale(s);
    addAlone(this, close);

    const Grid* grid = gridFor(manager->m_tScreen);
    const float marginX = grid ? grid->marginX : 0.0f;
    const float marginY = grid ? grid->marginY : 0.0f;
    RefPtr<engine::MenuItemSprite> more = pictureButton(m_etcImages.path[MoreManager::ePicture_More],
                                                        [this](engine::MenuItem* item) { menuMoreCallback(item); });
    more->setAnchorPoint(Vec2(0.0f, 0.0f));
    more->setPosition(marginX, marginY);
    more->setScale(s);
    addAlone(this, more);

    RefPtr<engine::MenuItemSprite> startButton = pictureButton(m_etcImages.path[MoreManager::ePicture_Start], start);
    const engine::Size startSize = startButton->getContentSize();
    startButton->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The anchor is the centre, so that the pulse grows evenly; half the scaled size is added to
    // keep the edges on the margins. A 200 wide picture at s = 1.5 is centred 150 inside the
    // margin.
    startButton->setPosition(W - marginX - s * startSize.width / 2, marginY + s * startSize.height / 2);
    startButton->setScale(s);
    // The targets are multiplied by s because ScaleTo sets an absolute scale; a plain 1.03 would
    // drop the fitting to the screen. One pulse takes 0.35 + 0.01 + 0.35 = 0.71 seconds.
    startButton->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(0.35f, 1.03f * s), engine::DelayTime::create(0.01f), engine::ScaleTo::create(0.35f, s)})));
    addAlone(this, startButton);
    return true;
}

void MoreScene::addIconGrid(float s)
{
    const Grid* grid = gridFor(MoreManager::getInstance()->m_tScreen);
    if (!grid)
        return;
    const std::string& backing = m_etcImages.path[MoreManager::ePicture_IconBack];
    const std::string& mark = m_etcImages.path[MoreManager::ePicture_Gotit];
    for (int row = 0; row < grid->rows; ++row) {
        for (int column = 0; column < grid->columns; ++column) {
            // Row by row: row 1, column 2 is entry 8 in the six-column grid and entry 5 in the
            // three-column one. An entry without a location leaves its cell blank, and the later
            // ones keep their places.
            const int index = row * grid->columns + column;
            if (index >= MoreManager::kShownIcons || m_aIcons[index].location.empty())
                continue;
            RefPtr<engine::Sprite> back = engine::Sprite::create(backing);
            const engine::Size b = back->getContentSize();
            back->setAnchorPoint(Vec2(0.5f, 0.5f));
            back->setScale(s);
            back->setPosition(grid->firstX + column * grid->columnStep + s * b.width / 2,
                              grid->firstY + row * grid->rowStep + s * b.height / 2);
            addChild(back);

            RefPtr<engine::MenuItemSprite> icon =
                pictureButton(m_aIcons[index].location, [this](engine::MenuItem* item) { menuItemsCallback(item); });
            // The id carries the entry's index to menuItemsCallback.
            icon->setId(index);
            icon->setAnchorPoint(Vec2(0.5f, 1.0f));
            // Measured in the backing's unscaled size, since the icon becomes its descendant and
            // inherits the scale s; scaling it here too would apply s twice.
            icon->setPosition(b.width / 2, b.height);
            // An installed app is dimmed and marked but stays tappable.
            if (m_aIcons[index].state == 1) {
                icon->setOpacity(170);
                RefPtr<engine::Sprite> installed = engine::Sprite::create(mark);
                installed->setAnchorPoint(Vec2(0.5f, 0.0f));
                installed->setPosition(icon->getContentSize().width / 2, 0);
                icon->addChild(installed, 1);
            }
            addAlone(back.get(), icon);
        }
    }
}

void MoreScene::onEnter()
{
    engine::Layer::onEnter();
    // The check keeps a repeated enter from registering the listener twice.
    if (m_pKeyListener && !m_pKeyListener->isRegistered())
        engine::Director::getInstance().getEventDispatcher().addListenerWithFixedPriority(m_pKeyListener, 1);
}

void MoreScene::onExit()
{
    removeKeyListener();
    engine::Layer::onExit();
}

// Runs from both onExit and the destructor; the registration check makes the second call do
// nothing.
void MoreScene::removeKeyListener()
{
    if (!m_pKeyListener || !m_pKeyListener->isRegistered())
        return;
    engine::Director::getInstance().getEventDispatcher().removeEventListener(m_pKeyListener.get());
}

void MoreScene::menuItemsCallback(engine::MenuItem* sender)
{
    // The id indexes m_aIcons, so anything outside 0 to 11 is dropped first.
    if (!sender || sender->getId() < 0 || sender->getId() >= MoreManager::kShownIcons)
        return;
    hNetworkMessage::SharedInstance()->moregameCall(m_aIcons[sender->getId()].appId);
    hSound::sharedInstand()->Sound_Effect(kClick);
}

void MoreScene::menuStartCallback(engine::MenuItem*)
{
    Navigator::open(ScreenName::MainMenu);
    hSound::sharedInstand()->Sound_Effect(kClick);
}

void MoreScene::menuMoreCallback(engine::MenuItem*)
{
    // Only the host is told; this screen stays open.
    hNetworkMessage::SharedInstance()->JniMessage(kHostMoreGames, 0);
    hSound::sharedInstand()->Sound_Effect(kClick);
}
