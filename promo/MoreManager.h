#pragma once
// The more-games catalogue and whether its screen can be shown.
// FIXME: the catalogue is not fetched yet; the screen is never ready.
class MoreManager {
public:
    static MoreManager* getInstance();
    bool isMoreViewOk();

private:
    MoreManager() = default;
};
