#pragma once
// The strategy map mode: the screen of the campaign and its main loop. It owns the world and the
// story mode that plays the campaign's scenes, runs its per-frame machine (UiState: start-up, screen,
// idle, children's results, leaving) and the phase driver, one step per posted WM_SLGPHASE, with a
// story hand-over between the phases of a turn.
//
// The class is split across files by concern: slg_mode.cpp (mode, per-frame machine, result
// dispatch, phase driver, story returns), slg_mode_world.cpp (what the driver asks of the world),
// slg_screen.cpp (the screen's sprites, the bar and the date), map_paint.cpp (the map pictures), and
// slg_hooks.cpp (the handlers that the phases, map input, panels and charts fill in).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/mode.h"
#include "frame/string_list.h"
#include "slg/map_paint.h"
#include "slg/slg_results.h"
#include "slg/world.h"

class TABitmap;
class TButtonSprite;
class TModeSprite;
class TStgBitmap;
struct TMapPictures;
class TAdvMode;
class TBattleQueue;
class TBattleQueueHost;
class TSLGMode;

// The modes the strategy mode opens that other folders build, each set by the folder that builds it
// (tests set stand-ins). Each creates its mode with slg as owner, fills it and returns it (none when
// it cannot be made); the strategy mode shows it over the map and waits for its result.
struct TSlgChildren {
  // The story mode of the campaign (ScriptFileName and SerifFileName are set); unset: TAdvMode.
  std::function<TMode*(TSLGMode& slg)> CreateStory;
  // The start-of-turn report box: result dkInfo + subInfoReport + choice.
  std::function<TMode*(TSLGMode& slg)> CreateInfoBox;
  // A confirmation box over MessageList: dkConfirm + sub + choice; multiPage shows a line a page.
  std::function<TMode*(TSLGMode& slg, int32_t sub, bool multiPage)> CreateMessageBox;
  // The game menu: GameMenuResultKind + item.
  std::function<TMode*(TSLGMode& slg)> CreateGameMenu;
  // Opens the arms detail sheet of arms row armsIndex over the map (a row of the arms chart; its
  // result is 0); none when it cannot be made.
  std::function<TMode*(TSLGMode& slg, int armsIndex)> CreateArmsDetail;
  // Reads the save file named by LoadFileName and checks it whole; only a sound save then replaces
  // the running world's tables, facility copies and units (the strategy mode relinks them after).
  // False, with error set, leaves the world as it was.
  std::function<bool(TSLGMode& slg, std::string& error)> LoadSavedGame;
  // Where the world's master data comes from; unset: the game's text files.
  TTextSource WorldSource;
  // The tool buttons' dialogs, by result kind (dkBuild, dkProduct, dkDevelop, dkCustom), with their
  // fields set from the mode (CurrentInst, PlayerCamp, DetailObject); unset or none: the button only
  // logs.
  std::function<TMode*(TSLGMode& slg, int32_t kind)> CreateToolDialog;
  // Opens the save/load screen over the map in its save (true, SaveThumbnail filled) or load
  // direction and returns it; unset or none: the key only logs.
  std::function<TMode*(TSLGMode& slg, bool save)> CreateSaveLoad;
};
extern TSlgChildren SlgChildren;

// Binds the strategy mode into the main window: the root's tsStrategy creates it, the two posted
// messages run its driver and its battle queue, and the story's ENDING ends its game.
void InstallStrategyMode();

class TSLGMode : public TMode {
 public:
  explicit TSLGMode(TMode* owner);
  ~TSLGMode() override;

