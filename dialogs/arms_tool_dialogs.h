#pragma once
// The strategy map's four tool dialogs by result kind, for its tool buttons: dkBuild (upgrade the
// current facility), dkProduct (produce there), dkDevelop (develop there for the player's camp),
// dkCustom (convert the unit of the detail panel). Made with slg as owner and filled from it, not
// yet shown; none when the mode lacks what the dialog works on or for another kind.
#include <cstdint>

class TMode;
class TSLGMode;

TMode* CreateArmsToolDialog(TSLGMode& slg, int32_t kind);
