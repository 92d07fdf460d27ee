#include <gtest/gtest.h>

#include "frame/main_form.h"
#include "frame/sound_ports.h"
#include "frame/storage.h"
#include "platform/audio.h"
#include "platform/backend_headless.h"
#include "sound/ddsd.h"
#include "sound/ogg_player.h"
#include "sound/sound_hooks.h"
#include "sound/vorbis_file_dll.h"

namespace {

struct HooksTest : ::testing::Test {
  void SetUp() override {
    platform::InstallHeadless().OpenWindow("test", 800, 600);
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
  EXPECT_NE(dynamic_cast<TNullMusicPlayer*>(&MusicPlayer()), nullptr);
}

TEST_F(HooksTest, WithoutADeviceNoPlayer) {
  platform::ForceAudioDevice(false);
  TMainForm form;
  EXPECT_FALSE(MainFormHooks.WaveDeviceExists());
  MainFormHooks.FreeSoundPlayer(form);
  EXPECT_EQ(form.Player, nullptr);
}
