#pragma once
// The game's mouse pointer (the cursor resource "ULY_01"): a picture built into the program.
void InstallGameCursor();
