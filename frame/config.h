#pragma once
// The settings block and the persistent lists that "Save\config.sav" holds.
#include <cstdint>

#include "frame/string_list.h"

// 0 voice on, 1 music on, 2 effects on, 3 master volume 0..65535, 4 text speed 0..10, 5 wait for the
// voice, 6 screen effects, 7 full screen, 8 skip text already read, 20 + n persistent script flags.
extern int32_t GameSettings[32];
// The read script labels, kept across runs.
extern TStringList ConfigStrings;
