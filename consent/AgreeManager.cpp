#include "consent/AgreeManager.h"

AgreeManager* AgreeManager::getInstance()
{
    static AgreeManager instance;
    return &instance;
}

bool AgreeManager::is_AgreeSceneView() { return false; }
