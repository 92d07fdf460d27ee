// Sound, flow and system commands of the story mode.
#include "story/adv.h"
#include "story/adv_commands.h"

void RegisterSystemCommands(TAdvMode&) {}
