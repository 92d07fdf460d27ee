#pragma once
// The developer window's functions: plain calls on the main window and the strategy mode with the
// values of the window's boxes, so that they run (and are tested) without any window. Each one that
// needs the strategy mode, the story mode or the battle screen does nothing (and logs why) while
// another mode is current; each one that needs a shown object of a kind does nothing for another
// kind or none. A number outside the table it indexes is ignored.
#include <array>
#include <cstdint>
#include <string>

class TMainForm;
class TMode;
class TModeSprite;
class TSLGMode;
class TAdvMode;
class TArea;
class TInst;
class TButai;

namespace debugwin {

// The strategy mode when it is the current mode ("SlgMode"), else none.
TSLGMode* CurrentSlg(const TMainForm& form);
// The story mode when it is the current mode, else none.
TAdvMode* CurrentStory(const TMainForm& form);
// The strategy mode's shown object as an area, a facility or a unit; none for another kind.
TArea* ShownArea(const TSLGMode& slg);
TInst* ShownInst(const TSLGMode& slg);
TButai* ShownButai(const TSLGMode& slg);

// "STOP": the frame timer off or on again; true when it runs afterwards.
bool ToggleFrameTimer(TMainForm& form);

// The inspected sprite, kept as the mode it belongs to and its index there: resolved on every use,
// and none once that mode has left the main window (a freed mode's sprites are never touched).
struct TInspectedSprite {
  const TMode* Mode = nullptr;  // compared only, never followed unless the mode is still live
  int Index = -1;
  TModeSprite* Resolve(const TMainForm& form) const;
};
// What the sprite page shows of it.
struct TSpriteView {
  std::string Size;  // picture width "x" height
  int X = 0, Y = 0, Z = 0;
  bool Visible = false;
};
// SpinEdit1: sprite n of the current mode; false (nothing changed) when it has none of that index.
bool InspectSprite(const TMainForm& form, TInspectedSprite& inspected, int n, TSpriteView& view);
// CheckBox2 and the X, Y, Z boxes; false when the sprite is gone.
bool SetInspectedVisible(TMainForm& form, const TInspectedSprite& inspected, bool visible);
bool SetInspectedPosition(const TMainForm& form, const TInspectedSprite& inspected, int x, int y, int z);

// "BG": hides the story mode's background sprite. SpeedButton2: "BG:True" / "BG:false" after its
// visibility; empty without the story mode.
bool HideStoryBackground(TMainForm& form);
std::string StoryBackgroundLabel(const TMainForm& form);
// SpeedButton3: picture 0 of the current mode's image list written as this BMP file.
bool SaveModePicture(const TMainForm& form, const std::string& fileName = "tet2.bmp");
// "200": the domain value of arms row 200 as text; empty when the data has no row 200.
std::string Arms200Domain();

// The flag page.
bool DaySet(int value);                                   // "Day Set"
using TFlagGrid = std::array<std::array<int32_t, 10>, 10>;  // [row][column]
bool LoadFlagPage(int page, TFlagGrid& grid);             // "FLG Load", RadioGroup1: pages 0..12
bool FlagSet(int element, int value);                     // "FlagSet"

// The ETC page.
void SetSkipMessages(bool on);  // "MSG非表示モード"
void SetCombatFlag(bool on);    // CheckBox4
bool SurrenderArea(TMainForm& form, int area);  // "サレンダ"
bool OpenSave(TMainForm& form);                 // "S"
bool OpenLoad(TMainForm& form);                 // "L"

// Names of the Comm page's boxes (CP932); empty for a number outside its table.
std::string FacilityTypeName(int n);
std::string AreaName(int n);
std::string CampName(int n);
std::string ArmsShortName(int n);
std::string UnitArmsName(const TMainForm& form, int n);

// The Comm page's functions.
bool ChangeFacility(TMainForm& form, int type);            // "変更"
bool DistanceCheck(TMainForm& form, int area);             // "DistCHK"
bool SuggestArms(TMainForm& form, int camp);               // "必要兵器は？"
bool AddMoney(TMainForm& form);                            // "$"
bool OfferWait(TMainForm& form);                           // "福"
bool Develop(int arms);                                    // "Dvl"
bool CreateUnit(TMainForm& form, int arms, int camp = -1);  // "Crt"; camp -1: the area owner's
bool DestroyAreaFacilities(TMainForm& form);               // "破" (area)
bool DestroyFacility(TMainForm& form);                     // "破" (facility)
bool HandOverShownArea(TMainForm& form, int camp);         // "変" (area)
bool ChangeUnitCamp(TMainForm& form, int camp);            // "変" (unit)
bool DisbandUnit(TMainForm& form);                         // "滅" (unit)
bool DisbandAreaUnits(TMainForm& form);                    // "滅" (area)
bool UnifyMap(TMainForm& form);                            // "統"
bool ForcedAttack(TMainForm& form, int camp, int toArea);  // "強攻:現A上C>上A"
bool LoadFromObject(const TMainForm& form, int& unit, int& area);  // "Load fr Obj"
bool WinBattle(TMainForm& form);                           // "W"

}  // namespace debugwin
