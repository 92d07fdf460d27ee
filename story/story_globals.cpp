#include "story/story_globals.h"

TScriptStateBlock ScriptStateBlock = {};
TSceneState SceneState = {};
int32_t ScriptVars[ScriptVarCount] = {};
int32_t IfOwnerSave[ScriptLineSlots] = {};
uint8_t CondResultSave[ScriptLineSlots] = {};

std::string ScriptFileName;
std::string SerifFileName;
std::string StartLabel;

int32_t LoadedSaveSlot = 0;

bool ReadSkip = false;
bool SkipHeld = false;
int32_t ClickCount = 0;
