/*
 * Keeps the debug log and draws, frame by frame, the controls that call the debug functions. The
 * constructor hooks itself into DebugSink, so log lines reach the memo whether or not a window is
 * open, and the destructor unhooks it. Show hands the platform a callback to Draw, which draws the
 * log part and then the selected tab page. The pages edit member variables that last from frame to
 * frame, and a button passes them to a debugwin function. InstallDebugWindow ties creation and
 * deletion of the single DebugWin object to the main form's hooks.
 */
#include "debug/debug_win.h"

#include <imgui.h>

#include <cstdio>
#include <exception>

#include "frame/debug_log.h"
#include "frame/main_form.h"
#include "platform/backend.h"
#include "platform/cp932.h"
#include "platform/debug_window.h"
#include "story/adv.h"

namespace {

// Window texts are written in UTF-8 here (u8 literals keep it whatever the execution charset).
const char* U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// Log lines and label captions are held in CP932 while ImGui takes UTF-8, so they pass through
// here when drawn and are stored unconverted.
std::string Utf8(const std::string& cp932) { return platform::Cp932ToUtf8(cp932); }

// The memo has the same bound as the sink's own line limit; the oldest lines drop out first.
constexpr size_t MemoMaxLines = DebugSink::MaxLines;

// A spin box: true when its value changed.
bool Spin(const char* id, int& value, float width = 96) {
  ImGui::SetNextItemWidth(width);
  return ImGui::InputInt(id, &value);
}

}  // namespace

// The listener that was there before is kept and called after the memo has taken the line, so
// opening this window doesn't cut it off. The lock covers both reading the old listener and
// setting the new one, so no other holder of the mutex sees a half-made change.
TDebugWin::TDebugWin(TMainForm& form) : form_(form) {
  DebugSink& sink = DebugSink::Get();
  std::lock_guard<std::recursive_mutex> lock(sink.mutex);
  previousListener_ = sink.onLine;
  sink.onLine = [this](const std::string& line) {
    memo_.push_back(line);
    while (memo_.size() > MemoMaxLines) memo_.pop_front();
    // Only a request: the scrolling needs a current ImGui window, so DrawTop carries it out in its
    // next frame with the memo shown.
    scrollToEnd_ = true;
    if (previousListener_) previousListener_(line);
  };
}

// The sink's listener and the window's draw callback both hold this object's pointer, so both must
// go before the members do. Putting back the saved listener assumes that nobody has hooked in on
// top of this one since; a later listener would be dropped with it.
TDebugWin::~TDebugWin() {
  DebugSink& sink = DebugSink::Get();
  std::lock_guard<std::recursive_mutex> lock(sink.mutex);
  sink.onLine = previousListener_;
  platform::CloseDebugWindow();
}

bool TDebugWin::Show() {
  return platform::OpenDebugWindow("Debug", Width, Height, 0, 0, [this] { Draw(); });
}

std::string TDebugWin::Caption(const std::string& label) { return DebugSink::Get().LabelText(label); }

// A label that has no caption yet shows its own name, so its place in the window can still be
// recognised.
void TDebugWin::Label(const char* name) {
  const std::string text = Caption(name);
  ImGui::TextUnformatted(text.empty() ? name : Utf8(text).c_str());
}

// The buttons call this in the middle of a frame. An exception that left Draw would skip the End
// and Pop calls that ImGui needs to balance its stacks. The function runs before Act returns, so
// callers can capture by reference. Exceptions not derived from std::exception still pass through.
void TDebugWin::Act(const char* what, const std::function<void()>& fn) {
  // As for the game's own events: an exception is logged and the window goes on.
  try {
    fn();
  } catch (const std::exception& e) {
    DebugLog(std::string("Debug ") + what + ": " + e.what());
  }
}

void TDebugWin::Draw() {
  const ImGuiIO& io = ImGui::GetIO();
  // The ImGui window covers the whole platform window and has no title bar or resizing, so it
  // looks like the window's own content.
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(io.DisplaySize);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(4, 4));
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4, 3));
  ImGui::Begin("Debug", nullptr,
               ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
  DrawTop();
  // EndTabBar and EndTabItem belong inside the if, as ImGui wants them only after a Begin that
  // returned true. End, further down, is called whatever Begin returned.
  if (ImGui::BeginTabBar("PageControl1")) {
    if (ImGui::BeginTabItem("sprite")) {
      DrawSpritePage();
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("flag")) {
      DrawFlagPage();
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem(U8(u8"ＥＴＣ"))) {
      DrawEtcPage();
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Comm")) {
      DrawCommPage();
      ImGui::EndTabItem();
    }
    ImGui::EndTabBar();
  }
  // A click on the window's background places it beside the main window.
  if (ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows) && !ImGui::IsAnyItemHovered() && ImGui::IsMouseClicked(0)) {
    int left = 0, top = 0;
    platform::CurrentBackend().GetWindowOrigin(left, top);
    // Only the main window's origin is used: with it at 100, 50 this window goes to 906, 50.
    platform::MoveDebugWindow(left + 806, top);
  }
  ImGui::End();
  // Must match the two PushStyleVar calls above Begin.
  ImGui::PopStyleVar(2);
}

