/*
 * Checks how the settings file is loaded and saved: a fixed binary block of 2161 bytes, then text
 * lines, mirrored in global variables. Tests usually put bytes in Save/config.sav, call LoadConfig
 * and look at the globals, or change the globals, call SaveConfig and read the file back. Those
 * globals outlive a test, so they are reset around each one, and the relative paths rely on a
 * WorkFolder being the current directory. The failure cases also check the log and that a failed
 * save or an unreadable file costs the player nothing already stored.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <unistd.h>

#include "frame/config.h"
#include "frame/debug_log.h"
#include "work_folder.h"

namespace fs = std::filesystem;

namespace {

// Copies 4 bytes in the machine's own byte order and does not grow or check b, so the caller must
// size the vector to at least offset + 4 first.
void PutInt(std::vector<uint8_t>& b, size_t offset, int32_t v) { std::memcpy(b.data() + offset, &v, 4); }

const std::vector<uint8_t> DefaultFont = {0x82, 0x6C, 0x82, 0x72, 0x20, 0x83, 0x53, 0x83, 0x56, 0x83, 0x62, 0x83, 0x4E};

// Takes the stored bytes as they are, up to Length(). Str() returns converted text, so comparing
// that alone would not show which bytes are kept.
std::vector<uint8_t> FontBytes() {
  const auto* p = reinterpret_cast<const uint8_t*>(MessageFontName.Data);
  return std::vector<uint8_t>(p, p + MessageFontName.Length());
}

// A settings file with distinct values at the block boundaries, a font name of 5 bytes with bytes
// after it, and two read labels.
std::vector<uint8_t> Fixture() {
  // The fixed part is 32 settings at 0, 40 x 10 picture flags at 128, 100 event flags at 1728, a
  // length byte at 2128 and 32 name bytes at 2129, which ends at 2161. The offsets below hit the
  // first and last int of each block: 124 is setting 31, 1724 is CgSeenFlags[39][9] (128 + 399 *
  // 4), and 2124 is event 99.
  std::vector<uint8_t> b(2161, 0);
  PutInt(b, 0, 1);
  PutInt(b, 12, 65535);
  PutInt(b, 124, -7);
  PutInt(b, 128, 11);
  PutInt(b, 1724, 1724);
  PutInt(b, 1728, 0x12345678);
  PutInt(b, 2124, 4321);
  // Only 5 of the 14 characters copied below belong to the name. The rest are leftovers that a
  // save must still write back unchanged.
  b[2128] = 5;
  const char font[] = "IPAexGothicXYZ";
  std::memcpy(b.data() + 2129, font, sizeof(font) - 1);
  // The last of the 32 name bytes. It shows whether the whole name field is carried, and the
  // clamping test finds it at the end of a 32-byte name.
  b[2160] = 0xEE;
  for (char c : std::string(":A\r\n:B\r\n")) b.push_back(static_cast<uint8_t>(c));
  return b;
}

// The work member is built before SetUp and destroyed after TearDown, so both resets run while the
// work folder exists.
class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetConfigState(); }
  void TearDown() override { ResetConfigState(); }
  WorkFolder work;
};

}  // namespace

TEST_F(ConfigTest, RoundTripsByteForByte) {
  const std::vector<uint8_t> file = Fixture();
  WorkFolder::Write("Save/config.sav", file);
  LoadConfig();
  EXPECT_EQ(GameSettings[0], 1);
  EXPECT_EQ(GameSettings[3], 65535);
  EXPECT_EQ(GameSettings[31], -7);
  EXPECT_EQ(CgSeenFlags[0][0], 11);
  EXPECT_EQ(CgSeenFlags[39][9], 1724);
  EXPECT_EQ(EventSeenFlags[0], 0x12345678);
  EXPECT_EQ(EventSeenFlags[99], 4321);
  EXPECT_EQ(MessageFontName.Str(), "IPAex");
  EXPECT_EQ(ConfigStrings.Items, (std::vector<std::string>{":A", ":B"}));

  // With the loaded file gone, the bytes compared below can only come from SaveConfig.
  fs::remove("Save/config.sav");
  DebugCapture capture;
  SaveConfig();
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"SaveConfig"}));
  EXPECT_EQ(WorkFolder::Read("Save/config.sav"), file);
  // Only the file itself is left behind, no temporary.
  EXPECT_EQ(std::distance(fs::directory_iterator("Save"), fs::directory_iterator()), 1);
}

TEST_F(ConfigTest, MissingFileGivesTheDefaults) {
  // Stale values in each block: a missing file must clear them, unlike a short file, which leaves
  // the values it does not reach.
  GameSettings[2] = 9;
  CgSeenFlags[5][5] = 9;
  EventSeenFlags[7] = 9;
  DebugCapture capture;
  LoadConfig();
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"LoadConfig"}));
  for (int v : GameSettings) EXPECT_EQ(v, 0);
  EXPECT_EQ(CgSeenFlags[5][5], 0);
  EXPECT_EQ(EventSeenFlags[7], 0);
  EXPECT_EQ(FontBytes(), DefaultFont);
  EXPECT_EQ(MessageFontName.Str(), "ＭＳ ゴシック");
  EXPECT_TRUE(ConfigStrings.Empty());
}

TEST_F(ConfigTest, FileShapes) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<std::string> lines;
  };
  std::vector<uint8_t> exact = Fixture();
  exact.resize(2161);
  std::vector<uint8_t> lf = exact;
  for (char c : std::string(":ONE\n\n:TWO\r:THREE\r\n:LAST")) lf.push_back(static_cast<uint8_t>(c));
  std::vector<uint8_t> nul = exact;
  // The explicit length 9 is needed because a plain literal would stop at the 0 byte, and :Y would
  // never get into the file.
  for (char c : std::string(":X\r\n\0:Y\r\n", 9)) nul.push_back(static_cast<uint8_t>(c));
  const Case cases[] = {
      {"exactly 2161 bytes", exact, {}},
      {"LF, CR and no last end", lf, {":ONE", "", ":TWO", ":THREE", ":LAST"}},
      {"a byte 0 ends the lines", nul, {":X"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetConfigState();
    // Loading must replace the label list, not append to it, so this entry must be gone even when
    // the file has no lines at all.
    ConfigStrings.Add(":STALE");
    WorkFolder::Write("Save/config.sav", c.bytes);
    LoadConfig();
    EXPECT_EQ(GameSettings[3], 65535);
    EXPECT_EQ(EventSeenFlags[99], 4321);
    EXPECT_EQ(ConfigStrings.Items, c.lines);
  }
}

TEST_F(ConfigTest, ShortFileLeavesTheRestUnchanged) {
  for (int i = 0; i < 32; ++i) GameSettings[i] = 1000 + i;
  CgSeenFlags[0][0] = 77;
  // 100 bytes hold 25 ints, so settings 0 to 24 come from the file and 25 to 31 keep 1000 + i.
  std::vector<uint8_t> file(100);
  for (size_t i = 0; i < 25; ++i) PutInt(file, i * 4, static_cast<int32_t>(i));
  WorkFolder::Write("Save/config.sav", file);
  LoadConfig();
  for (int i = 0; i < 25; ++i) EXPECT_EQ(GameSettings[i], i);
  for (int i = 25; i < 32; ++i) EXPECT_EQ(GameSettings[i], 1000 + i);
  EXPECT_EQ(CgSeenFlags[0][0], 77);
  // The font name was never reached: an empty name is the default face.
  EXPECT_EQ(FontBytes(), DefaultFont);
}

TEST_F(ConfigTest, FontNameLengthIsClamped) {
  std::vector<uint8_t> file = Fixture();
  // A length of 200 would run past the field and into the labels. Clamped to 32, the name ends at
  // byte 2160 and the labels still start at 2161.
  file[2128] = 200;
  WorkFolder::Write("Save/config.sav", file);
  LoadConfig();
  EXPECT_EQ(MessageFontName.Len, 32);
  EXPECT_EQ(MessageFontName.Str().size(), 32u);
  EXPECT_EQ(static_cast<uint8_t>(MessageFontName.Str().back()), 0xEE);
  EXPECT_EQ(ConfigStrings.Items, (std::vector<std::string>{":A", ":B"}));
  SaveConfig();
  EXPECT_EQ(WorkFolder::Read("Save/config.sav")[2128], 32);

  // A length of 0 selects the default face even though the name bytes behind it are not empty.
  file[2128] = 0;
  WorkFolder::Write("Save/config.sav", file);
  LoadConfig();
  EXPECT_EQ(FontBytes(), DefaultFont);
}

// SaveConfig does not create the folder itself; that is left to EnsureSaveFolder. The failure is
// logged, not thrown, and no stray file is left in the work folder.
TEST_F(ConfigTest, SavingWithoutTheSaveFolderOnlyLogs) {
  GameSettings[0] = 1;
  DebugCapture capture;
  EXPECT_NO_THROW(SaveConfig());
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"SaveConfig", "EFCreateError"}));
  EXPECT_FALSE(fs::exists("Save"));
  EXPECT_TRUE(fs::is_empty(work.Path()));
}

TEST_F(ConfigTest, AWriteThatFailsHalfwayKeepsTheOldFile) {
  const std::vector<uint8_t> old = Fixture();
  WorkFolder::Write("Save/config.sav", old);
  ResetConfigState();
  for (int i = 0; i < 400; ++i) ConfigStrings.Add(":LABEL" + std::to_string(i));
  // A full disk: the file may not grow past 1000 bytes, so the write fails after it began.
  auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  // With SIGXFSZ ignored, a write past the limit returns an error instead of ending the process.
  // Only the soft limit is lowered, so it can be raised again without privileges.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  DebugCapture capture;
  EXPECT_NO_THROW(SaveConfig());
  // The limit covers the whole process, so it is lifted before anything else, such as test output,
  // needs to write.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"SaveConfig", "EFCreateError"}));
  EXPECT_EQ(WorkFolder::Read("Save/config.sav"), old);
  EXPECT_EQ(std::distance(fs::directory_iterator("Save"), fs::directory_iterator()), 1);
}

TEST_F(ConfigTest, SaveFolderIsCreatedWhenMissingAndFoundInAnyCase) {
  EXPECT_TRUE(EnsureSaveFolder());
  EXPECT_TRUE(fs::is_directory("Save"));
  SaveConfig();
  EXPECT_TRUE(fs::exists("Save/config.sav"));

  // Starts again in an empty folder. The existing SAVE must be used as it is, with no second
  // folder named Save beside it, which can only be told apart on a case-sensitive file system.
  WorkFolder other;
  fs::create_directory("SAVE");
  EXPECT_TRUE(EnsureSaveFolder());
  EXPECT_FALSE(fs::exists("Save"));
  SaveConfig();
  EXPECT_TRUE(fs::exists("SAVE/config.sav"));

  WorkFolder blocked;
  // A plain file holding the name cannot serve as the folder, so the call reports failure.
  WorkFolder::Write("Save", std::string("a file"));
  EXPECT_FALSE(EnsureSaveFolder());
}

TEST_F(ConfigTest, HeldSettingSavesThePlayersChoice) {
  ASSERT_TRUE(EnsureSaveFolder());
  GameSettings[8] = 1;
  // Holding changes the value in memory only: the game sees 0 while the file gets the player's 1.
  // Setting 8 lies at byte 8 * 4 = 32.
  HoldSetting(8, 0);
  EXPECT_EQ(GameSettings[8], 0);
  EXPECT_TRUE(SettingHeld(8));
  SaveConfig();
  int32_t saved = 0;
  std::memcpy(&saved, WorkFolder::Read("Save/config.sav").data() + 32, 4);
  EXPECT_EQ(saved, 1);
  ReleaseSetting(8);
  EXPECT_EQ(GameSettings[8], 1);
  EXPECT_FALSE(SettingHeld(8));

  // A choice the player makes while the value is held wins, in the file and after the release, also
  // when the last choice equals the held value.
  HoldSetting(8, 0);
  // The choices 1 then 0 end on the held value. The file and the release must give 0, not the 1
  // from before the hold, so a choice cannot be detected by comparing it with the held value.
  SetSetting(8, 1);
  SetSetting(8, 0);
  HoldSetting(0, 0);
  SetSetting(0, 1);
  SaveConfig();
  std::memcpy(&saved, WorkFolder::Read("Save/config.sav").data(), 4);
  EXPECT_EQ(saved, 1);
  std::memcpy(&saved, WorkFolder::Read("Save/config.sav").data() + 32, 4);
  EXPECT_EQ(saved, 0);
  ReleaseSetting(0);
  EXPECT_EQ(GameSettings[0], 1);
  ReleaseSetting(8);
  EXPECT_EQ(GameSettings[8], 0);
  // Untouched while held, the player's value comes back.
  GameSettings[2] = 1;
  HoldSetting(2, 0);
  SaveConfig();
  std::memcpy(&saved, WorkFolder::Read("Save/config.sav").data() + 8, 4);
  EXPECT_EQ(saved, 1);
  ReleaseSetting(2);
  EXPECT_EQ(GameSettings[2], 1);
}

// A settings file that is there but cannot be read must not be replaced by the defaults: it is moved
// aside, or, when that fails too, never written over in this run.
TEST_F(ConfigTest, AnUnreadableFileIsMovedAsideBeforeTheDefaultsAreSaved) {
  const std::vector<uint8_t> good = Fixture();
  struct Case {
    const char* what;
    std::function<void()> make;  // leaves an unreadable Save/config.sav
    bool movable;
  };
  std::vector<Case> cases = {
      {"a folder in its place", [] { fs::create_directories("Save/config.sav/inside"); }, true},
      {"a folder, an older .bad file kept",
       [&] {
         // A folder cannot be renamed onto an existing plain file, so moving it aside fails here
         // and the older .bad file stays.
         fs::create_directories("Save/config.sav/inside");
         WorkFolder::Write("Save/config.sav.bad", good);
       },
       false},
  };
  // Root ignores permission bits, so these cases would be readable and prove nothing.
  if (::geteuid() != 0) {
    cases.push_back({"no read permission",
                     [&] {
                       WorkFolder::Write("Save/config.sav", good);
                       fs::permissions("Save/config.sav", fs::perms::none);
                     },
                     true});
    cases.push_back({"no read permission, an older .bad replaced",
                     [&] {
                       WorkFolder::Write("Save/config.sav.bad", std::string("older"));
                       WorkFolder::Write("Save/config.sav", good);
                       fs::permissions("Save/config.sav", fs::perms::none);
                     },
                     true});
    cases.push_back({"no read permission in a folder that cannot be written",
                     [&] {
                       WorkFolder::Write("Save/config.sav", good);
                       fs::permissions("Save/config.sav", fs::perms::none);
                       // Renaming needs write permission on the containing folder, so the file can
                       // be neither read nor moved.
                       fs::permissions("Save", fs::perms::owner_read | fs::perms::owner_exec);
                     },
                     false});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkFolder folder;
    // A refusal to save must not carry over from one case to the next, which may expect a normal
    // save.
    ResetConfigState();
    c.make();
    // Recorded before LoadConfig, which may move the entry away.
    const bool folderCase = fs::is_directory("Save/config.sav");
    const std::vector<uint8_t> badBefore = WorkFolder::Read("Save/config.sav.bad");
    GameSettings[1] = 5;
    DebugCapture capture;
    LoadConfig();
    EXPECT_TRUE(capture.Contains("cannot be read")) << capture.Lines().size();
    EXPECT_EQ(GameSettings[1], 0);
    EXPECT_EQ(FontBytes(), DefaultFont);
    GameSettings[0] = 1;
    SaveConfig();
    if (c.movable) {
      // Kept whole beside the new file, which is saved as usual.
      if (folderCase) {
        EXPECT_TRUE(fs::is_directory("Save/config.sav.bad/inside"));
      } else {
        // The moved file keeps its mode without read permission, so it must be opened up before
        // its bytes can be compared.
        fs::permissions("Save/config.sav.bad", fs::perms::owner_read);
        EXPECT_EQ(WorkFolder::Read("Save/config.sav.bad"), good);
      }
      ASSERT_TRUE(fs::is_regular_file("Save/config.sav"));
      EXPECT_EQ(WorkFolder::Read("Save/config.sav")[0], 1);
    } else {
      // Neither moved nor written over, and saving says why.
      EXPECT_TRUE(capture.Contains("not saved"));
      // Saving must stop before it tries to create a file, so the create error may not appear.
      EXPECT_FALSE(capture.Contains("EFCreateError"));
      EXPECT_EQ(WorkFolder::Read("Save/config.sav.bad"), badBefore);
      if (folderCase) {
        EXPECT_TRUE(fs::is_directory("Save/config.sav/inside"));
      } else {
        fs::permissions("Save", fs::perms::owner_all);
        fs::permissions("Save/config.sav", fs::perms::owner_read);
        EXPECT_EQ(WorkFolder::Read("Save/config.sav"), good);
      }
    }
    // Entries cannot be removed from a folder without write permission, so it is given back before
    // the work folder goes out of scope.
    fs::permissions("Save", fs::perms::owner_all);
  }
}
