/*
 * Builds and refreshes everything around the cards on the game table: background, empty cells,
 * buttons, the top bar of each mode, clocks, gauges and popups. setGameUI builds once for the
 * current game kind, and labels are later found again by tag, so a setter whose label does not
 * exist in this mode does nothing. Bar nodes are registered with their portrait position, from
 * which placeTable places them again whenever relayForSurface sees a new surface or side setting.
 * The game order steers the rest: startTimer sets play going, timerSchedule counts only during
 * play, and the popups and keys switch between play and pause.
 */
#include "screens/GameUI.h"

#include "engine/DesignSize.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/FileUtils.h"
#include "host/GameResult.h"
#include "host/hNetworkMessage.h"
#include "records/hGameControl.h"
#include "records/hSound.h"
#include "screens/MyCommaNumberLayer.h"
#include "screens/PauseLayer.h"
#include "screens/ResultLayer.h"
#include "screens/ResultPopup.h"
#include "screens/StageTimePannelLayer.h"
#include "widgets/ButtonMaker.h"
#include "widgets/NoticeLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using engine::RefPtr;

namespace {
constexpr const char* kDigitFont = "game/game_fnt_topnum.png";
constexpr const char* kBackground = "global/global_img_mainbg.png";
constexpr int kDigitWidth = 10;
constexpr int kDigitHeight = 14;
constexpr const char* kGaugeBack = "game/game_img_multigaugebg.png";
constexpr const char* kGaugeLit = "game/game_img_multigauge.png";

RefPtr<engine::LabelAtlas> digitLabel(const char* text)
{
    return engine::LabelAtlas::create(text, kDigitFont, kDigitWidth, kDigitHeight, '0');
}

// The cast yields null both for an absent node and for one of another type, so callers may pass
// the result of a tag lookup unchecked.
void setLabelText(engine::Node* node, const char* text)
{
    if (auto* label = dynamic_cast<engine::LabelAtlas*>(node))
        label->setString(text);
}

RefPtr<engine::Sprite> addPicture(engine::Node* parent, const char* picture, float x, float y)
{
    RefPtr<engine::Sprite> sprite = engine::Sprite::create(picture);
    sprite->setPosition(x, y);
    parent->addChild(sprite);
    return sprite;
}
// The plain card picture's size, which the table's columns are measured in.
engine::Size cardSize()
{
    // Without the picture the size falls back to 48 by 66, which keeps the layout's divisions by
    // card width valid.
    RefPtr<engine::Sprite> card = engine::Sprite::create("card/card.png");
    return card ? card->getContentSize() : engine::Size(TableLayout::kCardWidth, 66);
}
} // namespace

GameUI* GameUI::getTable() { return LiveTable::as<GameUI>(); }

GameUI::GameUI() = default;

GameUI::~GameUI()
{
    // The service's lambda holds a bare pointer to this table, so it has to go before the table
    // does. The check covers a table whose init never got as far as adding it.
    if (m_surfaceService)
        engine::Director::getInstance().removeFrameService(m_surfaceService);
    if (m_pKeyListener) {
        m_pKeyListener->setEnabled(false);
        // The listener calls back into this object: it must not outlive it.
        engine::Director::getInstance().getEventDispatcher().removeEventListener(m_pKeyListener.get());
    }
}

bool GameUI::init()
{
    if (!engine::Layer::init())
        return false;
    hSound::sharedInstand()->Sound_StartBg("sound/02.ogg");
    m_pKeyListener = engine::EventListenerKeyboard::create();
    m_pKeyListener->onKeyReleased = [this](int keyCode, engine::Event* event) { onKeyReleased(keyCode, event); };
    engine::Director::getInstance().getEventDispatcher().addListenerWithFixedPriority(m_pKeyListener, 1);
    // A first layout, so that places can be asked for before setGameUI runs; setGameUI computes it
    // again for the surface of that moment. Until then m_built is false and the frame service does
    // nothing.
    m_tableLayout = TableLayout::forSurface(hGameControl::shareInstance()->m_nHomeCellPos,
                                            engine::Director::getInstance().getSurfaceRect(), cardSize());
    // Checked at the end of every frame; a new surface size asks for a frame itself.
    m_surfaceService = engine::Director::getInstance().addFrameService([this] { relayForSurface(); });
    return true;
}

int GameUI::gameKind() const { return hGameControl::shareInstance()->m_tNowPlayGameKind; }

RefPtr<engine::MenuItem> GameUI::makeButton(const char* picture, int id)
{
    // All buttons made here end in MenuCallback, which tells them apart by id alone.
    return ButtonMaker::button(picture, id, [this](engine::MenuItem* sender) { MenuCallback(sender); });
}

// ---- Building ----