void TDebugWin::DrawTop() {
  Label("Label1");
  Label("Label9");
  Label("Label17");
  Label("Label23");
  if (memoShown_) {
    ImGui::BeginChild("Memo1", ImVec2(0, 150), true, ImGuiWindowFlags_HorizontalScrollbar);
    // The clipper gives only the range of lines in view, so a long log costs the conversion to
    // UTF-8 of the visible lines alone.
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(memo_.size()));
    while (clipper.Step()) {
      for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) ImGui::TextUnformatted(Utf8(memo_[static_cast<size_t>(i)]).c_str());
    }
    // After the clipper's last step the cursor stands below the last line, and the ratio 1.0
    // brings that point to the bottom edge. While the memo is hidden the request stays set, so
    // showing it again goes to the newest line.
    if (scrollToEnd_) ImGui::SetScrollHereY(1.0f);
    scrollToEnd_ = false;
    ImGui::EndChild();
  }
  if (ImGui::Button("log clear")) ClearMemo();
  ImGui::SameLine();
  platform::IdleLoop* loop = platform::CurrentLoop();
  // The caption follows the loop's timer in each frame; with no current loop it reads STOP.
  if (ImGui::Button(loop && !loop->timerEnabled ? "START" : "STOP")) Act("STOP", [&] { debugwin::ToggleFrameTimer(form_); });
  ImGui::SameLine();
  ImGui::Button("scr save");  // no effect on the game
  ImGui::SameLine();
  if (ImGui::Button("x")) memoShown_ = !memoShown_;
}

void TDebugWin::DrawSpritePage() {
  Label("Label2");
  // The sprite is looked up again only when the index changes; the boxes below then work on the
  // values in sprite_.
  if (Spin("SpinEdit1", spriteIndex_)) Act("sprite", [&] { debugwin::InspectSprite(form_, InspectedSprite, spriteIndex_, sprite_); });
  ImGui::Text("Label5 %s", sprite_.Size.c_str());
  // ImGui has already written the new state into sprite_.Visible when the call is made, so the
  // lambda passes on the ticked value.
  if (ImGui::Checkbox("visible##CheckBox2", &sprite_.Visible))
    Act("sprite", [&] { debugwin::SetInspectedVisible(form_, InspectedSprite, sprite_.Visible); });
  bool moved = Spin("X##13", sprite_.X);
  // Spin stands before "|| moved" so that it is called in every frame. The other way round, a
  // change in X would short-circuit the Y and Z boxes and they would vanish for that frame.
  moved = Spin("Y##14", sprite_.Y) || moved;
  moved = Spin("Z##15", sprite_.Z) || moved;
  if (moved) Act("sprite", [&] { debugwin::SetInspectedPosition(form_, InspectedSprite, sprite_.X, sprite_.Y, sprite_.Z); });
  // Shown only when something was being inspected (Mode is not zero) and it no longer resolves to
  // a sprite.
  if (!InspectedSprite.Resolve(form_) && InspectedSprite.Mode) ImGui::TextDisabled("(sprite gone)");
  if (ImGui::Button("BG")) Act("BG", [&] { debugwin::HideStoryBackground(form_); });
  ImGui::SameLine();
  if (ImGui::Button("BG?")) Act("BG", [&] { DebugLabel("Label2", debugwin::StoryBackgroundLabel(form_)); });
  ImGui::SameLine();
  if (ImGui::Button("tet2")) Act("tet2.bmp", [&] { debugwin::SaveModePicture(form_); });
  ImGui::SameLine();
  if (ImGui::Button("200")) Act("200", [&] { DebugLabel("Label2", debugwin::Arms200Domain()); });
  for (const char* l : {"Label3", "Label4", "Label6", "Label7", "Label8", "Label21"}) Label(l);
}