  // --- mode and driver ---
  // The world; its observer (units ending, music, news) is made before it and outlives it.
  std::unique_ptr<TWorldObserver> WorldObserver;
  std::unique_ptr<TSLGWorld> World;
  TCamp* PlayerCamp = nullptr;
  int32_t Phase = 0;
  int32_t UiState = usStart;
  int32_t SavedUiState = 0;
  int32_t BattleStep = 0;
  // The faction phase's battle queue (slg_battles.cpp), made at the first faction phase.
  std::unique_ptr<TBattleQueueHost> BattleHost;
  std::unique_ptr<TBattleQueue> Battles;
  TArea* CurrentArea = nullptr;  // the area shown in the side panel, none until one is picked
  TInst* CurrentInst = nullptr;  // the facility shown in the side panel
  bool StoryHandOver = false;
  bool MapDragging = false;
  int32_t AreaCostTable[100] = {};
  bool GameOver = false;
  int32_t MapScrollX = 0, MapScrollY = 0;
  int32_t DragX = 0, DragY = 0;
  std::unique_ptr<TABitmap> AreaColourMap;
  std::unique_ptr<TStgBitmap> AreaTemplate;
  std::unique_ptr<TMapPictures> MapPictures;
  int32_t SupplyMoney = 0, SupplyIndustry = 0;
  TSLGObj* DetailObject = nullptr;
  // The story mode, owned as a child mode; none once it has closed itself (ENDING) or was freed.
  TMode* StoryMode = nullptr;
  TStringList PendingNews;
  // The shared work bitmaps of the panels and charts; element 0 holds the clean unit tag.
  std::unique_ptr<TABitmap> SlgBitmaps[4];

  // --- fields of the panels, map input and charts ---
  int32_t AnnounceKind = 0;
  int32_t ButaiListTop = 0;
  int32_t ChartKind = 0;
  int32_t ChartTop = 0;
  bool SliderDragging = false;
  bool ChartShown = false;
  TArmsList ChartArms;              // the arms chart's rows
  std::vector<int32_t> ChartButai;  // the unit chart's rows, by unit id (ended units are dropped)

  // --- screen (slg_screen.cpp) ---
  TModeSprite* MapSprite = nullptr;
  TModeSprite* OverlaySprite = nullptr;
  TModeSprite* MiniMapSprite = nullptr;
  TModeSprite* MaskSprite = nullptr;
  TModeSprite *TopPanel = nullptr, *AreaPanel = nullptr, *InstPanel = nullptr, *ButaiPanel = nullptr, *DetailPanel = nullptr,
              *BarPanel = nullptr;
  TButtonSprite* PanelButtons[20] = {};  // 0..4 facility icons, 5..19 unit cards
  TButtonSprite* UnitTags[15] = {};
  TButtonSprite *InstToolButton1 = nullptr, *InstToolButton2 = nullptr, *SelectAllButton = nullptr, *SupplyButton = nullptr,
                *CustomButton = nullptr, *ButaiListUpButton = nullptr, *ButaiListDownButton = nullptr, *MenuButton = nullptr,
                *ArmsChartButton = nullptr, *ButaiChartButton = nullptr, *PhaseButton = nullptr;
  TModeSprite* ChartHeader = nullptr;
  TModeSprite* ChartRows[9] = {};
  TModeSprite* ChartFrame = nullptr;
  TButtonSprite *ChartUpButton = nullptr, *ChartDownButton = nullptr, *ChartSlider = nullptr, *ChartCloseButton = nullptr;
  TModeSprite* ChartLine = nullptr;
  int32_t SliderTop = 0, SliderBottom = 0;
  int32_t InstToolImage = 0, ButaiToolImage = 0, DigitStrip14 = 0, DigitStrip12 = 0;
  int32_t ButaiPanelImage = 0, PhaseButtonImage = 0;

