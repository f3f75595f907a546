#pragma once
// How a match ended, as the multiplayer result screen shows it.
enum _gameResult {
    eGameResult_Win = 0,
    eGameResult_EnemyExit = 1, // counted as a win
    eGameResult_Lose = 2,
    eGameResult_Draw = 3,
};