// The grid is a copy taken by the last LoadFlagPage call, from "FLG Load" or a radio button. The
// table draws that copy and doesn't read the flags again in each frame.
void TDebugWin::DrawFlagPage() {
  Spin("##SpinEdit2", day_);
  ImGui::SameLine();
  if (ImGui::Button("Day Set")) debugwin::DaySet(day_);
  // The page is held within 0 to 12 before the load button below can use it: 15 becomes 12 and -3
  // becomes 0.
  if (Spin("##SpinEdit3", flagPage_)) flagPage_ = flagPage_ < 0 ? 0 : flagPage_ > 12 ? 12 : flagPage_;
  ImGui::SameLine();
  if (ImGui::Button("FLG Load")) debugwin::LoadFlagPage(flagPage_, grid_);
  for (int i = 0; i < 10; ++i) {
    // Five buttons to a line: 0 and 5 start a new one. A radio button loads its page directly and
    // leaves the page box as it is.
    if (i % 5) ImGui::SameLine();
    char id[8];
    std::snprintf(id, sizeof id, "%d", i);
    if (ImGui::RadioButton(id, flagRadio_ == i)) {
      flagRadio_ = i;
      debugwin::LoadFlagPage(i, grid_);
    }
  }
  if (ImGui::BeginTable("StringGrid1", 10, ImGuiTableFlags_Borders | ImGuiTableFlags_SizingFixedFit)) {
    for (const auto& row : grid_) {
      ImGui::TableNextRow();
      for (int32_t v : row) {
        ImGui::TableNextColumn();
        ImGui::Text("%d", v);
      }
    }
    ImGui::EndTable();
  }
  Spin("##SpinEdit4", flagElement_, 80);
  ImGui::SameLine();
  Spin("##SpinEdit5", flagValue_, 80);
  if (ImGui::Button("FlagSet")) debugwin::FlagSet(flagElement_, flagValue_);
}

void TDebugWin::DrawEtcPage() {
  Label("Label12");
  Label("Label18");
  Label("Label19");
  // The box edits a copy, so the flag itself changes only through SetSkipMessages, and a change
  // made elsewhere shows in the next frame.
  bool skip = DebugSkipMessages;
  if (ImGui::Checkbox(U8(u8"MSG非表示モード"), &skip)) debugwin::SetSkipMessages(skip);
  Spin("##SpinEdit12", surrenderArea_);
  ImGui::SameLine();
  if (ImGui::Button(U8(u8"サレンダ"))) Act("surrender", [&] { debugwin::SurrenderArea(form_, surrenderArea_); });
  ImGui::SetNextItemWidth(120);
  ImGui::InputText("##Edit2", edit2_, sizeof edit2_);  // no effect on the game
  ImGui::Checkbox(U8(u8"強制GOTO"), &forcedGoto_);       // no effect on the game
  if (ImGui::Button("S")) Act("save", [&] { debugwin::OpenSave(form_); });
  ImGui::SameLine();
  if (ImGui::Button("L")) Act("load", [&] { debugwin::OpenLoad(form_); });
}

