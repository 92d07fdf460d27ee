#pragma once
// The arms chart and the unit chart without the screen: the text of every column, the sort keys of
// the header's columns, scrolling and the slider's place. The chart screen (slg_charts.cpp) only
// draws these and routes the clicks.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ArmInfo;
class TButai;
class TSLGWorld;

namespace charts {

constexpr int VisibleRows = 8;  // data rows; a ninth blank row sits below them

// One text of a chart row at its X in the row picture.
struct TCell {
  int X;
  std::string Text;
};

// The arms chart row of a, for the player's camp named playerCamp (its own developments show the
// turns left).
std::vector<TCell> ArmsRowCells(const ArmInfo& a, std::string_view playerCamp);
// The unit chart row of u. A unit off the map shows an empty area name; a unit without a camp or
// an arms row shows empty texts there.
std::vector<TCell> ButaiRowCells(const TButai& u);

// The DamageNames entry of a ship at strength of maxStrength: ((s x 100 div m) - 1) div 30 + 1,
// clamped to the table; a maximum of 0 counts as 0 percent.
int DamageIndex(int32_t strength, int32_t maxStrength);
// An index from a table read out of a save, clamped to the table's count (0 when outside).
const char* ClampedName(const char* const* names, int count, int32_t index);

// Three-way compares (negative, 0, positive) with the sign of "first minus second" for ascending
// keys and "second minus first" for descending ones.
using TArmsCompare = int (*)(const ArmInfo* a, const ArmInfo* b);
using TButaiCompare = int (*)(const TButai* a, const TButai* b);
int CompareBytes(std::string_view a, std::string_view b);
// The column whose header range holds x strictly; nullptr on a boundary or beyond the last column.
TArmsCompare ArmsColumnCompare(int x);
TButaiCompare ButaiColumnCompare(int x);
// The default sort, then the column's at x (when there is one); both stable.
void SortArms(std::vector<ArmInfo*>& list, int x);
void SortButai(std::vector<TButai*>& list, int x);

// ChartTop after one row up / down for a list of n entries.
int ScrollUp(int top);
int ScrollDown(int top, int n);
// The slider's Y for the first shown row top of n: round half to even of top / (n - 8) x track.
int SliderY(int top, int n, int sliderTop, int sliderBottom);

// The units that are still in the world, in list order (ids of ended units dropped); true when any
// were dropped.
bool DropEnded(const TSLGWorld& world, std::vector<int32_t>& ids);
std::vector<TButai*> Resolve(const TSLGWorld& world, const std::vector<int32_t>& ids);

// The map's scroll that puts the map point (px, py) at (280, 204) on the screen, limited by the map
// of w x h and the chart's room (the view is 544 x 371 while the chart is shown, else 544 x 563).
void CentreScroll(int px, int py, int mapW, int mapH, bool chartShown, int32_t& scrollX, int32_t& scrollY);
// The map's Y once the chart has closed: not above 600 - h.
int32_t ClosedScrollY(int32_t scrollY, int mapH);

}  // namespace charts
