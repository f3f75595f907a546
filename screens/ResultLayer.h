#pragma once
// The screen over the table when a game is won: the Classic count of score, time and moves against the
// level's records, or the Stage stars and clear time; then the buttons to go on.
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Ref.h"
#include "host/GameResult.h"
#include "screens/ResultPopup.h"

class ResultLayer : public engine::Layer, public ResultPopup {
public:
    // Children by tag.
    static constexpr int kTagScore = 100;
    static constexpr int kTagBestScore = 101;
    static constexpr int kTagTime = 102;
    static constexpr int kTagBestTime = 103;
    static constexpr int kTagMoves = 104;
    static constexpr int kTagBestMoves = 105;
    static constexpr int kTagReview = 107;
    static constexpr int kTagStar = 200; // 200, 201, 202: the empty stars, left to right
    static constexpr int kTagMyGauge = 300;    // 300..307: the dark segments of the own gauge
    static constexpr int kTagEnemyGauge = 400; // 400..407
    static constexpr int kZReview = 1001;
    static constexpr int kZButtons = 10;

    enum ButtonId {
        eButton_NewGame = 0,
        eButton_Rematch = 1,
        eButton_MainMenu = 2,
        eButton_Retry = 3,
        eButton_NextStage = 4,
        eButton_Share = 5,
    };
    enum DelayKind { eDelay_MainMenu = 2 };

    // Count steps of the Classic form.
    static constexpr int kStepFirst = 100;
    static constexpr int kStepDone = 106;

    static constexpr float kStarInterval = 0.7f;
    static constexpr float kMenuDelay = 0.5f;
    static constexpr float kLeaveDelay = 0.5f;
    static constexpr float kGaugeInterval = 0.3f;

    // Null on failure (no game table, or its level is not 1..3 for a Classic result).
    static engine::RefPtr<ResultLayer> createWithClassicMode(int score, int time, int moves);
    static engine::RefPtr<ResultLayer> createWithStageMode(int time);
    // The end of a match: the result and both players' completed runs (0..8).
    static engine::RefPtr<ResultLayer> createWithMultiGameMode(_gameResult result, int mine, int theirs);

    const char* typeName() const override { return "ResultLayer"; }

    bool initWithClassicMode(int score, int time, int moves);
    bool initWithStageMode(int time);
    bool initWithMultiGameMode(_gameResult result, int mine, int theirs);

    void animationCheck(float dt);
    void newRecordAni(int tag);
    void delayClassicMenu(float dt);
    void delayStageMenu();
    void multiGauge(engine::Node* sender, int tag);
    void delayMultiMenu();
    void starAni(engine::Node* sender, int tag);
    void StarParticle(engine::Node* star);
    void destroyImg(engine::Node* node);
    void viewFullAd(float dt);
    void buttonCallback(engine::MenuItem* sender);
    void delayEventAction(engine::Node* sender, int kind);

    // ResultPopup: what the table's back key asks.
    void callbackMainMenu() override;
    bool isReviewOpen() const override;
    void isDestroyReview() override;

    // Stars for a clear time against the stage's limit and thresholds; never 0.
    static int starsFor(int time, int stageTime, int star3Time, int star2Time);

    int m_nAniStep = kStepFirst;
    engine::RefPtr<engine::Menu> m_pShareMenu;
    int m_nClassicScore = 0;
    int m_nClassicTime = 0;
    int m_nClassicMove = 0;
    // Stage: the stars earned, for the timing of the buttons.
    int m_nStars = 0;
    _gameResult m_tGameResult = eGameResult_Win;

protected:
    ResultLayer() = default;

private:
    void addVeil(uint8_t alpha);
    void addShareButton(engine::Vec2 position);
    void addButtonRow(const int* ids, const char* const* pictures, int count, engine::Vec2 position,
                      float gap = 8);
    void openReviewIfDue();
    void pulse(engine::Node* node, int times);
    int bestIndex() const { return m_nLevel - 1; }

    int m_nLevel = 1;
};
