#pragma once
// The game control part of the headless dump.
#include <json/json.h>

namespace records {

Json::Value controlDump();     // the "control" object
Json::Value controlGameKind(); // m_tNowPlayGameKind

} // namespace records