  void Update(TObject* Sender, int LagCount) override;
  void KeyDown(TObject* Sender, uint16_t& Key, ShiftState Shift) override;
  // --- map input (slg_input.cpp) ---
  void MouseMove(TObject* Sender, ShiftState Shift, int X, int Y) override;
  void MouseUp(TObject* Sender, MouseButton Button, ShiftState Shift, int X, int Y) override;
  void MouseWheelUp(TObject* Sender, ShiftState Shift, TPoint MousePos, bool& Handled) override;
  void MouseWheelDown(TObject* Sender, ShiftState Shift, TPoint MousePos, bool& Handled) override;
  void KeyUp(TObject* Sender, uint16_t& Key, ShiftState Shift) override;
  void RightClick(TModeSprite* Sprite) override;
  void ResetButtonHover() override;
  // The map's shortcut keys other than E.
  void ShortcutKey(uint16_t Key);
  void SupplyButtonClick(TModeSprite* Sender);
  void SelectAllButtonClick(TModeSprite* Sender);
  void BuildButtonClick(TModeSprite* Sender);
  void ProductButtonClick(TModeSprite* Sender);
  void DevelopButtonClick(TModeSprite* Sender);
  void CustomButtonClick(TModeSprite* Sender);
  // No selected unit is converting or in production.
  bool SelectionCanMove = true;
  // --- side panels (slg_panels.cpp) ---
  // The facility row, the cards and the unit tools of SelectAreaInst; false when nothing changed (the
  // Faction phase, an area or slot that does not exist, a slot of type "-1").
  bool SelectAreaRows(int AreaNumber, int Slot, bool KeepSelection);
  // SelectAreaInst without the header panel.
  void RefreshAreaInst(int AreaNumber, int Slot, bool KeepSelection = false);
  void DisplayArea(int AreaNumber);
  void DisplayInstInfo(int AreaNumber, int Slot);

  // One step of the phase machine (WM_SLGPHASE).
  void PhaseDriver();
  // Phase := its successor by the step table.
  void StepPhase();
  static int32_t NextPhase(int32_t phase);
  // The handlers of the phase button (and key E in the player's phases) and the menu button.
  void PhaseButtonClick();
  void MenuButtonClick();
  // Opens the start-of-turn report box over MessageList.
  void ShowInfoDialog();
  // Opens a confirmation box over MessageList with the sub-code.
  void OpenMessageBox(int32_t sub, bool multiPage);
  // MessageList := the lines (which are cleared), shown a line a page with the sub-code.
  void ShowLinesPaged(TStringList& lines, int32_t sub);
  // The story mode as the story mode it normally is; none for a stand-in or when it is gone.
  TAdvMode* Story() const;
  bool StoryAlive() const;
  // Post one WM_SLGPHASE / WM_SLGBATTLE to the main window.
  static void PostPhase();
  static void PostBattle();

  // --- screen and map (slg_screen.cpp, map_paint.cpp) ---
  void BuildScreen();
  void PlaceMap();
  void PaintPoliticalMap();
  void PaintDistanceMap(int FromArea);
  void ShowReachOverlay(int FromArea);
  void PaintMiniMap(int AreaIndex);
  // The map sprite's picture put back to the base map; false when there is no sprite.
  bool RestoreMapPicture();
  // The area template, loaded once; false while it is missing.
  bool MapTemplateReady();
  void PaintStatusBar();
  void PaintDate();
  void EndMovieClick();
  // The area under a point of the map picture, by the colour map; -1 outside it or off the areas.
  int AreaAtMapPoint(int x, int y) const;
  // Where an area's highlight goes on the map picture; false for an area without a highlight corner.
  static bool AreaMarkPoint(int area, int& x, int& y);
  // The map's scroll limited to the view: at most 0, at least view - map size.
  void ClampMapScroll();
  // The phase button's sheet and the unit panel's picture of the player's phase (2 or 4).
  void ShowPhasePictures(int32_t phase);
  // Phase, menu and both chart buttons enabled or not.
  void EnablePhaseButtons(bool on);

