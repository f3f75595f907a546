#pragma once
// Key listener. Key codes are small integers; the back key is KEY_BACK.
#include "engine/EventListener.h"

#include <functional>

namespace engine {

class Event;

// The phone's back key; Esc and Backspace on the desktop.
constexpr int KEY_BACK = 6;

class EventListenerKeyboard : public EventListener {
public:
    static RefPtr<EventListenerKeyboard> create() { return RefPtr<EventListenerKeyboard>(new EventListenerKeyboard()); }

    std::function<void(int keyCode, Event*)> onKeyPressed;
    std::function<void(int keyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Kind::Keyboard) {}
};

} // namespace engine
