/*
 * Shows the stages as rows of cards in a scrolling list, with the star totals in a bar above, and
 * leads back to the main menu by button or back key. init builds the screen and opens the list
 * near the last played stage; the table view asks this layer, its data source, for the row count,
 * sizes and cells. Stage data and results come from the shared hGameControl. The key listener is
 * made in init, registered in onEnter and dropped in onExit or the destructor.
 */
#include "screens/StageSelectScene.h"

#include "engine/DesignSize.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "records/hGameControl.h"
#include "records/hSound.h"
#include "screens/CustomTableViewCell.h"
#include "screens/StageCardLayer.h"
#include "widgets/ButtonMaker.h"
#include "widgets/Navigator.h"

#include <cstdio>

using engine::RefPtr;
using engine::Vec2;

namespace {
constexpr float kBarY = H - 105;
// Even rows run left to right and odd rows right to left, so the path winds: stage 4 ends row 0 at
// 0.86 of the width and stage 5 starts row 1 straight above it.
constexpr float kRowX[2][4] = {{0.14f, 0.38f, 0.62f, 0.86f}, {0.86f, 0.62f, 0.38f, 0.14f}};
// Midpoints between neighbouring cards, such as (0.14 + 0.38) / 2 = 0.26. They are symmetric, so
// both row directions can share them.
constexpr float kConnectorX[3] = {0.26f, 0.5f, 0.74f};
constexpr float kVerticalRise = 73;

RefPtr<engine::Sprite> addPicture(engine::Node* parent, const char* picture, Vec2 at, int z)
{
    RefPtr<engine::Sprite> sprite = engine::Sprite::create(picture);
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}

RefPtr<engine::LabelAtlas> addYellowNumber(engine::Node* parent, int value, Vec2 at, int tag)
{
    char text[16];
    // Pads to four digits, so 57 shows as 0057; 16 bytes hold any 32-bit int.
    std::snprintf(text, sizeof text, "%04d", value);
    auto label = engine::LabelAtlas::create(text, "stageselect/stageselect_text_yellownum.png", 14, 17, '0');
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(at);
    parent->addChild(label, 3, tag);
    return label;
}
} // namespace

RefPtr<engine::Scene> StageSelectScene::scene()
{
    RefPtr<engine::Scene> scene = engine::Scene::create();
    // If the layer cannot be built, the caller still gets a scene, but an empty one.
    if (RefPtr<StageSelectScene> layer = create())
        scene->addChild(layer);
    return scene;
}

RefPtr<StageSelectScene> StageSelectScene::create()
{
    RefPtr<StageSelectScene> layer(new StageSelectScene());
    if (!layer->init())
        return nullptr;
    return layer;
}

StageSelectScene::~StageSelectScene()
{
    // The listener's callback holds a plain this, so it must not stay registered past this object.
    // After an exit the listener is already gone and the call does nothing.
    removeKeyListener();
    // The table view outlives no data source.
    if (m_pTableView) {
        m_pTableView->setDataSource(nullptr);
        m_pTableView->setDelegate(nullptr);
    }
}

int StageSelectScene::startingRow(int played, int stageCount)
{
    // The row of the last played stage, capped so that four rows remain from it upward: of 80
    // stages, 10 played gives 9 / 4 = 2, while 80 played gives 19, cut to 16. With none played, -1
    // / 4 rounds toward zero and gives row 0.
    int row = (played - 1) / kCardsPerRow;
    int limit = stageCount / kCardsPerRow - 4;
    if (row > limit)
        row = limit;
    return row;
}

