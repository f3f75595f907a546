#pragma once
// The one game table: the board, the 104 card sprites, the player's touches and the rules of a move, on top
// of the heads-up display. The rules functions decide every move; this class animates what they decided.
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "host/GameResult.h"
#include "host/MatchTable.h"
#include "rules/BoardLook.h"
#include "rules/CardStep.h"
#include "rules/PosInfo.h"
#include "rules/StackGameData.h"
#include "rules/TableLayout.h"
#include "screens/GameUI.h"
#include "table/ImgInfo.h"
#include "table/SolverHint.h"
#include "table/SolverLink.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Scene;
class Touch;
}

class SpiderGameScene : public GameUI, public MatchTable {
public:
    static constexpr int kTagHint = 100;
    static constexpr int kTouchPriority = 200;
    static constexpr int kZMoving = 200;
    static constexpr int kZWarning = 400;
    static constexpr int kTagLostLineNotice = 214; // z 400
    static constexpr int kRows = 8;
    static constexpr int kRanks = 13;

    // The table; builds it (and runs its initialisation once) when none exists.
    static SpiderGameScene* sharedInstand();
    // The table if it exists, else null; never builds one.
    static SpiderGameScene* existingInstance();
    // A new scene holding the table as its child.
    static engine::RefPtr<engine::Scene> scene();
    // Drops the table's own reference: the table goes once its scene lets it go.
    static void releaseTable();
    void releaseOwnership() override { releaseTable(); }

    ~SpiderGameScene() override;
    const char* typeName() const override { return "SpiderGameScene"; }

    // ---- State ----
    bool isAnyCardSpriteMoving() const override;
    bool hasTouchSelection() const override { return m_aSelectImg && !m_aSelectImg->empty(); }

    // ---- Starting games ----
    void initGameInfo();
    void resetGameInfo() override;
    void retryGameInfo() override;
    void loadGameInfo() override;
    void removeGameInfo() override;
    // The 104 face-down sprites for the current level, parked at the empty position.
    void createCardSprites();
    // `dealt` runs once the layout lies on the table (a searched layout comes a few frames later).
    void cardShuffle(const std::vector<int>& description, std::function<void()> dealt = {});
    void cardDeal(const std::vector<engine::RefPtr<CardRowInfo>>& cells,
                  const std::vector<engine::RefPtr<CardRowInfo>>& piles,
                  const std::array<engine::RefPtr<CardRowInfo>, PosInfo::kFieldCount>& columns);

    // ---- Touches ----
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    // The system took the touch away: the held cards go back, nothing is played or charged.
    void onTouchCancelled();
    static bool MenuForTouch(engine::Vec2 location, engine::Node* node);
    bool isFieldCellPaste();
    void setFieldCardAdd(int column);

    // ---- Settling, stock, undo, hint ----
    void posCheck(float dt);
    void deckCardPaste();
    // A move or stock deal played for the player (redo), animated, counted and charged as the player's own;
    // false when the rules refuse it. The table's observer hears nothing of them.
    bool playRun(int column, int index, int target);
    bool playStockDeal();
    void UndoButtonCallback() override;
    void UndoCardMove(float dt);
    void HintButtonCallback() override;
    // With winnable deals on: once the solver proves the position lost, offers to take the last step back.
    void offerUndoWhenLost();
    // A solver search is under way on its worker thread (the deal waits for it, or the hint's proof does).
    bool solverSearching() const { return m_dealSearch || m_lostSearch || m_solverHint.searching(); }
    void cancelLostSearch();
    const SolverHint& solverHint() const { return m_solverHint; }
    void cancelSolverSearches(); // a new game or a cleared table
    // The hint as the rules give it: a run's moves one after another, else the stock's piles glow.
    void ordinaryHint();
    void HintCardMove();
    void HintCardDeckChoice(const std::vector<int>& piles);
    void clearHintList() override { m_aHintCardInfo.clear(); }
    void removeHintSprites();
    void disCardRePos(int column);

    // ---- Match ----
    static constexpr int kTagEnemyExitNotice = 210;
    // The per-frame message pump of a match: at most one record a frame.
    void networkUpdate(float dt);
    // Waits for the deal's cards to land, then starts the match clock.
    void multiStartCheck(float dt);

    // ---- Pause and leaving ----
    void setGameOnStop() override;
    void setGameOnStopDelayTime(float dt);
    void sceneChangeDelay1();
    void sceneChangeDelay2(float dt);

    // ---- Positions ----
    engine::Vec2 getImgPos(const PosData* pos) const;
    ImgInfo* imgFor(int cardIdx) const;

    // ---- Read by those that hold the table ----
    int playSeconds() const { return m_nPlayTime; }
    int moveCount() const { return m_nPlayMove; }
    int score() const { return m_nPlayScore; }
    int currentGameOrder() const override { return m_tGameOrder; }
    const StackGameDataArray& hintList() const { return m_aHintCardInfo; }
    const TableLayout& layout() const { return m_tableLayout; }

    // The game's state (held by the display's GameState), by the names the table's code and its readers know.
    _gameOrder& m_tGameOrder = gameState().order;
    engine::RefPtr<PosInfo>& m_CPosInfo = gameState().board;
    int& m_tGameLv = gameState().level;
    StackGameDataArray& m_aUndoData = gameState().history;
    std::array<std::array<engine::RefPtr<ImgInfo>, kRanks>, kRows> m_CImgInfo;
    bool m_bTouchMove = false;
    bool m_bDeckTouch = false;
    bool m_bLostLineShown = false; // the lost-position notice has been offered since the last undo
    bool m_bFinalScoreSent = false; // this side's eighth run has gone to the rival
    // Solver searches on their worker thread: the new deal's layout, the lost-line proof of the hint.
    std::unique_ptr<SolverLink::Search> m_dealSearch;
    std::unique_ptr<SolverLink::Search> m_lostSearch;
    SolverHint m_solverHint; // with its option on
    engine::Vec2 m_vTouchStart;
    engine::Vec2 m_vTouchGap;
    std::optional<std::vector<engine::RefPtr<ImgInfo>>> m_aSelectImg;
    StackGameDataArray m_aHintCardInfo;
    engine::RefPtr<engine::EventListenerTouchOneByOne> m_pTouchListener;

protected:
    SpiderGameScene();
    bool init() override;
    template <typename T>
    friend engine::RefPtr<T> engine::createNode();

private:
    // Animates one card as the rules moved it; the board already holds the result.
    void animateStep(const CardStep& step);
    void animateSteps(const CardSteps& steps);
    void runCardActions(ImgInfo* img, engine::Vec2 destination, bool open, float delay, bool check);
    void cardzOrderChange(ImgInfo* img);
    void cardImgChange(ImgInfo* img);
    void delayMoveSound();
    void posCheck_Callback();
    bool isGameOver();
    void applyLayout(const ColumnLayout& column);
    BoardLook currentLook() const;
    void clearSelection();
    void slideBack();
    // False while the table deals or is paused: no card is picked up or played then.
    bool takesMoves() const;
    void addWarning(int warning);
    void addContinueNotice();
    void addResultPopup();
    void addMultiResult(_gameResult result);
    void showEnemyExitNotice();
    void reportOwnScore(bool fromUndo);
    bool rivalFinishedFirst() const;
    void playEffect(const char* path) const;
    engine::Vec2 spritePoint(int cardIdx) const;
    void onRelaid() override;
    bool cardsAtRest() const override { return !isAnyCardSpriteMoving() && !hasTouchSelection(); }

    BoardLook m_look;
};
