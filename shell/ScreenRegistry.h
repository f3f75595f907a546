#pragma once
// Fills the screen seam once at start-up: the one place that knows every screen's factory.
class ScreenRegistry {
public:
    static void registerScreens();
};
