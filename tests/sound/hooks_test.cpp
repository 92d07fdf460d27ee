/*
 * Drives the hook table through which the main form reaches the sound code. InstallSoundHooks
 * fills MainFormHooks, and the tests call its entries directly in start-up order: load the
 * decoder, ask for a device, create the players, free them. The last test replaces the decoder
 * entry and runs the whole program start instead. The hook table, the forced device answer and the
 * current music player are global, so the fixture sets up the hooks for each test and resets them
 * with the device answer afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "frame/main_form.h"
#include "frame/program_start.h"
#include "frame/sound_ports.h"
#include "frame/storage.h"
#include "platform/audio.h"
#include "platform/backend_headless.h"
#include "sound/ddsd.h"
#include "sound/ogg_player.h"
#include "sound/sound_hooks.h"
#include "sound/vorbis_file_dll.h"
#include "tests/frame/work_folder.h"

namespace {

struct HooksTest : ::testing::Test {
  void SetUp() override {
    platform::InstallHeadless().OpenWindow("test", 800, 600);
    // Emptied first, so the table holds nothing but what InstallSoundHooks puts there.
    MainFormHooks = {};
    InstallSoundHooks();
  }
  void TearDown() override {
    MainFormHooks = {};
    platform::ForceAudioDevice(std::nullopt);
  }
};

}  // namespace

TEST_F(HooksTest, WithADeviceThePlayerIsMadeAndFreed) {
  platform::ForceAudioDevice(true);
  TMainForm form;
  MainFormHooks.LoadDecoderLibrary();
  EXPECT_NE(VorbisDecoder, nullptr);
  ASSERT_TRUE(MainFormHooks.WaveDeviceExists());
  MainFormHooks.CreateSoundPlayer(form);
  ASSERT_NE(form.Player, nullptr);
  ASSERT_NE(form.SEStream, nullptr);
  // MusicPlayer() returns the interface, whose address may differ from the object's, so the
  // pointer is converted before comparing.
  EXPECT_EQ(&MusicPlayer(), static_cast<IMusicPlayer*>(form.Player));
  EXPECT_EQ(form.Player->Storage, &SoundArchive);
  EXPECT_EQ(form.Player->Folder, "sound\\");
  EXPECT_EQ(form.SEStream->Folder, "sound\\");
  // The player's ring is what the device plays, and it plays.
  ASSERT_NE(form.Player->Wave->Stream(), nullptr);
  EXPECT_EQ(platform::AttachedAudioStream(), form.Player->Wave->Stream());
  EXPECT_TRUE(form.Player->Wave->Stream()->Playing());
  MainFormHooks.FreeSoundPlayer(form);
  EXPECT_EQ(form.Player, nullptr);
  EXPECT_EQ(form.SEStream, nullptr);
  EXPECT_EQ(platform::AttachedAudioStream(), nullptr);
  EXPECT_FALSE(platform::AudioOpened());
  // After freeing, MusicPlayer() falls back to a null player, so callers still get a valid object.
  EXPECT_NE(dynamic_cast<TNullMusicPlayer*>(&MusicPlayer()), nullptr);
}

TEST_F(HooksTest, WithoutADeviceNoPlayer) {
  platform::ForceAudioDevice(false);
  TMainForm form;
  EXPECT_FALSE(MainFormHooks.WaveDeviceExists());
  // Freeing must accept a form that never got a player.
  MainFormHooks.FreeSoundPlayer(form);
  EXPECT_EQ(form.Player, nullptr);
}

// The start-up message of a missing decoder library reaches the user: readable on a UTF-8 console,
// and in a message box titled with the window caption (the window itself never shows).
TEST_F(HooksTest, AMissingDecoderLibraryIsShownReadablyOnScreenAndOnStandardError) {
  WorkFolder folder;
  platform::ForceAudioDevice(false);
  // A path inside the work folder is missing even on machines where the real library is installed.
  const std::string missing = (folder.Path() / "lib" / "libvorbisfile.so.3").string();
  MainFormHooks.LoadDecoderLibrary = [missing] { TVorbisFileDLL binding(missing, true); };
  // The reference cast throws if the current backend is not the headless one.
  auto& backend = dynamic_cast<platform::HeadlessBackend&>(platform::CurrentBackend());
  ::testing::internal::CaptureStderr();
  const int status = RunMainWindow({});
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  const std::string message = reinterpret_cast<const char*>(u8"wuvorbis.dllが存在しません。");
  EXPECT_NE(err.find("vortan: " + message + "\n(" + missing + ")"), std::string::npos) << err;
  EXPECT_EQ(err.find('\r'), std::string::npos);
  // Must stop here on a wrong count, because the next lines index the first box.
  ASSERT_EQ(backend.errorBoxes.size(), 1u);
  EXPECT_EQ(backend.errorBoxes[0].title, reinterpret_cast<const char*>(u8"ヴォルタン"));
  EXPECT_EQ(backend.errorBoxes[0].text, message + "\n(" + missing + ")");
  // Nothing was saved for a start that never read the settings.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "Save" / "config.sav"));
}
