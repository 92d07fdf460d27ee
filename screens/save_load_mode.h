#pragma once
// The save/load screen: the existing saves, newest first, as eight panels (two columns, four rows)
// with their thumbnails and four lines, scrolled one row at a time. Saving writes over a picked save
// or under the first free number; loading hands a picked save back to the opener (result 20 with
// LoadedSaveSlot and LoadFileName), after the version test; a picked save can be deleted when loading.
//
// The opener sets SaveLoadDirection (1 save, 0 load). To save it first fills SaveThumbnail and, after
// creating the screen, sets World (the running game); then ShowOver and wait in state -1 for the
// result: 21 after a save or a close, 20 when a game was picked for loading.
#include <cstdint>
#include <string>
#include <vector>

#include "frame/mode.h"
#include "slg/save_file.h"

class TButtonSprite;
class TABitmap;

class TSaveLoadMode : public TMode {
 public:
  static constexpr int SlotCount = 8;
  static constexpr int DialogX = 53, DialogY = 38;

  explicit TSaveLoadMode(TMode* owner);
  ~TSaveLoadMode() override;

  // The running game for a save (set by the opener; none when loading).
  const TSLGWorld* World = nullptr;
  // Its story mode, whose script state is saved (none: the IF blocks as they are).
  const TAdvMode* Story = nullptr;
  // The picture written as the thumbnail (unset: SaveThumbnail).
  const TABitmap* Thumbnail = nullptr;

  TModeSprite* Dimmer = nullptr;
  TModeSprite* Dialog = nullptr;
  TButtonSprite* SaveButton = nullptr;
  TButtonSprite* DeleteButton = nullptr;
  TButtonSprite* UpButton = nullptr;
  TButtonSprite* DownButton = nullptr;
  TButtonSprite* OkButton = nullptr;
  TButtonSprite* SliderThumb = nullptr;
  TModeSprite* SliderLine = nullptr;
  TButtonSprite* Panels[SlotCount] = {};
  TModeSprite* ConfirmBox = nullptr;
  TButtonSprite* YesButton = nullptr;
  TButtonSprite* NoButton = nullptr;
  TModeSprite* OldDataBox = nullptr;
  TButtonSprite* OldDataOk = nullptr;

  // One entry per listed save: file, summary, saving time and file time together.
  std::vector<TSaveSummary> Entries;
  int TopIndex = 0;     // list index in panel 0, even
  int Selected = -1;    // panel 0..7, -1 none
  int OkImage = -1;     // first of the OK/close button's four cells
  int DragY = 0;
  int SliderTop = 0, SliderBottom = 0;
  uint8_t Dragging = 0;

  void Update(TObject* Sender, int LagCount) override;
  void MouseMove(TObject* Sender, ShiftState Shift, int X, int Y) override;
  void MouseUp(TObject* Sender, MouseButton Button, ShiftState Shift, int X, int Y) override;
  void RightClick(TModeSprite* Sprite) override;

  int Count() const { return static_cast<int>(Entries.size()); }
  void ScanSaveFiles();
  void Build();
  void FillSlots();
  void SlotClick(TModeSprite* Sender);
  void SlotLeave(TModeSprite* Sender);
  void OkClick(TModeSprite* Sender);
  void SaveNewClick(TModeSprite* Sender);
  void DeleteClick(TModeSprite* Sender);
  void DeleteConfirmClick(TModeSprite* Sender);
  void OldDataOkClick(TModeSprite* Sender);
  void ScrollUp(TModeSprite* Sender);
  void ScrollDown(TModeSprite* Sender);
  void SliderDown(TModeSprite* Sender);

 private:
  // Writes the game; false (effect 110, the screen stays) when it could not be written.
  bool WriteGame(const std::string& FileName);
  void Close(int Code);
  void SetControlsEnabled(bool Enabled);
  void SnapSlider();
  int blankPanel_ = -1;  // the panel sheet's two cells as loaded, for FillSlots
};

// Pushes the screen in its load direction over owner (the title's load button).
TMode* CreateLoadScreen(TMode* owner);

// The title's load button, and the strategy mode's loader of a picked save (LoadFileName into its
// world; InstallFrontEndScreens calls it).
void InstallSaveLoadScreens();

// The strategy mode's save and load: pushes the screen over owner and shows it there. Saving takes
// SaveThumbnail from mapPicture (the whole map picture scaled to 130x100) and writes World with
// Story's script state; loading needs neither. The owner waits in state -1 for 21 or 20 (then loads
// LoadFileName with LoadSavedGame).
TSaveLoadMode* OpenSaveLoadScreen(TMode* owner, bool save, const TSLGWorld* world, const TAdvMode* story,
                                  const TABitmap* mapPicture);