void TDebugWin::DrawCommPage() {
  // A box shows the name of its number; a number outside the table leaves the label as it was.
  const bool first = !namesShown_;
  namesShown_ = true;
  // Draws a box and, beside it, the label with the name of its value. The lookup runs only on an
  // edit or on the first drawing; in other frames the stored caption is drawn. DebugLabel stores
  // the name and Caption reads it back, so the drawn text is always the label's current one, even
  // when other code has set it.
  auto named = [first](const char* id, int& value, const char* label, std::string (*name)(int)) {
    if (Spin(id, value) || first) {
      const std::string n = name(value);
      if (!n.empty()) DebugLabel(label, n);
    }
    ImGui::SameLine();
    const std::string text = Caption(label);
    ImGui::TextUnformatted(Utf8(text).c_str());
  };
  named("##SpinEdit6", facilityType_, "Label15", debugwin::FacilityTypeName);
  ImGui::SameLine();
  if (ImGui::Button(U8(u8"変更"))) Act("facility change", [&] { debugwin::ChangeFacility(form_, facilityType_); });
  named("##SpinEdit7", area_, "Label20", debugwin::AreaName);
  named("##SpinEdit8", camp_, "Label24", debugwin::CampName);
  named("##SpinEdit9", arms_, "Label16", debugwin::ArmsShortName);
  // Written out rather than passed to named, because this lookup also needs the form.
  if (Spin("##SpinEdit10", unit_) || first) {
    const std::string n = debugwin::UnitArmsName(form_, unit_);
    if (!n.empty()) DebugLabel("Label22", n);
  }
  ImGui::SameLine();
  ImGui::TextUnformatted(Utf8(Caption("Label22")).c_str());
  Spin("##SpinEdit11", distArea_);
  ImGui::SameLine();
  if (ImGui::Button("DistCHK")) Act("distance view", [&] { debugwin::DistanceCheck(form_, distArea_); });

  ImGui::TextDisabled("%s", U8(u8"地域"));
  ImGui::SameLine();
  // ImGui shows the text before ## and makes the id from the whole string. The suffixes keep
  // buttons with the same caption apart, such as the two Crt ones, the second of which also passes
  // the camp.
  if (ImGui::Button(U8(u8"Crt##area"))) Act("create unit", [&] { debugwin::CreateUnit(form_, arms_); });
  ImGui::SameLine();
  if (ImGui::Button(U8(u8"Crt##camp"))) Act("create unit", [&] { debugwin::CreateUnit(form_, arms_, camp_); });
  ImGui::SameLine();
  if (ImGui::Button(U8(u8"破##area"))) Act("destroy", [&] { debugwin::DestroyAreaFacilities(form_); });
  ImGui::SameLine();
  if (ImGui::Button(U8(u8"変##area"))) Act("hand over", [&] { debugwin::HandOverShownArea(form_, camp_); });
  ImGui::SameLine();
  if (ImGui::Button(U8(u8"滅##area"))) Act("disband", [&] { debugwin::DisbandAreaUnits(form_); });

  ImGui::TextDisabled("%s", U8(u8"施設"));
  ImGui::SameLine();
  if (ImGui::Button(U8(u8"破##inst"))) Act("destroy", [&] { debugwin::DestroyFacility(form_); });
  ImGui::SameLine();
  ImGui::TextDisabled("%s", U8(u8"部隊"));
  ImGui::SameLine();
  if (ImGui::Button(U8(u8"変##unit"))) Act("unit camp", [&] { debugwin::ChangeUnitCamp(form_, camp_); });
  ImGui::SameLine();
  if (ImGui::Button(U8(u8"滅##unit"))) Act("disband", [&] { debugwin::DisbandUnit(form_); });

  if (ImGui::Button("Dvl")) Act("develop", [&] { debugwin::Develop(arms_); });
  ImGui::SameLine();
  if (ImGui::Button(U8(u8"統"))) Act("unify", [&] { debugwin::UnifyMap(form_); });
  ImGui::SameLine();
  if (ImGui::Button("$")) Act("money", [&] { debugwin::AddMoney(form_); });
  ImGui::SameLine();
  if (ImGui::Button(U8(u8"福"))) Act("weapons offer", [&] { debugwin::OfferWait(form_); });
  ImGui::SameLine();
  if (ImGui::Button("W")) Act("battle win", [&] { debugwin::WinBattle(form_); });
  if (ImGui::Button(U8(u8"必要兵器は？"))) Act("arms suggestion", [&] { debugwin::SuggestArms(form_, camp_); });
  ImGui::SameLine();
  if (ImGui::Button("Load fr Obj")) Act("load from object", [&] {
      if (debugwin::LoadFromObject(form_, unit_, area_)) {
        // A box reports only edits made in it by the user, so after a load from code the two names
        // must be set here.
        DebugLabel("Label22", debugwin::UnitArmsName(form_, unit_));
        DebugLabel("Label20", debugwin::AreaName(area_));
      }
    });
  if (ImGui::Button(U8(u8"強攻:現A上C>上A"))) Act("forced attack", [&] { debugwin::ForcedAttack(form_, camp_, area_); });
  // A copy again, with the change going through SetCombatFlag.
  bool combat = DebugCombatFlag;
  ImGui::SameLine();
  if (ImGui::Checkbox("##CheckBox4", &combat)) debugwin::SetCombatFlag(combat);
}

void InstallDebugWindow() {
  // The guard keeps one window at most, since a second one would chain its listener onto the
  // first. The pointer is set before Show and stays set if Show fails.
  MainFormHooks.CreateDebugWin = [](TMainForm& form) {
    if (DebugWin) return;
    DebugWin = new TDebugWin(form);
    // Without a window to show it in (no display) the log and the labels are still kept.
    if (!DebugWin->Show()) std::fprintf(stderr, "vortan: the debug window cannot be opened\n");
  };
  // Deleting null is harmless, so this may run when no window was made. Setting the pointer to
  // null lets the create hook make a new one later.
  MainFormHooks.CloseDebugWin = [](TMainForm&) {
    delete DebugWin;
    DebugWin = nullptr;
  };
}
