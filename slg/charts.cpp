// The chart rows' texts, the column sorts and the scroll arithmetic (see charts.h).
#include "slg/charts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "frame/helpers.h"
#include "slg/master_data.h"
#include "slg/world.h"

namespace charts {

namespace {

// Turns arms rows and units into text cells with X positions, sorts the two charts by the header
// column under a given X, and computes scroll and slider positions. The sort functions first put
// the list in a base order and then apply the column's comparison with a stable sort, so ties keep
// the base order. Nothing is kept between calls: lists, scroll values and id lists belong to the
// caller and are changed in place or returned anew.
std::string Fmt(const char* format, int32_t v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

// Compares instead of subtracting, so extreme values cannot overflow and flip the order.
int Cmp(int64_t a, int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

// The strength the arms chart shows and sorts by: ships count as 1.
int32_t ChartStrength(const ArmInfo& a) { return a.Domain == DomainSea ? 1 : a.MaxStrength; }

int CompareInt(const ArmInfo* a, const ArmInfo* b) { return Cmp(a->Index, b->Index); }
int CompareArmsCategory(const ArmInfo* a, const ArmInfo* b) { return Cmp(a->ArmType, b->ArmType); }
int CompareArmsName(const ArmInfo* a, const ArmInfo* b) { return CompareBytes(a->Name.View(), b->Name.View()); }
int CompareArmsDevCost(const ArmInfo* a, const ArmInfo* b) { return Cmp(a->DevCost, b->DevCost); }
int CompareArmsCost1(const ArmInfo* a, const ArmInfo* b) { return Cmp(a->CostMoney, b->CostMoney); }
int CompareArmsCost2(const ArmInfo* a, const ArmInfo* b) { return Cmp(a->CostIndustry, b->CostIndustry); }
// The Desc comparisons swap their arguments, which puts the largest value first without a separate
// sort direction.
int CompareArmsMoveDesc(const ArmInfo* a, const ArmInfo* b) { return Cmp(b->Move, a->Move); }
int CompareArmsDefenceDesc(const ArmInfo* a, const ArmInfo* b) { return Cmp(b->Defence, a->Defence); }
int CompareArmsEvasionDesc(const ArmInfo* a, const ArmInfo* b) { return Cmp(b->Evasion, a->Evasion); }
template <int K>
int CompareArmsAttackDesc(const ArmInfo* a, const ArmInfo* b) {
  return Cmp(b->Attack[K], a->Attack[K]);
}
int CompareArmsStrengthDesc(const ArmInfo* a, const ArmInfo* b) { return Cmp(ChartStrength(*b), ChartStrength(*a)); }

// Keys of a unit; a unit without a camp, an arms row or an area sorts first by that key.
int64_t CampKey(const TButai* u) { return u->Camp ? u->Camp->Number : -1; }
int64_t CategoryKey(const TButai* u) { return u->Arms ? u->Arms->ArmType : -1; }
int64_t AreaKey(const TButai* u) { return u->Area ? u->Area->Number : -1; }
std::string_view ArmsName(const TButai* u) { return u->Arms ? u->Arms->Name.View() : std::string_view{}; }

int CompareButaiCamp(const TButai* a, const TButai* b) { return Cmp(CampKey(a), CampKey(b)); }
int CompareButaiCategory(const TButai* a, const TButai* b) { return Cmp(CategoryKey(a), CategoryKey(b)); }
int CompareButaiState(const TButai* a, const TButai* b) { return Cmp(a->State, b->State); }
int CompareButaiArmsName(const TButai* a, const TButai* b) { return CompareBytes(ArmsName(a), ArmsName(b)); }
int CompareButaiArea(const TButai* a, const TButai* b) { return Cmp(AreaKey(a), AreaKey(b)); }
// Compares the raw Strength for ships too, although their cell shows a damage name, and sorts the
// weakest first, unlike the arms chart.
int CompareButaiStrength(const TButai* a, const TButai* b) { return Cmp(a->Strength, b->Strength); }

template <class F>
struct TColumn {
  int Low, High;  // the header X range, both ends excluded
  F Compare;
};

// Neighbouring ranges share a border that belongs to neither, so X 44 selects no column while 43
// and 45 do. The ranges follow the cell positions in ArmsRowCells and have to move with them.
const TColumn<TArmsCompare> ArmsColumns[] = {
    {0, 44, CompareInt},
    {44, 96, CompareArmsCategory},
    {96, 257, CompareArmsName},
    {257, 332, CompareArmsDevCost},
    {332, 398, CompareArmsCost1},
    {398, 468, CompareArmsCost2},
    {468, 500, CompareArmsMoveDesc},
    {500, 532, CompareArmsDefenceDesc},
    {532, 564, CompareArmsEvasionDesc},
    {564, 596, CompareArmsAttackDesc<0>},
    {596, 628, CompareArmsAttackDesc<1>},
    {628, 660, CompareArmsAttackDesc<2>},
    {660, 692, CompareArmsAttackDesc<3>},
    {692, 724, CompareArmsAttackDesc<4>},
    {724, 774, CompareArmsStrengthDesc},
};

const TColumn<TButaiCompare> ButaiColumns[] = {
    {0, 80, CompareButaiCamp},       {80, 132, CompareButaiCategory}, {132, 188, CompareButaiState},
    {188, 344, CompareButaiArmsName}, {344, 468, CompareButaiArea},   {468, 520, CompareButaiStrength},
};

// Returns null on a border or outside the header, which callers must test before use.
template <class F, size_t N>
F ColumnAt(const TColumn<F> (&columns)[N], int x) {
  for (const auto& c : columns) {
    if (c.Low < x && x < c.High) return c.Compare;
  }
  return nullptr;
}

template <class T, class F>
void SortBy(std::vector<T*>& list, F compare) {
  std::stable_sort(list.begin(), list.end(), [compare](const T* a, const T* b) { return compare(a, b) < 0; });
}

}  // namespace

const char* ClampedName(const char* const* names, int count, int32_t index) {
  return index >= 0 && index < count ? names[index] : "";
}

// The percentage is cut to a whole number and split into bands: 0 to 30 gives 1, 31 to 60 gives 2,
// 61 to 90 gives 3 and above that 4. At 50 percent, 49 / 30 + 1 is 2. The clamp holds a strength
// above the maximum at 4, and a maximum of 0 counts as 0 percent.
int DamageIndex(int32_t strength, int32_t maxStrength) {
  const int64_t percent = maxStrength == 0 ? 0 : int64_t{strength} * 100 / maxStrength;
  const int64_t index = (percent - 1) / 30 + 1;
  return static_cast<int>(std::clamp<int64_t>(index, 0, 4));
}

std::vector<TCell> ArmsRowCells(const ArmInfo& a, std::string_view playerCamp) {
  std::vector<TCell> cells;
  // The precision pads with zeros, so index 7 reads 007.
  cells.push_back({4, Fmt("%.3d", a.Index)});
  cells.push_back({48, ClampedName(ArmTypeNames, 16, a.ArmType)});
  cells.push_back({100, UnescapeName(a.Name.View())});
  std::string dev;
  switch (a.DevState) {
    case 0:
      dev = Fmt("%6d", a.DevCost);
      break;
    case 1:
      dev = "開発済";
      break;
    case 2:
      // The turns left are shown only for the player's own development; another nation's reads
      // just as in progress.
      dev = a.Nation.View() == playerCamp ? Fmt("%3d", a.DevTurnsLeft) + "ﾀｰﾝ" : std::string("開発中");
      break;
    default:
      break;
  }
  // Pushed even when an unknown DevState left the text empty, so each row has the same cells in
  // the same order.
  cells.push_back({288, dev});
  cells.push_back({353, Fmt("%6d", a.CostMoney)});
  cells.push_back({425, Fmt("%6d", a.CostIndustry)});
  cells.push_back({472, Fmt("%2d", a.Move)});
  cells.push_back({510, Fmt("%3d", a.Defence)});
  cells.push_back({536, Fmt("%3d", a.Evasion)});
  for (int k = 0; k < 5; ++k) cells.push_back({568 + 32 * k, Fmt("%3d", a.Attack[k])});
  cells.push_back({728, a.Domain == DomainSea ? std::string("  1") : Fmt("%3d", a.MaxStrength)});
  return cells;
}

// A missing camp, arms row or area gives an empty text, so the later cells keep their places in
// the list.
std::vector<TCell> ButaiRowCells(const TButai& u) {
  std::vector<TCell> cells;
  cells.push_back({6, u.Camp && u.Camp->Info ? std::string(u.Camp->Name()) : std::string()});
  cells.push_back({86, u.Arms ? ClampedName(ArmTypeNames, 16, u.Arms->ArmType) : ""});
  cells.push_back({138, ClampedName(ButaiStatusNames, 5, u.State)});
  cells.push_back({194, u.Arms ? UnescapeName(u.Arms->Name.View()) : std::string()});
  cells.push_back({348, u.Area && u.Area->Info ? std::string(u.Area->Name()) : std::string()});
  std::string strength;
  if (u.Arms && u.Arms->Domain == DomainSea)
    strength = DamageNames[DamageIndex(u.Strength, u.MaxStrength)];
  else
    strength = Fmt("%3d", u.Strength);
  cells.push_back({476, strength});
  return cells;
}

// Bytes are compared unsigned, so those of multi-byte characters sort after ASCII whatever the
// sign of char. When one text is the start of the other, the shorter comes first.
int CompareBytes(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return Cmp(static_cast<int64_t>(a.size()), static_cast<int64_t>(b.size()));
}

TArmsCompare ArmsColumnCompare(int x) { return ColumnAt(ArmsColumns, x); }
TButaiCompare ButaiColumnCompare(int x) { return ColumnAt(ButaiColumns, x); }

// Sorting by index first makes the result independent of the list's earlier order as long as
// indexes differ. An X that hits no column leaves the list in index order.
void SortArms(std::vector<ArmInfo*>& list, int x) {
  SortBy(list, CompareInt);
  if (TArmsCompare c = ArmsColumnCompare(x)) SortBy(list, c);
}

// The base order is by camp only, so units of one camp that also tie in the column keep the order
// the caller passed in.
void SortButai(std::vector<TButai*>& list, int x) {
  SortBy(list, CompareButaiCamp);
  if (TButaiCompare c = ButaiColumnCompare(x)) SortBy(list, c);
}

int ScrollUp(int top) { return top > 0 ? top - 1 : 0; }
// Stops once the last row is visible; the sum is taken in 64 bits so a large top cannot overflow.
int ScrollDown(int top, int n) { return int64_t{top} + VisibleRows < n ? top + 1 : top; }

int SliderY(int top, int n, int sliderTop, int sliderBottom) {
  // Also keeps the divisor below from being 0 when the rows exactly fill the view.
  if (n <= VisibleRows) return sliderTop;
  // Top 0 maps to sliderTop and the last possible top to sliderBottom. With 10 rows beyond the
  // view, top 5 and a track from 100 to 200, the slider sits at 150.
  const double f = static_cast<double>(top) / (n - VisibleRows) * (sliderBottom - sliderTop);
  return sliderTop + static_cast<int>(std::nearbyint(f));
}

// Returns true when at least one id was dropped, that is, when the world no longer finds its unit.
bool DropEnded(const TSLGWorld& world, std::vector<int32_t>& ids) {
  const size_t before = ids.size();
  std::erase_if(ids, [&world](int32_t id) { return world.ButaiById(id) == nullptr; });
  return ids.size() != before;
}

// Keeps the order of the ids but leaves out those not found, so positions in the result need not
// match positions in ids.
std::vector<TButai*> Resolve(const TSLGWorld& world, const std::vector<int32_t>& ids) {
  std::vector<TButai*> out;
  for (int32_t id : ids) {
    if (TButai* b = world.ButaiById(id)) out.push_back(b);
  }
  return out;
}

// Scroll values are 0 or negative. For px 1000 on a map 2000 wide, 280 - 1000 gives -720; for px
// 1900 the -1620 is held at 544 - 2000 = -1456. The outer min comes last so that a map narrower
// than the view stays at 0 instead of turning positive.
void CentreScroll(int px, int py, int mapW, int mapH, bool chartShown, int32_t& scrollX, int32_t& scrollY) {
  scrollX = std::min(std::max(std::min(280 - px, 0), 544 - mapW), 0);
  scrollY = std::min(std::max(std::min(204 - py, 0), (chartShown ? 371 : 563) - mapH), 0);
}

// On a map 1000 high the lowest value is -400, so -500 is raised to -400 and -300 stays.
int32_t ClosedScrollY(int32_t scrollY, int mapH) { return scrollY < 600 - mapH ? 600 - mapH : scrollY; }

}  // namespace charts