void GameUI::setGameUI()
{
    hGameControl* control = hGameControl::shareInstance();
    // Saves the held value plus one, and only while that value is at most 2, so 3 is the highest
    // number saved from here.
    if (control->m_nReview <= 2)
        control->etcGameData_Save(eSaveKind_Review, control->m_nReview + 1);

    m_background = addPicture(this, kBackground, W / 2, H / 2);

    const float cardWidth = cardSize().width;
    for (int i = 0; i < 10; ++i) {
        // Ten columns centred on the table: column 0 lies 4.5 card widths left of the middle, 216
        // units for a card 48 wide. placeTable moves the cells at the end of setGameUI if the
        // table is wide.
        m_vFieldBasePos[size_t(i)] = engine::Vec2(W / 2 + (float(i) - 4.5f) * cardWidth, kBarY - 58);
        m_pEmptyCell[size_t(i)] = addPicture(this, "game/game_img_emptycellbg.png", m_vFieldBasePos[size_t(i)].x,
                                             m_vFieldBasePos[size_t(i)].y);
    }

    RefPtr<engine::MenuItem> hint = makeButton("game/game_btn_hint.png", eButton_Hint);
    // placeTable and setButVision look both buttons up inside the menu by these tags.
    hint->setTag(kTagHintButton);
    RefPtr<engine::MenuItem> undo = makeButton("game/game_btn_undo.png", eButton_Undo);
    undo->setTag(kTagUndoButton);
    const float hintHeight = hint->getContentSize().height;
    RefPtr<engine::Menu> menu = engine::Menu::create({hint, undo});
    menu->alignItemsHorizontallyWithPadding(0.8f * W);
    menu->setPosition(W / 2, hintHeight / 2 + 5);
    addChild(menu, 0, kTagButtonMenu);

    // From here relayForSurface may act, since the cells and the button menu it moves now exist.
    m_built = true;
    switch (gameKind()) {
    case eGameKind_Classic:
        setClassGameUI();
        // Hint and undo stay off until a level is chosen or startTimer runs after the deal.
        setButVision(false);
        break;
    case eGameKind_Stage:
        setStageModeUI();
        break;
    case eGameKind_Multi:
        setMultiModeUI();
        standbyPannel();
        break;
    default:
        engine::logf("setGameUI: no game mode (%d)", gameKind());
        break;
    }
    // Surface and side are recorded before placing: placeTable reads m_laidFor for the cloth, and
    // relayForSurface compares against both to find out whether anything changed.
    m_laidFor = engine::Director::getInstance().getSurfaceRect();
    m_laidSide = hGameControl::shareInstance()->m_nHomeCellPos;
    m_tableLayout = TableLayout::forSurface(m_laidSide, m_laidFor, cardSize());
    placeTable();
}

void GameUI::onBar(engine::Node* node, float x, float y, BarSide side, bool stretched)
{
    // Keeps the portrait position, not the placed one, so placing again starts from the same
    // numbers. The node must be added to a parent before the next placeTable, which drops entries
    // without one.
    m_barPlaces.push_back({RefPtr<engine::Node>(node), engine::Vec2(x, y), side, stretched});
    placeOnBar(m_barPlaces.back());
}

RefPtr<engine::Sprite> GameUI::barPicture(const char* picture, float x, float y, BarSide side, bool stretched)
{
    RefPtr<engine::Sprite> sprite = addPicture(this, picture, x, y);
    onBar(sprite.get(), x, y, side, stretched);
    return sprite;
}

void GameUI::placeOnBar(const BarPlace& place) const
{
    engine::Vec2 at = place.design;
    float stretch = 1;
    if (m_tableLayout.isWide()) {
        // The bar runs across the top of the surface: its ends keep to the surface's edges, the middle stays.
        const engine::Rect& shown = m_tableLayout.shown();
        // With W at 480 and a surface from -100 to 580, a left item at 30 goes to -70 and a right
        // item at 458 goes to 558, each keeping its distance from its edge.
        if (place.side == BarSide::Left)
            at.x = shown.minX() + at.x;
        else if (place.side == BarSide::Right)
            at.x = shown.maxX() - (W - at.x);
        at.y += m_tableLayout.barY() - kBarY;
        stretch = place.stretched ? shown.size.width / W : 1;
    }
    place.node->setPosition(at);
    // Only stretched pictures have their scale written, also back to 1 on the portrait table.
    // Others keep a scale of their own, such as the opponent's name at 0.9.
    if (place.stretched)
        place.node->setScaleX(stretch);
}

