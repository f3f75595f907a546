#pragma once
// The heads-up display of a game: background, column markers, the mode's top bar, the hint / undo / pause
// buttons, the level choice, the game clock with its autosave, and the table screen's back key.
//
// The game table derives from this class, and the game's state lives here, in the one GameState that the
// display, the table, the saves and the bridge share. The display never names the table's class: it reaches
// the table through the pure virtual hooks below, which the table implements (and a test can fake).
#include "engine/DesignSize.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Ref.h"
#include "records/GameTableState.h"
#include "rules/GameOrder.h"
#include "rules/GameState.h"
#include "rules/TableLayout.h"
#include "widgets/TableControl.h"

#include <array>
#include <string>
#include <vector>

class NoticeLayer;
class PosInfo;

namespace engine {
class Event;
class Sprite;
}

class GameUI : public engine::Layer, public TableControl, public GameTableState {
public:
    // Child tags of the display (other screens find their popups by these numbers).
    // The wide table's cloth: a seamless picture laid in square tiles of this many units from the design's origin.
    static constexpr const char* kClothPicture = "global/global_img_tablecloth.png";
    static constexpr float kClothTile = 320;
    static constexpr int kTagPausePopup = 0;         // z 500
    static constexpr int kTagResultPopup = 1;        // z 502
    static constexpr int kTagContinueNotice = 2;     // z 501
    static constexpr int kTagClockMinutes = 200;
    static constexpr int kTagClockSeconds = 201;
    static constexpr int kTagMoveCount = 202;
    static constexpr int kTagScore = 203;            // a MyCommaNumberLayer
    static constexpr int kTagStageNumber = 204;
    static constexpr int kTagStageTimePanel = 205;
    static constexpr int kTagMultiCountdown = 206;
    static constexpr int kTagButtonMenu = 207;       // holds hint (208) and undo (209)
    static constexpr int kTagHintButton = 208;
    static constexpr int kTagUndoButton = 209;
    static constexpr int kTagLevelButtons = 211;
    static constexpr int kTagStandbyPanel = 212;     // z 401
    static constexpr int kTagQuestionNotice = 213;   // z 500
    static constexpr int kTagMyGauge = 250;          // 250..257
    static constexpr int kTagEnemyGauge = 260;       // 260..267
    static constexpr int kTagEnemyName = 270;        // the opponent's name in the Multi bar
    static constexpr int kTagMyFlag = 271;
    static constexpr int kTagEnemyFlag = 272;
    static constexpr int kZPausePopup = 500;
    static constexpr int kZResultPopup = 502;
    static constexpr int kZContinueNotice = 501;
    static constexpr int kZQuestionNotice = 500;
    static constexpr int kZStandbyPanel = 401;

    // Button ids read by MenuCallback.
    enum ButtonId { eButton_Lv1 = 1, eButton_Lv2 = 2, eButton_Lv3 = 3, eButton_Pause = 4, eButton_Hint = 5,
                    eButton_Undo = 6 };

    static constexpr float kBarY = engine::kDesignHeight - 102.0f; // the bar line y0 = H - 102

    // The table's own questions, each with what its buttons do.
    static engine::RefPtr<NoticeLayer> createContinueNotice();  // Yes: the level choice; No: the saved game
    static engine::RefPtr<NoticeLayer> createEnemyExitNotice(); // OK: to the main menu
    static constexpr int kClockLimit = 5999;        // the shown clock stops at 99:59
    static constexpr int kStartScore = ScoreRules::kStartScore;
    static constexpr int kMultiSeconds = 300;
    static constexpr int kGaugeSegments = 8;
    static constexpr float kGaugeStepTime = 0.2f;
    static constexpr float kStandbyTimeout = 20.0f;

    // The display of the table that exists now, or null. Popups reach the table through it.
    static GameUI* getTable();

    ~GameUI() override;
    const char* typeName() const override { return "GameUI"; }

    // ---- Building (called by the table) ----
    void setGameUI();
    void setClassGameUI();
    void setStageModeUI();
    void setMultiModeUI();
    void initScore_Multi();
    // The waiting panel (tag 212): state Ready, host message 53, and the 20 s timeout.
    void standbyPannel();
    void delayTimeOver(float dt);
    void setLvSelect() override;
    void init_InfoPanel_Stage();
    void loadClassGameUI();
    void reset_InfoPanel() override;
    void reset_InfoPanel_Classic();
    void reset_InfoPanel_Stage();

    // ---- Values (the table changes the state first, then calls these) ----
    void setTimer_Classic(int seconds);
    void setMove_Classic(int moves);
    void setScore_Classic(int score);
    // Shows the countdown; at 0 the match ends on the two scores.
    void setTimer_Multi(int seconds);
    // Walk a gauge to n lit segments, one segment per 0.2 s (the sender is ignored).
    void setMeScore_Multi(engine::Node* sender, int n);
    void setEnemyScore_Multi(engine::Node* sender, int n);
    void resetScore_Multi();
    // Both flags (and the opponent's name) once the opponent's data has arrived.
    void setEnemyInfo();
    void setButVision(bool on);

    // ---- Clock ----
    void startTimer(float dt);
    void timerSchedule(float dt);

    // ---- Input ----
    void MenuCallback(engine::MenuItem* sender);
    void onKeyReleased(int keyCode, engine::Event* event);