bool StageSelectScene::init()
{
    if (!Layer::init())
        return false;
    hGameControl* control = hGameControl::shareInstance();

    m_pKeyListener = engine::EventListenerKeyboard::create();
    m_pKeyListener->onKeyReleased = [this](int keyCode, engine::Event* event) { onKeyReleased(keyCode, event); };

    addPicture(this, "global/global_img_mainbg.png", Vec2(W / 2, H / 2), 0);
    addPicture(this, "game/game_img_topbarbg.png", Vec2(W / 2, kBarY), 3);

    auto back = ButtonMaker::button("global/global_btn_back.png", 0,
                                    [this](engine::MenuItem* sender) { MenuCallback(sender); });
    RefPtr<engine::Menu> backMenu = engine::Menu::create({back});
    backMenu->setPosition(back->getContentSize().width / 2 + 5, kBarY);
    addChild(backMenu, 3);

    addPicture(this, "stageselect/stageselect_img_toppannelstar.png", Vec2(W / 2 - 90, kBarY), 3);
    // Drawn with the bar's own numbers: below the opaque bar the slash between them would be hidden.
    RefPtr<engine::Sprite> slash = addPicture(this, "stageselect/stageselect_img_numslash.png", Vec2(W / 2, kBarY), 3);
    addYellowNumber(this, control->m_nTotalStar, slash->getPosition() + Vec2(-35, 0), kTagTotalStar);
    addYellowNumber(this, control->m_nStageCount * 3, slash->getPosition() + Vec2(35, 0), kTagStarsPossible);

    // Holds the row to open on, not a count.
    m_nTableCount = startingRow(int(control->m_aStageClearResult.size()), control->m_nStageCount);

    m_pTableView = engine::TableView::create(this, engine::Size(kViewWidth, kViewHeight));
    m_pTableView->setDelegate(this);
    m_pTableView->setVerticalFillOrder(engine::TableView::VerticalFillOrder::BottomUp);
    m_pTableView->setPosition(0, 10);
    addChild(m_pTableView);
    m_pTableView->reloadData();
    // The list grows upward, so shifting the content down by whole rows brings the opening row to
    // the bottom edge: row 2 gives -300.
    m_pTableView->setContentOffset(Vec2(0, -kRowHeight * float(m_nTableCount)), false);
    return true;
}

void StageSelectScene::onEnter()
{
    Layer::onEnter();
    if (m_pKeyListener && !m_pKeyListener->isRegistered())
        engine::Director::getInstance().getEventDispatcher().addListenerWithFixedPriority(m_pKeyListener, 1);
}

void StageSelectScene::onExit()
{
    // A screen on its way out answers no more keys.
    removeKeyListener();
    Layer::onExit();
}

void StageSelectScene::removeKeyListener()
{
    if (!m_pKeyListener)
        return;
    m_pKeyListener->setEnabled(false);
    engine::Director::getInstance().getEventDispatcher().removeEventListener(m_pKeyListener.get());
    m_pKeyListener.reset();
}

int StageSelectScene::numberOfCellsInTableView(engine::TableView*)
{
    return int(hGameControl::shareInstance()->m_aStageInfo.size()) / kCardsPerRow;
}

engine::Size StageSelectScene::tableCellSizeForIndex(engine::TableView*, int)
{
    return engine::Size(kRowWidth, kRowHeight);
}

RefPtr<engine::TableViewCell> StageSelectScene::tableCellAtIndex(engine::TableView*, int idx)
{
    // Each request builds a new cell, so a row asked for again shows the results as they are by
    // then.
    RefPtr<CustomTableViewCell> cell = CustomTableViewCell::create();
    const float* xs = kRowX[idx % 2];
    float h = 0;
    for (int i = 0; i < kCardsPerRow; ++i) {
        // Stages count from 1 along the rows: row 1 holds stages 5 to 8.
        RefPtr<StageCardLayer> card = StageCardLayer::createWithStageInfo(idx * kCardsPerRow + i + 1);
        if (!card)
            continue;
        h = card->getContentSize().height;
        card->setPosition(xs[i] * W, h / 2);
        cell->addChild(card);
    }
    for (float x : kConnectorX)
        addPicture(cell.get(), "stageselect/stageselect_img_horizontalline.png", Vec2(x * W, h / 2), -1);
    // The topmost row has nothing above it to join, so with 80 stages rows 0 to 18 get the upward
    // line. It stands at the row's last card, which is on the left in odd rows.
    if (idx < hGameControl::shareInstance()->m_nStageCount / kCardsPerRow - 1)
        addPicture(cell.get(), "stageselect/stageselect_img_verticalityline.png",
                   Vec2(xs[kCardsPerRow - 1] * W, h / 2 + kVerticalRise), -1);
    return cell;
}

void StageSelectScene::tableCellTouched(engine::TableView*, engine::TableViewCell* cell)
{
    engine::logf("stage row %d touched", cell ? cell->getIdx() : -1);
}

void StageSelectScene::MenuCallback(engine::MenuItem* sender)
{
    hSound::sharedInstand()->Sound_Effect("sound/03.ogg");
    if (sender && sender->getId() == 0)
        openMainMenu();
}

void StageSelectScene::onKeyReleased(int keyCode, engine::Event*)
{
    if (keyCode == engine::KEY_BACK)
        openMainMenu();
}

void StageSelectScene::openMainMenu() { Navigator::open(ScreenName::MainMenu); }
