#pragma once
// The clock of a Stage game: a gauge of the time left and three stars on it. Star 1 stays lit; stars 3 and 2
// go out once less time is left than their thresholds. It only shows: the Stage result awards the stars.
#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/ProgressTimer.h"

#include <array>
#include <functional>

class StageTimePannelLayer : public engine::Layer {
public:
    static constexpr int kTagDarkStar = 700;
    static constexpr int kTagLitStar = 700; // + star number 1..3
    static constexpr const char* kCheckStarKey = "StageTimePannelLayer.checkStar";

    // The stage's time limit and the seconds that must be left for three and for two stars.
    struct Times {
        int limit = 0;
        int star3 = 0;
        int star2 = 0;
    };
    using TimeSource = std::function<Times()>;

    // Reads the times from the live game table.
    static engine::RefPtr<StageTimePannelLayer> create();
    static engine::RefPtr<StageTimePannelLayer> createWithTimeSource(TimeSource source);
    const char* typeName() const override { return "StageTimePannelLayer"; }

    void initStar();
    void initData();
    void resetStar();
    void setTime(int seconds);
    void checkStar(float dt);
    void removeCheckTimer();

    engine::ProgressTimer* gauge() const { return m_pGauge.get(); }
    engine::Node* litStar(int number) const { return getChildByTag(kTagLitStar + number); }
    bool isCheckingStars() const { return m_bChecking; }

    int m_nNowTime = 0;
    engine::RefPtr<engine::ProgressTimer> m_pGauge;
    int m_nLimitTime = 0;
    int m_nStar3Time = 0;
    int m_nStar2Time = 0;
    float m_fStar2Rate = 0;
    float m_fStar3Rate = 0;
    std::array<engine::Vec2, 3> m_vStarPos{};

protected:
    StageTimePannelLayer() = default;
    template <typename T>
    friend engine::RefPtr<T> engine::createNode();
    bool init() override;

private:
    void runGauge(float to, float seconds);
    void scheduleCheckStar();
    static void lightStar(engine::Node* star);
    static void dimStar(engine::Node* star);

    TimeSource m_source;
    bool m_bChecking = false;
};
