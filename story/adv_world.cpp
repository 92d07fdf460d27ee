// The world commands and DRAWLICENSE of the story mode.
#include "story/adv.h"
#include "story/adv_commands.h"

void RegisterWorldCommands(TAdvMode&) {}