// Can run any number of times: the cloth is rebuilt and each position is set afresh from
// m_tableLayout and m_laidFor, which the caller must have updated first.
void GameUI::placeTable()
{
    const bool wide = m_tableLayout.isWide();
    // The cloth under everything else, as far as the surface reaches.
    const engine::Rect& shown = m_laidFor;
    for (auto& piece : m_cloth)
        piece->removeFromParent();
    m_cloth.clear();
    if (m_background)
        m_background->setVisible(!wide);
    if (m_background && wide) {
        // The wide table's cloth: one seamless tile repeated over the whole surface.
        const float tile = kClothTile;
        // Starts at the tile border at or left of the surface's edge, so the pattern does not
        // shift with the surface: for a tile of 64 and an edge at -100 the first piece stands at
        // -128.
        for (float x = std::floor(shown.minX() / tile) * tile; x < shown.maxX(); x += tile) {
            for (float y = 0; y < H; y += tile) {
                RefPtr<engine::Sprite> piece = engine::Sprite::create(kClothPicture);
                piece->setAnchorPoint(engine::Vec2(0, 0));
                piece->setPosition(x, y);
                addChild(piece, -1);
                m_cloth.push_back(piece);
            }
        }
    } else if (m_background) {
        // The portrait table on a wider surface: its background, mirrored beside it as far as the surface reaches.
        for (int side : {-1, 1}) {
            // Walks outward one table width at a time and stops at the first copy lying wholly
            // outside the surface. On a surface of the design's width that is already the first
            // one, so no copy is made.
            for (int k = 1;; ++k) {
                const float x = W / 2 + float(side * k) * W;
                if (x + W / 2 <= shown.minX() || x - W / 2 >= shown.maxX())
                    break;
                RefPtr<engine::Sprite> piece = engine::Sprite::create(kBackground);
                piece->setPosition(x, H / 2);
                // Odd copies are flipped and even ones are not, so neighbouring edges show the
                // same picture edge and meet without a seam.
                piece->setFlippedX(k % 2 == 1);
                addChild(piece, -1);
                m_cloth.push_back(piece);
            }
        }
    }
    const float scale = m_tableLayout.cardScale();
    if (auto* scene = dynamic_cast<engine::Scene*>(getParent()))
        scene->setSteadyScale(scale);
    for (int i = 0; i < 10; ++i) {
        m_vFieldBasePos[size_t(i)] = m_tableLayout.basePoint(i);
        if (m_pEmptyCell[size_t(i)]) {
            m_pEmptyCell[size_t(i)]->setPosition(m_vFieldBasePos[size_t(i)]);
            m_pEmptyCell[size_t(i)]->setScale(scale);
        }
    }
    if (auto* menu = dynamic_cast<engine::Menu*>(getChildByTag(kTagButtonMenu))) {
        engine::Node* hint = menu->getChildByTag(kTagHintButton);
        engine::Node* undo = menu->getChildByTag(kTagUndoButton);
        if (wide && hint && undo) {
            // With the menu at the origin the buttons' positions are table coordinates. The
            // portrait branch has to align the items anew, because the wide one overwrote their
            // positions.
            menu->setPosition(0, 0);
            hint->setPosition(m_tableLayout.hintButtonPoint());
            undo->setPosition(m_tableLayout.undoButtonPoint());
        } else if (hint) {
            menu->alignItemsHorizontallyWithPadding(0.8f * W);
            menu->setPosition(W / 2, hint->getContentSize().height / 2 + 5);
        }
    }
    // Replaced flags and panels leave entries behind, and the list's references keep those nodes
    // alive until this sweep.
    std::erase_if(m_barPlaces, [](const BarPlace& place) { return !place.node->getParent(); });
    for (const BarPlace& place : m_barPlaces)
        placeOnBar(place);
}

// Runs at the end of a frame and returns true only when the table was laid out again. While cards
// move it just notes that a relay is due and tries again later, so no card is travelling to a
// place that is about to shift.
bool GameUI::relayForSurface()
{
    const engine::Rect shown = engine::Director::getInstance().getSurfaceRect();
    const int side = hGameControl::shareInstance()->m_nHomeCellPos;
    // The portrait table places the completed runs by the side setting as they go, as it always has.
    const bool same = shown.origin.x == m_laidFor.origin.x && shown.size.width == m_laidFor.size.width &&
                      shown.size.height == m_laidFor.size.height &&
                      (side == m_laidSide || !m_tableLayout.isWide());
    if (!m_built || (same && !m_relayPending))
        return false;
    if (!cardsAtRest()) {
        // Stays set even if the surface returns to its former size while cards move, so the relay
        // still happens once they rest.
        m_relayPending = true;
        return false;
    }
    m_laidFor = shown;
    m_laidSide = side;
    m_relayPending = false;
    m_tableLayout = TableLayout::forSurface(side, shown, cardSize());
    placeTable();
    // Comes last, so that it finds the new layout, base places and bar.
    onRelaid();
    return true;
}

void GameUI::setClassGameUI()
{
    const float y0 = kBarY;
    barPicture("game/game_img_topbarbg.png", W / 2, y0, BarSide::Centre, true);
    m_gameState.resetCounters();

    barPicture("game/game_text_time.png", 0.06f * W, y0, BarSide::Left);
    const float colonX = 0.18f * W;
    barPicture("game/game_img_colon.png", colonX, y0, BarSide::Left);
    RefPtr<engine::LabelAtlas> minutes = digitLabel("00");
    minutes->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    onBar(minutes.get(), colonX - 16, y0, BarSide::Left);
    addChild(minutes, 0, kTagClockMinutes);
    RefPtr<engine::LabelAtlas> seconds = digitLabel("00");
    seconds->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    onBar(seconds.get(), colonX + 16, y0, BarSide::Left);
    addChild(seconds, 0, kTagClockSeconds);

    const float moveX = 0.4f * W;
    barPicture("game/game_text_move.png", moveX, y0, BarSide::Centre);
    RefPtr<engine::LabelAtlas> moves = digitLabel("00");
    moves->setAnchorPoint(engine::Vec2(0, 0.5f));
    onBar(moves.get(), moveX + 30, y0, BarSide::Centre);
    addChild(moves, 0, kTagMoveCount);

    barPicture("game/game_text_score.png", 0.66f * W, y0, BarSide::Centre);
    RefPtr<MyCommaNumberLayer> score = MyCommaNumberLayer::createWithResultLayer(
        unsigned(m_nPlayScore), kDigitFont, "game/game_img_comma.png", kDigitWidth, kDigitHeight, 1.0f);
    if (score) {
        onBar(score.get(), 0.83f * W, y0 - 8, BarSide::Centre);
        addChild(score, 0, kTagScore);
    }

    // Needs the labels added above, as it reaches them by tag.
    showClassicValues();

    RefPtr<engine::Menu> pause = engine::Menu::create({makeButton("game/game_btn_pause.png", eButton_Pause)});
    onBar(pause.get(), 0.955f * W, y0, BarSide::Right);
    addChild(pause);
}

