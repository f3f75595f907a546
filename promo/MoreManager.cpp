#include "promo/MoreManager.h"

MoreManager* MoreManager::getInstance()
{
    static MoreManager instance;
    return &instance;
}

bool MoreManager::isMoreViewOk() { return false; }
