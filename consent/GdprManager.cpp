#include "consent/GdprManager.h"

namespace {
GdprManager* s_instance = nullptr;
}

GdprManager* GdprManager::getInstance()
{
    if (!s_instance)
        s_instance = new GdprManager();
    return s_instance;
}

void GdprManager::purgeGdprManager()
{
    delete s_instance;
    s_instance = nullptr;
}

bool GdprManager::checkGdprOn() { return false; }