void GameUI::setStageModeUI()
{
    const float y0 = kBarY;
    barPicture("game/game_img_topbarbg.png", W / 2, y0, BarSide::Centre, true);
    const float stageX = 0.07f * W;
    barPicture("game/game_text_stage.png", stageX, y0 - 5, BarSide::Left);
    RefPtr<engine::LabelAtlas> number = digitLabel("000");
    number->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    onBar(number.get(), stageX + 43, y0 - 5, BarSide::Left);
    addChild(number, 0, kTagStageNumber);
    showStageNumber();

    RefPtr<engine::Menu> pause = engine::Menu::create({makeButton("game/game_btn_pause.png", eButton_Pause)});
    onBar(pause.get(), 0.955f * W, y0, BarSide::Right);
    addChild(pause);
}

void GameUI::setMultiModeUI()
{
    const float y0 = kBarY;
    barPicture("game/game_img_topbarbg.png", W / 2, y0, BarSide::Centre, true);
    RefPtr<engine::Label> me = engine::Label::createWithSystemFont("Me", "Helvetica", 16);
    me->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    me->setColor(engine::Color3B::WHITE);
    onBar(me.get(), 0.05f * W, y0, BarSide::Left);
    addChild(me);

    barPicture("game/game_img_timemulti.png", W / 2, y0, BarSide::Centre);
    char text[16];
    std::snprintf(text, sizeof text, "%d", kMultiSeconds);
    RefPtr<engine::LabelAtlas> countdown = digitLabel(text);
    countdown->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    onBar(countdown.get(), W / 2 + 20, y0, BarSide::Centre);
    addChild(countdown, 0, kTagMultiCountdown);

    const MultiPlayerInfo* enemy = hNetworkMessage::SharedInstance()->m_CEnemyInfo.get();
    // The opponent may not be known yet. The label is made with empty text all the same, so that
    // setEnemyInfo can find it by tag and fill in the name.
    RefPtr<engine::Label> name = engine::Label::createWithSystemFont(enemy ? enemy->m_CName : "", "Helvetica", 11,
                                                                     engine::Size(40, 40),
                                                                     engine::TextHAlignment::Center,
                                                                     engine::TextVAlignment::Top);
    name->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    name->setColor(engine::Color3B::WHITE);
    name->setScaleX(0.9f);
    onBar(name.get(), 0.95f * W, y0 - 3, BarSide::Right);
    addChild(name, 0, kTagEnemyName);

    initScore_Multi();
    setButVision(false);
}

// The player's gauge grows rightward from 0.16 W and the opponent's leftward from 0.84 W,
// neighbours overlapping by 2 units. Each lit segment lies over its back picture and is tagged
// first tag + i, counted from the outer end, which is the order walkGauge relies on.
void GameUI::initScore_Multi()
{
    const float y0 = kBarY;
    for (int i = 0; i < kGaugeSegments; ++i) {
        for (bool own : {true, false}) {
            RefPtr<engine::Sprite> back = engine::Sprite::create(kGaugeBack);
            const float s = back->getContentSize().width;
            const float x = own ? 0.16f * W + (s - 2) * float(i) : 0.84f * W - (s - 2) * float(i);
            const BarSide side = own ? BarSide::Left : BarSide::Right;
            onBar(back.get(), x, y0, side);
            addChild(back);
            RefPtr<engine::Sprite> lit = engine::Sprite::create(kGaugeLit);
            onBar(lit.get(), x, y0, side);
            addChild(lit, 0, (own ? kTagMyGauge : kTagEnemyGauge) + i);
        }
    }
}

