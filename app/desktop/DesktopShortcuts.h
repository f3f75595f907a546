#pragma once
// The desktop's keys beyond the back key, and the mouse wheel. Each key does what a button on the screen does,
// by pressing that very button, and only when a player could press it now (shown, enabled, nothing over it).
#include "engine/Geometry.h"

namespace app {

class DesktopShortcuts {
public:
    enum class Action { None, Undo, Redo, Hint, Deal, NewGame, DealNumber, Statistics, Help, PreviousPage, NextPage, Demo };

    // What a key press (SDL key code and modifier state) asks for. Plain letters only without Ctrl or Alt,
    // Ctrl letters only with Ctrl; anything else is nothing.
    static Action actionFor(int sdlKeycode, int sdlModifiers);
    // Does the action; false when its button cannot be pressed now.
    static bool perform(Action action);
    // A key press from the window: typed into the deal number's card while it is up, else its action.
    static bool handleKey(int sdlKeycode, int sdlModifiers);
    // Rolls the list under the pointer (a scrolling table view) by whole steps; false when there is none.
    static bool scrollList(float steps, engine::Vec2 design);

    // Pictures of the buttons the keys press.
    static constexpr const char* kUndoButton = "game/game_btn_undo.png";
    static constexpr const char* kHintButton = "game/game_btn_hint.png";
    static constexpr const char* kPauseButton = "game/game_btn_pause.png";
    static constexpr const char* kNewGameButton = "game/gamepause_btn_newgame.png";
    static constexpr const char* kContinueButton = "game/gamepause_btn_continue.png";
    // Design units one wheel step scrolls.
    static constexpr float kWheelStep = 60.0f;

private:
    static bool press(const char* image);
    static bool dealFromStock();
    static bool newGame();
};

} // namespace app
