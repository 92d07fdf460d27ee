/*
 * Defines the state the story scenes share, zero or empty at start, and connects the markup's
 * variable reader to ScriptVars.
 */
#include "story/story_globals.h"

#include "frame/markup.h"

TScriptStateBlock ScriptStateBlock = {};
TSceneState SceneState = {};
int32_t ScriptVars[ScriptVarCount] = {};

namespace {
// The message markup's "&V" command shows script variables.
int32_t ReadScriptVar(int index) { return index >= 0 && index < ScriptVarCount ? ScriptVars[index] : 0; }
// The constant exists for its initialiser, which sets the hook during program start without a call
// from elsewhere.
const bool kMarkupVarsBound = (MarkupScriptVar = ReadScriptVar, true);
}  // namespace

int32_t IfOwnerSave[ScriptLineSlots] = {};
uint8_t CondResultSave[ScriptLineSlots] = {};

std::string ScriptFileName;
std::string SerifFileName;
std::string StartLabel;

int32_t LoadedSaveSlot = 0;

bool ReadSkip = false;
bool SkipHeld = false;
int32_t ClickCount = 0;