// Changes one segment per call, then calls itself through again with the same n until nothing is
// left to change. Going from 5 lit segments to 3 fades out segment 4, then segment 3, and stops.
// Surplus segments go dark from the top before absent ones light up from the bottom.
void GameUI::walkGauge(int firstTag, int n, void (GameUI::*again)(engine::Node*, int))
{
    auto fade = [this, n, again](engine::Node* segment, RefPtr<engine::FiniteTimeAction> change) {
        segment->runAction(engine::Sequence::create(
            {change, engine::CallFunc::createWithSender([this, n, again](engine::Node* sender) {
                 (this->*again)(sender, n);
             })}));
    };
    for (int k = kGaugeSegments - 1; k >= std::max(n, 0); --k) {
        engine::Node* segment = getChildByTag(firstTag + k);
        // Only a fully lit segment counts here, and only a fully dark one below. A segment in
        // mid-fade is passed over, so a second call meanwhile starts on another segment and runs
        // its own chain.
        if (segment && segment->getOpacity() == 255) {
            fade(segment, engine::FadeOut::create(kGaugeStepTime));
            return;
        }
    }
    for (int k = 0; k < std::min(n, kGaugeSegments); ++k) {
        engine::Node* segment = getChildByTag(firstTag + k);
        if (segment && segment->getOpacity() == 0) {
            fade(segment, engine::FadeIn::create(kGaugeStepTime));
            return;
        }
    }
}

// The node argument is unused; it gives the method the shape that walkGauge's callback needs.
void GameUI::setMeScore_Multi(engine::Node*, int n) { walkGauge(kTagMyGauge, n, &GameUI::setMeScore_Multi); }

void GameUI::setEnemyScore_Multi(engine::Node*, int n)
{
    walkGauge(kTagEnemyGauge, n, &GameUI::setEnemyScore_Multi);
}

void GameUI::resetScore_Multi()
{
    // Each gauge walks down on its own chain: one segment per step on either side.
    setMeScore_Multi(nullptr, 0);
    setEnemyScore_Multi(nullptr, 0);
}

void GameUI::addFlag(const std::string& nation, float x, float y, int tag)
{
    if (getChildByTag(tag))
        removeChildByTag(tag);
    std::string picture = "flag/" + nation + ".png";
    // The nation comes from the match data, so it becomes part of a path only if isSafeFileName
    // accepts it and the picture exists; otherwise the neutral flag is shown.
    if (nation.empty() || !engine::FileUtils::isSafeFileName(nation + ".png")
        || !engine::FileUtils::getInstance().isFileExist(picture))
        picture = "flag/none.png";
    RefPtr<engine::Sprite> flag = engine::Sprite::create(picture);
    onBar(flag.get(), x, y, x < W / 2 ? BarSide::Left : BarSide::Right);
    flag->setScale(0.7f);
    flag->setOpacity(0);
    addChild(flag, 0, tag);
    flag->runAction(engine::FadeIn::create(0.5f));
}

void GameUI::setEnemyInfo()
{
    hNetworkMessage* bridge = hNetworkMessage::SharedInstance();
    // Both players' records are needed; until both have arrived the bar stays as it was built.
    if (!bridge->m_CEnemyInfo || !bridge->m_CMeInfo)
        return;
    const float y = 0.87f * H + 2;
    addFlag(bridge->m_CMeInfo->m_CNation, 0.12f * W - 3, y, kTagMyFlag);
    addFlag(bridge->m_CEnemyInfo->m_CNation, 0.88f * W + 3, y, kTagEnemyFlag);
    // The bar was built before the name arrived.
    if (auto* name = dynamic_cast<engine::Label*>(getChildByTag(kTagEnemyName)))
        name->setString(bridge->m_CEnemyInfo->m_CName);
}

// Puts a match into its waiting state, both on first building the table and when reset_InfoPanel
// starts it over: tells the host, shows the waiting band, arms the timeout and refills the
// countdown.
void GameUI::standbyPannel()
{
    setGameOrder(eGameOrder_Ready);
    hNetworkMessage::SharedInstance()->JniMessage(kHostMultiWaiting, 0);
    // Band, text and loading picture share one tag and each call removes one child, hence the
    // loop.
    while (getChildByTag(kTagStandbyPanel))
        removeChildByTag(kTagStandbyPanel);

    // Across the whole table, however wide.
    const engine::Rect shown = m_tableLayout.shown();
    RefPtr<engine::LayerColor> band = engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), shown.size.width, 60);
    band->setPosition(shown.minX(), H / 2 - 30);
    addChild(band, kZStandbyPanel, kTagStandbyPanel);
    const char* waiting = hGameControl::getNationWord(eNationWord_enemyWaiting);
    RefPtr<engine::Label> label = engine::Label::createWithSystemFont(waiting ? waiting : "", "Helvetica", 22);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setColor(engine::Color3B(255, 255, 255));
    label->setPosition(W / 2, H / 2);
    addChild(label, kZStandbyPanel, kTagStandbyPanel);
    RefPtr<engine::Sprite> loading = engine::Sprite::create("game/game_img_loading.png");
    // Placed from the text's measured width, so the picture stands clear of the words in any
    // language.
    loading->setPosition(label->getPositionX() + label->getContentSize().width / 2 + 30, H / 2);
    addChild(loading, kZStandbyPanel, kTagStandbyPanel);
    // Turns 30 degrees every 0.1 s, a full circle in 1.2 s.
    loading->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.1f, -30)));

    scheduleOnce("delayTimeOver", [this](float dt) { delayTimeOver(dt); }, kStandbyTimeout);
    setButVision(false);
    m_nPlayTime = kMultiSeconds;
}

