#pragma once
// Kept for code that includes the clipboard by this name; the interface lives in IClipboard.h.

#include "engine/device/IClipboard.h"
