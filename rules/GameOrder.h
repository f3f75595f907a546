#pragma once
// The game table's state: where a game stands between its level choice and its end.
enum _gameOrder : int {
    eGameOrder_None = 0,
    eGameOrder_LevelSelect = 1,
    eGameOrder_Create = 2,
    eGameOrder_Ready = 3,
    eGameOrder_Deal = 4,
    eGameOrder_Play = 5,
    eGameOrder_Pause = 6,
    eGameOrder_End = 7,
};