void GameUI::delayTimeOver(float)
{
    // A table that has already ended sends no timeout to the host.
    if (getGameOrder() != eGameOrder_End)
        hNetworkMessage::SharedInstance()->JniMessage(kHostMultiTimeout, 0);
}

void GameUI::setLvSelect()
{
    storeGameOrder(eGameOrder_LevelSelect);
    for (int i = 0; i < 3; ++i) {
        char picture[40];
        std::snprintf(picture, sizeof picture, "game/game_btn_lv%d.png", i);
        RefPtr<engine::Menu> menu = engine::Menu::create({makeButton(picture, i + 1)});
        // From the top the three buttons stand at 0.55, 0.4 and 0.25 of H. Each has its own menu
        // under the same tag, so MenuCallback removes them in a loop.
        menu->setPosition(W / 2, 0.4f * H - 0.15f * H * float(i - 1));
        addChild(menu, 0, kTagLevelButtons);
    }
}

void GameUI::init_InfoPanel_Stage()
{
    // Any earlier panel goes first, so that the tag lookups for time and stars reach the new one.
    while (getChildByTag(kTagStageTimePanel))
        removeChildByTag(kTagStageTimePanel);
    m_nPlayTime = 0;
    if (RefPtr<engine::Node> panel = createStageTimePanel()) {
        onBar(panel.get(), 0.56f * W, H - 102 - 10, BarSide::Centre);
        addChild(panel, 0, kTagStageTimePanel);
    }
    showStageNumber();
}

void GameUI::loadClassGameUI()
{
    const hGameControl* control = hGameControl::shareInstance();
    // The counters are restored before anything is shown, because showClassicValues draws from
    // them.
    m_gameState.restoreCounters(control->m_nSaveTime, control->m_nSaveMove, control->m_nSaveScore);
    showClassicValues();
}

void GameUI::reset_InfoPanel()
{
    switch (gameKind()) {
    case eGameKind_Multi:
        // A match has no counters to clear on the spot; it goes back to waiting for an opponent.
        standbyPannel();
        break;
    case eGameKind_Stage:
        reset_InfoPanel_Stage();
        break;
    case eGameKind_Classic:
        reset_InfoPanel_Classic();
        break;
    default:
        break;
    }
}

void GameUI::reset_InfoPanel_Classic()
{
    if (gameKind() != eGameKind_Classic)
        return;
    m_gameState.resetCounters();
    setTimer_Classic(m_nPlayTime);
    showMoveAndScore();
}

void GameUI::reset_InfoPanel_Stage()
{
    m_nPlayTime = 0;
    resetStageTimePanelStars();
    showStageNumber();
}

void GameUI::showClassicValues()
{
    setTimer_Classic(m_nPlayTime);
    setMove_Classic(m_nPlayMove);
    if (gameKind() == eGameKind_Classic) {
        // Corrects the stored score as well as the shown one, so later points are added from 0.
        if (m_nPlayScore < 0)
            m_nPlayScore = 0;
        showScoreValue(m_nPlayScore);
    }
}

void GameUI::showStageNumber()
{
    char text[16];
    // The stage index counts from 0 while the label counts from 1: index 0 shows as 001.
    std::snprintf(text, sizeof text, "%03d", hGameControl::shareInstance()->m_nNowStage + 1);
    setLabelText(getChildByTag(kTagStageNumber), text);
}

void GameUI::showScoreValue(int score)
{
    if (auto* layer = dynamic_cast<MyCommaNumberLayer*>(getChildByTag(kTagScore)))
        layer->setScore(unsigned(std::max(score, 0)));
}

// ---- Stage time panel ----

RefPtr<engine::Node> GameUI::createStageTimePanel() { return StageTimePannelLayer::create(); }

void GameUI::setStageTimePanelTime(int seconds)
{
    if (auto* panel = dynamic_cast<StageTimePannelLayer*>(getChildByTag(kTagStageTimePanel)))
        panel->setTime(seconds);
}

void GameUI::resetStageTimePanelStars()
{
    if (auto* panel = dynamic_cast<StageTimePannelLayer*>(getChildByTag(kTagStageTimePanel)))
        panel->resetStar();
}

// ---- Values ----

void GameUI::setTimer_Classic(int seconds)
{
    if (gameKind() != eGameKind_Classic)
        return;
    // 125 seconds show as 02 and 05. The save below comes at counts ending in 5, so every ten
    // seconds of play, and is skipped for that round if a card is moving just then.
    const int shown = std::min(seconds, kClockLimit);
    char text[16];
    std::snprintf(text, sizeof text, "%02d", shown / 60);
    setLabelText(getChildByTag(kTagClockMinutes), text);
    std::snprintf(text, sizeof text, "%02d", shown % 60);
    setLabelText(getChildByTag(kTagClockSeconds), text);
    // The clock's own count, not the shown one: a game past 99:59 goes on being saved.
    if (seconds % 10 == 5 && getGameOrder() == eGameOrder_Play && !isAnyCardSpriteMoving())
        hGameControl::shareInstance()->autosaveNowClassicGame(m_gameState);
}