  // --- phase steps and handlers filled in with their own rules (slg_hooks.cpp) ---
  void InfoPhase();
  void AiProduction();
  void AiCommand();
  void FactionPhase();
  void ProcessBattleQueue();
  void MovePhase();
  void CheckGameEnd();
  void DrawChart();
  void CloseChart();
  void SelectAreaInst(int AreaNumber, int Slot, bool KeepSelection = false);
  void DisplayInstDetail(int AreaNumber, int Slot);
  void DisplayButaiDetail(int Position);
  void OpenSave();
  void OpenLoad();
  void OpenConfig();
  void MapMouseDown(TObject* Sender, MouseButton Button, ShiftState Shift, int X, int Y);
  void MapMouseUp(TObject* Sender, MouseButton Button, ShiftState Shift, int X, int Y);
  void MapClick(TModeSprite* Sender);
  void InstClick(TModeSprite* Sender);
  void ToolButtonClick(TModeSprite* Sender);
  void ButaiTagClick(TModeSprite* Sender);
  void ButaiTagRightClick(TModeSprite* Sender);
  void ButaiListUp(TModeSprite* Sender);
  void ButaiListDown(TModeSprite* Sender);
  void OpenArmsChart(TModeSprite* Sender);
  void OpenButaiChart(TModeSprite* Sender);
  void SortChart(TObject* Sender, MouseButton Button, ShiftState Shift, int X, int Y);
  void ChartRowHover(TModeSprite* Sender);
  void ChartRowClick(TModeSprite* Sender);
  void ChartScrollUp(TModeSprite* Sender);
  void ChartScrollDown(TModeSprite* Sender);
  void SliderMouseDown(TObject* Sender, MouseButton Button, ShiftState Shift, int X, int Y);

  // --- the charts (slg_charts.cpp) ---
  // The current chart's row count N (the unit chart's after dropping ended units).
  int ChartCount();
  // Which chart row (0..8) the sprite is; -1 for none.
  int ChartRowOf(const TModeSprite* Sprite) const;

  // --- what the driver asks of the world (slg_mode_world.cpp) ---
  // ResetGameState and StartGame: the world of a new game, or the one a save is loaded into; false
  // (logged) when the master data cannot be loaded.
  bool WorldStart();
  void WorldFree();
  // Every unit loses its card selection.
  void ClearCardSelection();
  // The surrender check after the Move phase: one line in MessageList per camp that lost its capital.
  void SurrenderCheck();
  // PlayerCamp := camp number n; false (nothing changed) when there is no such camp.
  bool SetPlayerCamp(int n);
  // The map point of the player camp's capital; false when the camp has none or it names no area.
  bool PlayerCapitalPoint(int& x, int& y) const;
  // The capital area's number; -1 when none.
  int PlayerCapitalArea() const;
  // Money, development and industry of the player camp (0 without one).
  void PlayerResources(int& money, int& development, int& industry) const;
  // A game picked for loading replaces the running world; false leaves it as it was (message set).
  bool LoadGame(std::string& error);
  // The current area's number, the current facility's slot and whether its type is not "-1".
  int CurrentAreaNumber() const;
  int CurrentInstSlot() const;
  bool CurrentInstUsed() const;
  // Every unit of the current area's slot-0 list loses its card selection.
  void ClearCurrentCardSelection();
  // Every area as the map shows it, by area number (AreaCount rows).
  std::vector<TAreaPaint> AreaPaintTable() const;
  // DistanceTable[from][to] for every area (AreaCount values; none for an unknown area).
  std::vector<int> DistancesFrom(int from) const;
  int PlayerAllianceMask() const;
  // The move test of the selected units (filled in with the Move phase's rules).
  bool CanMoveTo(int FromArea, int ToArea);
  // The position of DetailObject in the current area's slot-0 unit list; -1 when it is not there.
  int DetailObjectPosition() const;

 private:
  friend class TSlgBattleHost;  // the battle queue's host opens children and hands over to the story
  void UpdateStart();
  void UpdateBuild();
  void DispatchResult();
  void StoryReturned();
  void HandOverToStory();
  void CentreOnCapital();
  void OpenChild(TMode* child);
  bool loadedGame_ = false;
};
