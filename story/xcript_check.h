#pragma once
// A static check of a story script, run when data is made: everything the prepare pass rejects, plus
// faults that would only show while the game runs (a jump to a missing label, a block without its
// end, a statement line the filter drops, a malformed number, an unknown command word).
#include <string>
#include <vector>

#include "frame/string_list.h"
#include "story/host_commands.h"

// Checks the lines of one script (CP932, as loaded); name appears in the messages. Commands are the
// registered command words (HostCommandWords by default). An empty result means the script is sound.
std::vector<std::string> CheckScript(const std::string& name, const TStringList& lines,
                                     const std::vector<std::string>& commands = HostCommandWords);

// True when the text looks like a dialogue table rather than a script: its first line that is not
// blank begins with a row number followed by a tab.
bool LooksLikeDialogueTable(const TStringList& lines);
