// The self-play harness on the demo world: a hundred turns with every invariant, the same seed
// giving the same game, and the checker catching broken worlds.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/slg/world_fixture.h"
#include "tests/soak/self_play_harness.h"

namespace {

soak::TSoakOptions Options(int turns) {
  soak::TSoakOptions o;
  o.Turns = turns;
  o.DemoGame = std::filesystem::path(VORTAN_BUILD_DIR) / "game";
  return o;
}

std::string Report(const soak::TSoakResult& r) {
  std::ostringstream s;
  for (const auto& f : r.Log.Failures) s << f.Text << "\n";
  return s.str();
}

TEST(SelfPlay, AHundredTurnsKeepEveryInvariantAndReplayTheSameWithTheSameSeed) {
  const soak::TSoakResult first = soak::RunSoak(Options(100));
  ASSERT_TRUE(first.Ok()) << first.Summary(Options(0).Seed) << "\n" << Report(first);
  EXPECT_EQ(first.Turns, 100);
  EXPECT_GT(first.Battles, 0);
  EXPECT_GT(first.UnitsMade, 0);
  EXPECT_GE(first.SaveChecks, 9);
  // A second run of the same seed plays the same game, turn by turn.
  const soak::TSoakResult again = soak::RunSoak(Options(100));
  ASSERT_TRUE(again.Ok()) << Report(again);
  EXPECT_EQ(again.TurnDigests, first.TurnDigests);
}

TEST(SelfPlay, AnotherSeedPlaysAnotherGame) {
  soak::TSoakOptions a = Options(3), b = Options(3);
  b.Seed = a.Seed + 1;
  const soak::TSoakResult ra = soak::RunSoak(a), rb = soak::RunSoak(b);
  ASSERT_TRUE(ra.Ok() && rb.Ok()) << Report(ra) << Report(rb);
  EXPECT_NE(ra.TurnDigests, rb.TurnDigests);
}

// A main script that changes the world at a cue breaks what the demo script keeps: the checker sees
// it between two steps, with the turn and phase; a name the world does not know leaves an "Err:" line.
TEST(SelfPlay, AScriptThatChangesTheWorldFailsTheRun) {
  struct Case {
    const char* line;
    int invariant;
  };
  for (const Case& c : {Case{"CHANGEAREA 黒海 ドイツ", 7}, Case{"SETCAMPPARA ドイツ MONEY -99999999", 9},
                        Case{"CHANGEAREA 無い海 ドイツ", 13}}) {
    SCOPED_TRACE(c.line);
    soak::TSoakOptions o = Options(2);
    o.SaveEvery = 0;
    o.MainScript = {"IF (#1001=1)", "THEN", c.line, "ENDIF", "RETURN2TITLE"};
    const soak::TSoakResult r = soak::RunSoak(o);
    EXPECT_FALSE(r.Ok());
    EXPECT_TRUE(r.Log.FailedOn(c.invariant)) << Report(r);
    ASSERT_FALSE(r.Log.Failures.empty());
    EXPECT_NE(r.Log.Failures[0].Text.find("turn "), std::string::npos);
  }
}

// A hold set by the script keeps the phase button disabled: nothing moves any more, and the run
// ends as a stall with the dump of where it stood.
TEST(SelfPlay, AHoldIsReportedAsAStall) {
  soak::TSoakOptions o = Options(3);
  o.SaveEvery = 0;
  o.StallFrames = 300;
  o.TurnFrameBudget = 3000;
  o.MainScript = {"IF (#1001=1)", "THEN", "SET #1007 = 1", "ENDIF", "RETURN2TITLE"};
  const soak::TSoakResult r = soak::RunSoak(o);
  EXPECT_TRUE(r.Stalled) << r.Summary(o.Seed) << "\n" << Report(r);
  EXPECT_TRUE(r.Log.FailedOn(20));
  EXPECT_NE(Report(r).find("UiState"), std::string::npos) << Report(r);
}

// A script that hands camp 0 an area on the front with units of its own (at the new game's cue, before
// the first checked step) makes the idle player fight: the harness plays the unit-selection dialog,
// which waits for a person otherwise, and the game goes on.
TEST(SelfPlay, ThePlayersBattlesArePlayedThroughTheUnitSelection) {
  soak::TSoakOptions o = Options(6);
  o.SaveEvery = 0;
  o.MainScript = {"IF (#1250=0)", "THEN", "SET #1250 = 1", "CHANGEAREA ポズナニ 観戦", "CREATEBUTAI ポズナニ ポーランド歩兵 観戦",
                  "CREATEBUTAI ポズナニ ポーランド歩兵 観戦", "ENDIF", "RETURN2TITLE"};
  const soak::TSoakResult r = soak::RunSoak(o);
  EXPECT_TRUE(r.Ok()) << r.Summary(o.Seed) << "\n" << Report(r);
  EXPECT_EQ(r.Turns, 6) << r.Summary(o.Seed);
  EXPECT_GT(r.SelectionDialogs, 0) << r.Summary(o.Seed);
}

}  // namespace
