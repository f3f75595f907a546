/*
 * Creates a player as a counted reference, with name and nation empty until someone fills them.
 */
#include "host/MultiPlayerInfo.h"

engine::RefPtr<MultiPlayerInfo> MultiPlayerInfo::create()
{
    engine::RefPtr<MultiPlayerInfo> info(new MultiPlayerInfo());
    if (!info->init())
        return nullptr;
    return info;
}

bool MultiPlayerInfo::init()
{
    m_CName.clear();
    m_CNation.clear();
    return true;
}
