/*
 * Builds the catalogue screen out of the manager's pictures and passes taps on to the host or the
 * navigator. init copies the icon entries and picture paths first, stretches the background over
 * the screen, and derives from it one scale s that sizes the grid, the close, more and start
 * buttons. Since a sprite may hold fewer pixels than its picture's own size, positions come from
 * the own size and node scales carry the extra factors. The key listener is made in the
 * constructor but receives keys only between onEnter and onExit.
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

// In design units. firstX and firstY are the corner of slot 0's backing with the smallest
// coordinates, and the steps run from corner to corner; the margins place the more and start
// buttons, not the grid.
struct Grid {
    int columns, rows;
    float firstX, firstY, columnStep, rowStep, marginX, marginY;
};
// 6 x 2 here and 3 x 4 below both give 12 slots, matching kShownIcons.
constexpr Grid kRowGrid{6, 2, 0.03f * W, 0.25f * H, 0.159f * W, 0.285f * H, 0.03f * W, 0.027f * H};
constexpr Grid kColumnGrid{3, 4, 0.047f * W, 0.164f * H, 0.328f * W, 0.179f * H, 0.047f * W, 0.02f * H};

const Grid* gridFor(VELM_SCREEN screen)
{
    if (screen == eVELM_SCREEN_Row)
        return &kRowGrid;
    if (screen == eVELM_SCREEN_Col)
        return &kColumnGrid;
    // For a value that is neither layout, addIconGrid adds nothing and init falls back to zero
    // margins.
    return nullptr;
}

// A catalogue picture as the manager kept it: the layout is made from the picture's own size, the sprite holds
// fewer pixels, so each sprite's scale carries the difference (factor x, y).
struct Picture {
    RefPtr<engine::Sprite> sprite;
    engine::Size own;
    float fx = 1.0f, fy = 1.0f;
};

Picture picture(const std::string& path)
{
    Picture out;
    if (const MoreManager::KeptPicture* kept = MoreManager::getInstance()->keptPicture(path)) {
        out.sprite = engine::Sprite::createWithTexture(kept->texture);
        out.own = engine::Size(float(kept->width), float(kept->height));
        const engine::Size pixels = out.sprite->getContentSize();
        // A picture 1024 wide kept at 256 pixels gets fx 4, so scale s * 4 draws it as wide as the
        // whole picture at s. A zero side keeps factor 1 instead of dividing by zero.
        out.fx = pixels.width > 0 ? out.own.width / pixels.width : 1.0f;
        out.fy = pixels.height > 0 ? out.own.height / pixels.height : 1.0f;
    } else {
        // A path the manager did not keep is loaded from its file; own size and sprite size are
        // then the same, so the factors stay 1.
        out.sprite = engine::Sprite::create(path);
        out.own = out.sprite->getContentSize();
    }
    return out;
}

// A button of a catalogue picture (pressed: tinted), with the factors of its picture.
struct Button {
    RefPtr<engine::MenuItemSprite> item;
    engine::Size own;
    float fx = 1.0f, fy = 1.0f;
};

Button pictureButton(const std::string& path, engine::MenuItem::Callback callback)
{
    Picture normal = picture(path);
    // A second sprite, because the tint is set on the sprite itself and would colour the normal
    // state too if both shared one.
    Picture pressed = picture(path);
    pressed.sprite->setColor(engine::Color3B(125, 147, 185));
    return Button{engine::MenuItemSprite::create(normal.sprite, pressed.sprite, nullptr, std::move(callback)),
                  normal.own, normal.fx, normal.fy};
}

// The scale a picture of its own size is drawn at: the screen's s, but never past the screen, whatever size a
// server gives it.
float fitted(float s, engine::Size own)
{
    // An empty picture has nothing to fit and would divide by zero below.
    if (own.width <= 0 || own.height <= 0)
        return s;
    // A picture four screens wide gets at most 0.25, whatever s is; both axes share the result, so
    // proportions hold.
    return std::min({s, W / own.width, H / own.height});
}

// A node drawn at world scale (x, y) times its kept pixels, inside a parent drawn at (px, py).
void scaleTo(engine::Node& node, float x, float y, float px = 1.0f, float py = 1.0f)
{
    // A child's scale multiplies with its parent's, so the parent's is divided out: 0.6 wanted
    // inside a parent drawn at 1.5 is set as 0.4.
    node.setScaleX(x / px);
    node.setScaleY(y / py);
}

void addAlone(engine::Node* parent, RefPtr<engine::MenuItem> item)
{
    // With its menu at the origin, the item's position reads directly in the parent's coordinates.
    RefPtr<engine::Menu> menu = engine::Menu::create({item});
    menu->setPosition(0, 0);
    parent->addChild(menu);
}

} // namespace

RefPtr<engine::Scene> MoreScene::scene()
{
    RefPtr<engine::Scene> screen = engine::Scene::create();
    if (RefPtr<MoreScene> layer = engine::createNode<MoreScene>())
        screen->addChild(layer);
    return screen;
}

MoreScene::MoreScene()
{
    m_pKeyListener = engine::EventListenerKeyboard::create();
    // The lambda holds a bare this, so the listener must be off the dispatcher before the scene
    // dies; the destructor sees to that even if onExit did not run.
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
    // Fills this scene's own arrays, which the paths below and the tap callbacks read; it has to
    // come before the first picture call.
    manager->getIconlist(m_aIcons, m_etcImages);

    Picture background = picture(m_etcImages.path[MoreManager::ePicture_Bg]);
    const engine::Size size = background.own;
    const float scaleX = size.width > 0 ? W / size.width : 1.0f;
    const float scaleY = size.height > 0 ? H / size.height : 1.0f;
    // The background may stretch unevenly, but the rest takes the smaller factor on both axes:
    // with 2 across and 4 up, everything else is drawn at 2.
    const float s = std::min(scaleX, scaleY);
    background.sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    background.sprite->setPosition(W / 2, H / 2);
    background.sprite->setScaleX(scaleX * background.fx);
    background.sprite->setScaleY(scaleY * background.fy);
    addChild(background.sprite);

    addIconGrid(s);

    // Shared by the close and start buttons, which both lead to the main menu.
    auto start = [this](engine::MenuItem* item) { menuStartCallback(item); };
    Button close = pictureButton(m_etcImages.path[MoreManager::ePicture_X], start);
    close.item->setAnchorPoint(Vec2(1.0f, 1.0f));
    close.item->setPosition(W, H);
    const float sc = fitted(s, close.own);
    scaleTo(*close.item, sc * close.fx, sc * close.fy);
    addAlone(this, close.item);

    const Grid* grid = gridFor(manager->m_tScreen);
    const float marginX = grid ? grid->marginX : 0.0f;
    const float marginY = grid ? grid->marginY : 0.0f;
    Button more = pictureButton(m_etcImages.path[MoreManager::ePicture_More],
                                [this](engine::MenuItem* item) { menuMoreCallback(item); });
    more.item->setAnchorPoint(Vec2(0.0f, 0.0f));
    more.item->setPosition(marginX, marginY);
    const float sm = fitted(s, more.own);
    scaleTo(*more.item, sm * more.fx, sm * more.fy);
    addAlone(this, more.item);

    Button startButton = pictureButton(m_etcImages.path[MoreManager::ePicture_Start], start);
    const engine::Size startSize = startButton.own;
    startButton.item->setAnchorPoint(Vec2(0.5f, 0.5f));
    const float ss = fitted(s, startSize);
    // Anchored at its centre so the pulse grows evenly; half the drawn size is added to the
    // margins so that the resting button's edges sit exactly on them.
    startButton.item->setPosition(W - marginX - ss * startSize.width / 2, marginY + ss * startSize.height / 2);
    const float sx = ss * startButton.fx, sy = ss * startButton.fy;
    scaleTo(*startButton.item, sx, sy);
    // ScaleTo aims at absolute scales, so both targets include the picture's factors. It grows by
    // 3 percent and returns, 0.71 seconds a round.
    startButton.item->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(0.35f, 1.03f * sx, 1.03f * sy), engine::DelayTime::create(0.01f),
                                  engine::ScaleTo::create(0.35f, sx, sy)})));
    addAlone(this, startButton.item);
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
            const int index = row * grid->columns + column;
            // Row 1, column 2 is slot 8 with six columns and slot 5 with three. A slot without a
            // location gets no backing either.
            if (index >= MoreManager::kShownIcons || m_aIcons[index].location.empty())
                continue;
            Picture back = picture(backing);
            const engine::Size b = back.own;
            back.sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
            const float sb = fitted(s, b);
            const float backX = sb * back.fx, backY = sb * back.fy;
            scaleTo(*back.sprite, backX, backY);
            // The sprite is anchored at its centre, so half the drawn size moves it from the
            // slot's corner.
            back.sprite->setPosition(grid->firstX + column * grid->columnStep + sb * b.width / 2,
                                     grid->firstY + row * grid->rowStep + sb * b.height / 2);
            addChild(back.sprite);

            // Children are placed in their parent's kept pixels.
            const engine::Size backPixels = back.sprite->getContentSize();
            Button icon =
                pictureButton(m_aIcons[index].location, [this](engine::MenuItem* item) { menuItemsCallback(item); });
            // The id carries the slot to menuItemsCallback, which looks up the app by it.
            icon.item->setId(index);
            icon.item->setAnchorPoint(Vec2(0.5f, 1.0f));
            icon.item->setPosition(backPixels.width / 2, backPixels.height);
            const float si = fitted(s, icon.own);
            const float iconX = si * icon.fx, iconY = si * icon.fy;
            // The icon hangs inside the backing, so the backing's scale is divided out to leave
            // iconX by iconY on screen.
            scaleTo(*icon.item, iconX, iconY, backX, backY);
            // An installed app's icon is dimmed and the mark laid over its lower edge. The mark is
            // the icon's child, hence the division by the icon's on-screen scale.
            if (m_aIcons[index].state == 1) {
                icon.item->setOpacity(170);
                Picture installed = picture(mark);
                installed.sprite->setAnchorPoint(Vec2(0.5f, 0.0f));
                installed.sprite->setPosition(icon.item->getContentSize().width / 2, 0);
                const float sk = fitted(s, installed.own);
                scaleTo(*installed.sprite, sk * installed.fx, sk * installed.fy, iconX, iconY);
                icon.item->addChild(installed.sprite, 1);
            }
            addAlone(back.sprite.get(), icon.item);
        }
    }
}

void MoreScene::onEnter()
{
    engine::Layer::onEnter();
    // The check keeps a repeated onEnter from registering the listener twice.
    if (m_pKeyListener && !m_pKeyListener->isRegistered())
        engine::Director::getInstance().getEventDispatcher().addListenerWithFixedPriority(m_pKeyListener, 1);
}

void MoreScene::onExit()
{
    removeKeyListener();
    engine::Layer::onExit();
}

void MoreScene::removeKeyListener()
{
    // Makes a second call harmless, as when the destructor follows onExit.
    if (!m_pKeyListener || !m_pKeyListener->isRegistered())
        return;
    engine::Director::getInstance().getEventDispatcher().removeEventListener(m_pKeyListener.get());
}

void MoreScene::menuItemsCallback(engine::MenuItem* sender)
{
    // The id indexes m_aIcons, so anything outside the 12 slots is dropped.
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
    // Only tells the host; unlike the start callback, it opens no other screen here.
    hNetworkMessage::SharedInstance()->JniMessage(kHostMoreGames, 0);
    hSound::sharedInstand()->Sound_Effect(kClick);
}
