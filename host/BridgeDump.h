#pragma once
// The bridge's part of the headless dump.
#include <json/json.h>

namespace host {

// The "bridge" object: { "signIn", "multiReady", "language", "version", "country", "me", "enemy",
// "queue": [[kind, value, pos]...] }; null until the bridge exists.
Json::Value bridgeDump();
// The "host" array: every call the recording host has seen, in order; empty for any other host.
Json::Value hostCallsDump();

} // namespace host