void GameUI::setMove_Classic(int moves)
{
    if (gameKind() != eGameKind_Classic)
        return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", moves);
    setLabelText(getChildByTag(kTagMoveCount), text);
}

void GameUI::showMoveAndScore()
{
    setMove_Classic(m_nPlayMove);
    setScore_Classic(m_nPlayScore);
}

void GameUI::setScore_Classic(int score)
{
    if (gameKind() != eGameKind_Classic)
        return;
    // Only a negative value touches the stored score; otherwise this method just shows what it is
    // given.
    if (score < 0) {
        m_nPlayScore = 0;
        score = 0;
    }
    showScoreValue(score);
}

// Shows the countdown and, at 0 or below, ends the match: the clock stops, the points are compared
// and the result popup opens. With 3 points against the opponent's 5 the result is Lose; equal
// points give a draw.
void GameUI::setTimer_Multi(int seconds)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", std::max(seconds, 0));
    setLabelText(getChildByTag(kTagMultiCountdown), text);
    if (seconds > 0)
        return;
    unschedule("timerSchedule");
    _gameResult result = eGameResult_Win;
    if (m_nMultiEnemyPnt == m_nMultiMyPnt)
        result = eGameResult_Draw;
    else if (m_nMultiEnemyPnt > m_nMultiMyPnt)
        result = eGameResult_Lose;
    stopAllActions();
    // A result popup that is already open stays, so a match shows one result at most.
    if (getChildByTag(kTagResultPopup))
        return;
    if (RefPtr<ResultLayer> popup = ResultLayer::createWithMultiGameMode(result, m_nMultiMyPnt, m_nMultiEnemyPnt))
        addChild(popup, kZResultPopup, kTagResultPopup);
}

void GameUI::setButVision(bool on)
{
    engine::Node* menu = getChildByTag(kTagButtonMenu);
    if (!menu)
        return;
    for (int tag : {kTagHintButton, kTagUndoButton})
        if (auto* item = dynamic_cast<engine::MenuItem*>(menu->getChildByTag(tag)))
            ButtonMaker::setButtonUsable(item, on);
}

// ---- Clock ----

void GameUI::startTimer(float)
{
    // A game won during its deal keeps its end; a deal that ended under the pause popup (or the question it
    // opened) stays paused until that popup lets play go on.
    if (getGameOrder() == eGameOrder_End)
        return;
    setButVision(true);
    const bool stopped = getChildByTag(kTagPausePopup) || getChildByTag(kTagQuestionNotice);
    storeGameOrder(stopped ? eGameOrder_Pause : eGameOrder_Play);
    // Scheduled even when the table is paused: timerSchedule then finds no play and turns itself
    // into a poll.
    schedule("timerSchedule", [this](float dt) { timerSchedule(dt); }, 1.0f);
}

// One tick of the clock. A match counts m_nPlayTime down towards setTimer_Multi's end; the other
// two kinds count up through m_gameState.
void GameUI::timerSchedule(float)
{
    if (getGameOrder() != eGameOrder_Play) {
        // Nothing to count until play goes on: a paused or finished table wakes nothing for its clock. Play
        // goes on only in a frame (a touch, a key, a host call), which the check sees; the clock then keeps
        // the beat it had, as if it had ticked through.
        const double stoppedAt = engine::Director::getInstance().getTotalTime();
        schedulePoll("timerSchedule", [this, stoppedAt](float) {
            if (getGameOrder() != eGameOrder_Play)
                return;
            const double since = engine::Director::getInstance().getTotalTime() - stoppedAt;
            // If play resumes 3.4 s after the tick that found it stopped, the last argument is 4 -
            // 3.4 = 0.6, which puts the next tick on a whole second from stoppedAt.
            schedule("timerSchedule", [this](float dt) { timerSchedule(dt); }, 1.0f,
                     float(std::ceil(since) - since));
        });
        return;
    }
    switch (gameKind()) {
    case eGameKind_Multi:
        --m_nPlayTime;
        setTimer_Multi(m_nPlayTime);
        break;
    case eGameKind_Stage:
        // No time-out: past the limit only the stars are lost.
        m_gameState.tick();
        setStageTimePanelTime(m_nPlayTime);
        break;
    case eGameKind_Classic:
        m_gameState.tick();
        setTimer_Classic(m_nPlayTime);
        break;
    default:
        break;
    }
}

void GameUI::saveNowClassicGame()
{
    hGameControl::shareInstance()->saveNowClassicGame(m_gameState);
}

void GameUI::setGameOrder(_gameOrder order)
{
    engine::logf("setGameOrder = %d ", static_cast<int>(order));
    m_gameState.order = order;
}

// ---- Input ----

