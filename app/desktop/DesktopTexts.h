#pragma once
// The desktop's own words (the F1 card's list of keys, the statistics card, the deal-number card, the verdict
// above the table) in each of the game's languages.
namespace app {

class DesktopTexts {
public:
    static constexpr int kLanguageCount = 16;
    enum Id {
        Keys,
        PauseBack,
        Undo,
        Redo,
        Hint,
        DealFromStock,
        NewGame,
        NumberedDeal,
        StatisticsKey,
        FullScreen,
        ThisHelp,
        TurnPage,
        ScrollStages,
        LeftRight,
        MouseWheel,
        StatisticsTitle,
        OneSuit,
        TwoSuits,
        FourSuits,
        Stages,
        Played,
        Won,
        WinRate,
        Streak,
        LongestStreak,
        BestScore,
        BestTime,
        FewestMoves,
        StarsWon,
        DealNumber,
        DealHelp,
        WonWithoutHints,
        WonWithHints,
        PlayLine,
        VerdictWon,
        VerdictLost,
        VerdictUnknown,
        kCount
    };
    // The text in the language of the message tables' index; English for an index outside them.
    static const char* text(Id id, int languageIndex);
};

} // namespace app