    // Opens the pause popup as the pause button does (tag 0, z 500; Play becomes Pause).
    void openPausePopup();
    // Saves the game (board, history, counters) as the unfinished Classic game.
    void saveNowClassicGame() override;

    // ---- The game's state ----
    GameState& gameState() { return m_gameState; }
    const GameState& gameState() const override { return m_gameState; }
    _gameOrder getGameOrder() const override { return m_gameState.order; }
    // The state setter (it writes the change to the debug log).
    void setGameOrder(_gameOrder order) override;
    // Stores the state without the setter (the level choice and the clock start do so).
    void storeGameOrder(_gameOrder order) { m_gameState.order = order; }
    int getGameLv() const { return m_gameState.level; }
    void setGameLv(int level) { m_gameState.level = level; }
    PosInfo* getLivePosInfo() const { return m_gameState.board.get(); }

    // ---- Hooks the table implements ----
    // True while any card sprite (8 rows of up to 13, a row ending at its first empty entry) runs an action.
    bool isAnyCardSpriteMoving() const override = 0;
    // True while the player holds picked-up cards.
    virtual bool hasTouchSelection() const = 0;
    virtual void HintButtonCallback() = 0;
    virtual void UndoButtonCallback() = 0;
    void resetGameInfo() override = 0;  // deal a new game at the current level
    void loadGameInfo() override = 0;   // continue the saved Classic game
    void retryGameInfo() override = 0;  // the same deal again
    void removeGameInfo() override = 0; // drop the cards of the game on the table
    // Forgets the pending hints (their sprites, tag 100, are removed by the caller).
    virtual void clearHintList() = 0;

    // The stage time panel (tag 205).
    virtual engine::RefPtr<engine::Node> createStageTimePanel();
    virtual void setStageTimePanelTime(int seconds);
    virtual void resetStageTimePanelStars();

    engine::EventListenerKeyboard* getKeyListener() const override { return m_pKeyListener.get(); }
    // A display alone owns nothing beyond its scene; the table drops its own reference here.
    void releaseOwnership() override {}

private:
    GameState m_gameState;

public:
    std::array<engine::RefPtr<engine::Sprite>, 10> m_pEmptyCell;
    std::array<engine::Vec2, 10> m_vFieldBasePos{};
    // The game's clock, moves and score, by the names the display's code and its readers know.
    int& m_nPlayTime = m_gameState.seconds;
    int& m_nPlayMove = m_gameState.moves;
    int& m_nPlayScore = m_gameState.score;
    int m_nMultiMyPnt = 0;
    int m_nMultiEnemyPnt = 0;
    // A stage's time limit and its three- and two-star times (seconds).
    int m_nStageTime = 0;
    int m_nStar3Time = 0;
    int m_nStar2Time = 0;
    engine::RefPtr<engine::EventListenerKeyboard> m_pKeyListener;

    // The table laid out for the surface it is shown on: the bar, the buttons, the column markers and the
    // cards follow it (the portrait table's places on a surface of the design's shape).
    const TableLayout& tableLayout() const { return m_tableLayout; }
    // Lays the display out again when the surface or the completed runs' side changed (and the cards, through
    // onRelaid, unless they are on their way somewhere: then once they land). True when it did.
    bool relayForSurface();

protected:
    GameUI();
    // The cards follow a new layout (the table overrides).
    virtual void onRelaid() {}
    // Whether the cards can be placed anew now (none moving, none held).
    virtual bool cardsAtRest() const { return true; }
    TableLayout m_tableLayout;
    // A move, deal, undo or run bonus has changed the counters: show the moves and the (clamped) score.
    void showMoveAndScore();
    // The layer, the game music and the key listener (fixed priority 1). The table's init calls it first.
    bool init() override;

private:
    enum class BarSide { Left, Centre, Right };
    struct BarPlace {
        engine::RefPtr<engine::Node> node;
        engine::Vec2 design; // its place on the portrait bar
        BarSide side;        // the end of a wide bar it keeps to
        bool stretched;      // drawn across the whole width
    };
    // Puts a node of the top bar at its portrait place, or where a wide bar has it.
    void onBar(engine::Node* node, float x, float y, BarSide side, bool stretched = false);
    engine::RefPtr<engine::Sprite> barPicture(const char* picture, float x, float y, BarSide side,
                                              bool stretched = false);
    void placeOnBar(const BarPlace& place) const;
    // The background, the markers and the buttons for the present layout.
    void placeTable();
    std::vector<BarPlace> m_barPlaces;
    std::vector<engine::RefPtr<engine::Sprite>> m_cloth;
    engine::RefPtr<engine::Sprite> m_background;
    engine::Rect m_laidFor;
    int m_laidSide = -1;
    bool m_built = false;
    bool m_relayPending = false;
    int m_surfaceService = 0;
    // A one-item menu button: the picture, and the same picture tinted grey while pressed.
    engine::RefPtr<engine::MenuItem> makeButton(const char* picture, int id);
    void showScoreValue(int score);
    // Step 7 of the Classic bar: clock, moves and the clamped score.
    void showClassicValues();
    void showStageNumber();
    int gameKind() const;
    void walkGauge(int firstTag, int n, void (GameUI::*again)(engine::Node*, int));
    void addFlag(const std::string& nation, float x, float y, int tag);
};
