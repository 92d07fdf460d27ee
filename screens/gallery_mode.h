#pragma once
// The gallery, opened from the title: a pictures tab (the CG list's rows) and a scenes tab (the event
// list's rows), each in pages of six thumbnails. An entry not seen yet shows the empty frame and
// cannot be clicked. A picture entry opens a full-screen viewer that steps through its pictures; a
// scene entry is replayed by a story mode with the row's script, dialogue table and start label.
// "Skip text already read" is off while the gallery is open (replays show every line) and back to
// the player's choice when it closes; the settings file keeps the player's choice meanwhile.
#include <cstdint>
#include <memory>
#include <string>

#include "frame/mode.h"

class TABitmap;
class TButtonSprite;

class TGalleryMode : public TMode {
 public:
  static constexpr int ThumbCount = 6;
  static constexpr int TabCount = 2;
  // Button Ids: the tabs 1 and 2, the page buttons 4 (back) and 5 (on), the thumbnails 6 to 11.
  static constexpr int FirstThumbId = 6;

  // Pushed over owner; the opener shows it with ShowOver.
  explicit TGalleryMode(TMode* owner);
  ~TGalleryMode() override;

  int Tab = 0;  // 0 pictures, 1 scenes
  int Page[3] = {0, 0, 0};
  int PageCount[3] = {1, 1, 1};  // rows div 6 + 1 (a full last page is followed by an empty one)
  int Entry = 0;       // the row of the clicked entry
  int ImageIndex = 0;  // the picture cell the viewer shows
  int32_t SavedSkipRead = 0;
  // Per thumbnail slot: its scene picture came from a screenshot file in "Save", and which one.
  bool UsedScreenshot[ThumbCount] = {};
  std::string ScreenshotPath[ThumbCount];
  std::unique_ptr<TABitmap> WorkBitmap;
  TABitmap* Thumbs[ThumbCount] = {};  // the thumbnail buttons' faces (owned by the image list)
  TModeSprite* Background = nullptr;
  TButtonSprite* TabButtons[TabCount] = {};
  TButtonSprite* PageButtons[2] = {};
  TButtonSprite* ThumbButtons[ThumbCount] = {};
  TModeSprite* Viewer = nullptr;
  // The header's two texts as last drawn.
  std::string PageText, PercentText;

  void Update(TObject* Sender, int LagCount) override;
  void RightClick(TModeSprite* Sprite) override;

  void Build();
  void DrawHeader();
  void DrawThumbnails();
  void TabClick(TModeSprite* Sender);
  void PageClick(TModeSprite* Sender);
  void ThumbnailClick(TModeSprite* Sender);
  void ShowImage(int n);
  void ViewerClick();

  // The rows of a tab (0 pictures, 1 scenes), within the tables.
  static int RowCount(int tab);
  // The header's percentage text for a tab: seen / all with two decimals, "100" when all are seen,
  // "0.00" for a tab without entries; followed by "%".
  static std::string SeenPercentText(int tab);

 private:
  void CloseViewer();
  void StartReplay();
  void DrawSceneThumbnail(int slot, int row);
  void ShowTabLooks();
};
