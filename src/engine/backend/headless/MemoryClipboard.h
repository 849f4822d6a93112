#pragma once
// The headless backend's clipboard is the engine's in-memory one (one definition for the whole program).

#include "engine/device/MemoryClipboard.h"
