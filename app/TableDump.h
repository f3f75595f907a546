#pragma once
// The dump's "table" key: null when no game table is open.
#include <json/json.h>

Json::Value tableDump();
