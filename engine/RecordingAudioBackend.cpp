#include "engine/RecordingAudioBackend.h"
// Everything is inline; this file keeps the header in the engine library's build.
