#pragma once
// The one list of the story mode's 63 host command words. The story mode registers every one of
// them (a word without its handler yet gets a stand-in), and the script checker checks scripts
// against the same list, so both keep and drop the same script lines.
#include <string>
#include <vector>

class TAdvMode;

extern const std::vector<std::string> HostCommandWords;

// Registers each word of HostCommandWords that no module registered: a stand-in that writes
// "<WORD>: not built" to the debug log and finishes at once. Called after the modules' registration.
void RegisterUnbuiltCommands(TAdvMode& adv);
