#include "frame/config.h"

int32_t GameSettings[32] = {};
TStringList ConfigStrings;
