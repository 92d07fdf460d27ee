// Pictures and screen effects of the story mode.
#include "story/adv.h"
#include "story/adv_commands.h"

void RegisterPictureCommands(TAdvMode&) {}