void GameUI::MenuCallback(engine::MenuItem* sender)
{
    if (!sender)
        return;
    // Presses are dropped while cards are dealt, moving or held by a touch, because hint, undo and
    // a new game all work on a board that has come to rest.
    if (getGameOrder() == eGameOrder_Deal || isAnyCardSpriteMoving() || hasTouchSelection())
        return;
    // Holds a reference until the method returns, in case a handler takes the table off the screen
    // and releases it.
    RefPtr<GameUI> keep(this);
    switch (sender->getId()) {
    case eButton_Lv1:
    case eButton_Lv2:
    case eButton_Lv3:
        setGameLv(sender->getId());
        setButVision(true);
        // This also removes the menu holding sender, so sender must not be used after this point.
        while (getChildByTag(kTagLevelButtons))
            removeChildByTag(kTagLevelButtons);
        resetGameInfo();
        break;
    case eButton_Pause:
        openPausePopup();
        break;
    case eButton_Hint:
        HintButtonCallback();
        break;
    case eButton_Undo:
        UndoButtonCallback();
        break;
    default:
        break;
    }
}

void GameUI::openPausePopup()
{
    // One pause popup at a time, none over a finished game, and none over the question a pause popup asked (a
    // late pause after a return from the background): answering it would set play going under the popup.
    if (getChildByTag(kTagPausePopup) || getChildByTag(kTagQuestionNotice) || getGameOrder() == eGameOrder_End)
        return;
    RefPtr<PauseLayer> popup = PauseLayer::create();
    if (!popup)
        return;
    addChild(popup, kZPausePopup, kTagPausePopup);
    // Only running play turns into a pause. During a deal the order stays as it is, and startTimer
    // stores the pause when it finds this popup still open.
    if (getGameOrder() == eGameOrder_Play)
        setGameOrder(eGameOrder_Pause);
}

// Any key acts as a back key and closes one thing per press, in the order of the checks: continue
// question, question notice, open review, pause popup, result. With none of them open it asks for
// the pause popup. A match only plays the sound.
void GameUI::onKeyReleased(int, engine::Event*)
{
    RefPtr<GameUI> keep(this);
    hSound::sharedInstand()->Sound_Effect("sound/03.ogg");
    if (gameKind() == eGameKind_Multi)
        return;

    if (getChildByTag(kTagContinueNotice)) {
        removeChildByTag(kTagContinueNotice);
        // Dismissing the question by key has the effect of its No button: the saved game is
        // loaded.
        loadGameInfo();
        return;
    }
    if (getChildByTag(kTagQuestionNotice)) {
        hNetworkMessage::SharedInstance()->JniMessage(kHostPopupClosed, 0);
        removeChildByTag(kTagQuestionNotice);
        // Closing the question is answering No: the game must not stay stopped with no popup to resume it.
        if (getGameOrder() == eGameOrder_Pause)
            setGameOrder(eGameOrder_Play);
        return;
    }
    // Looked up ahead of the pause check, because a review opened from the result must close
    // before anything else reacts.
    engine::Node* result = getChildByTag(kTagResultPopup);
    auto* resultPopup = dynamic_cast<ResultPopup*>(result);
    if (resultPopup && resultPopup->isReviewOpen()) {
        resultPopup->isDestroyReview();
        return;
    }
    if (getChildByTag(kTagPausePopup)) {
        hNetworkMessage::SharedInstance()->JniMessage(kHostPopupClosed, 0);
        if (getGameOrder() == eGameOrder_Pause)
            setGameOrder(eGameOrder_Play);
        removeChildByTag(kTagPausePopup);
        return;
    }
    if (result) {
        // A ResultPopup runs its own way to the main menu; any other result node is left through
        // the table.
        if (resultPopup)
            resultPopup->callbackMainMenu();
        else
            leaveToMainMenu();
        return;
    }
    // Tested only during play: in a deal the popup may open over moving cards, since startTimer
    // takes care of the order afterwards.
    if (getGameOrder() == eGameOrder_Play && isAnyCardSpriteMoving())
        return;
    openPausePopup();
}

RefPtr<NoticeLayer> GameUI::createContinueNotice()
{
    return NoticeLayer::createWithNotice(NoticeLayer::eNotice_YesNo, eNationWord_continueGame,
                                         [](NoticeLayer& notice, int button) {
        hNetworkMessage::SharedInstance()->JniMessage(kHostPopupClosed, 0);
        // The table is looked up when the button is pressed rather than captured, so a notice
        // answered with no table current just closes. Yes leads to the level choice, No loads the
        // saved game.
        TableControl* table = TableControl::current();
        if (table && button == NoticeLayer::eButton_Yes)
            table->setLvSelect();
        else if (table && button == NoticeLayer::eButton_No)
            table->loadGameInfo();
        notice.close();
    });
}

// The single button leads to the main menu. When m_nReview is 5 the host is first asked for a full
// ad and leaving waits kLeaveDelay; otherwise the wait is 0.
RefPtr<NoticeLayer> GameUI::createEnemyExitNotice()
{
    return NoticeLayer::createWithNotice(NoticeLayer::eNotice_Ok, eNationWord_enemyExit, [](NoticeLayer& notice, int) {
        hNetworkMessage* bridge = hNetworkMessage::SharedInstance();
        float wait = 0;
        if (hGameControl::shareInstance()->m_nReview == 5) {
            bridge->JniMessage(kHostFullAd, 0);
            wait = NoticeLayer::kLeaveDelay;
        }
        bridge->JniMessage(kHostPopupClosed, 0);
        notice.delayThen(wait, NoticeLayer::eDelay_MainMenu);
    });
}
