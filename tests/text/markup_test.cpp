/*
 * Drives the message markup interpreter step by step and checks the pen, font, ruby and line-break
 * state it leaves behind. That state lives in globals, so the fixture resets them in SetUp, and
 * tests that loop over a table call SetUp again before each case. DrawMarkupStep acts on the
 * command or glyph at MarkupIndex and moves the index on; RunAll repeats it until the text is used
 * up. Positions are read back as white ink from the bitmap, while the fake's records tell which
 * strings were drawn and in what order. The closing tests need no fixture and cover splitting and
 * wrapping of plain strings.
 */
#include <gtest/gtest.h>

#include <functional>

#include "fake_rasterizer.h"
#include "frame/debug_log.h"
#include "frame/markup.h"

namespace {

constexpr TColor kWhite = 0xFFFFFF;

// The message window: 400 wide, so a line ends once the pen passes 400 - 3 * 20 - 40 = 300.
// The fake draws each glyph as one row of ink along the top of its cell: a glyph at (x, y) is a
// white row at y (outlined in black), 20 wide for a double-byte character, 10 for a single byte.
class Markup : public ::testing::Test {
 protected:
  // Also called by hand between table cases. It leaves Bold, Italic, Underline and the fake's
  // records alone, so a test that depends on those sets or clears them itself.
  void SetUp() override {
    bmp.SetSize(400, 120);
    bmp.Fill(0x505050);
    bmp.Font.Height = 20;
    bmp.Font.Color = kWhite;
    MarkupIndex = 0;
    MarkupX = 38;
    MarkupY = 18;
    MarkupLineHeight = 24;
    MarkupRubyText.clear();
    MarkupRubyX = 0;
    MarkupRubyPending = false;
    MarkupFlag = false;
    BacklogShown = false;
    MarkupScriptVar = nullptr;
  }
  void TearDown() override { MarkupScriptVar = nullptr; }

  // Goes on from the current MarkupIndex. The cap of 1000 steps turns a step that never advances
  // into a failure instead of a hang. A failed ASSERT leaves only this helper, so the calling test
  // carries on.
  void RunAll(const std::string& text) {
    for (int i = 0; i < 1000 && static_cast<size_t>(MarkupIndex) < text.size(); ++i) DrawMarkupStep(bmp, text);
    ASSERT_GE(static_cast<size_t>(MarkupIndex), text.size()) << "the message never finished";
  }
  bool White(int x, int y) const {
    const uint8_t* p = bmp.ScanLine(y) + x * 4;
    return p[0] == 255 && p[1] == 255 && p[2] == 255;
  }
  // The white run in row y: first and last column, or (-1, -1).
  std::pair<int, int> WhiteRun(int y, int fromX = 0, int toX = 400) const {
    // Only the outermost white columns count, so a gap inside the run goes unnoticed; toX itself
    // is excluded.
    int a = -1, b = -1;
    for (int x = fromX; x < toX; ++x) {
      if (White(x, y)) {
        if (a < 0) a = x;
        b = x;
      }
    }
    return {a, b};
  }

  // Its constructor installs it as the rasteriser, so it has to exist before a test body draws.
  FakeRasterizer fake;
  TABitmap bmp;
};

}  // namespace

TEST_F(Markup, CommandTable) {
  struct Case {
    const char* text;
    int index;  // MarkupIndex after one step
    std::function<void(const TABitmap&)> check;
  };
  // "&N" moves down by the line height plus 8: 18 + 24 + 8 = 50. In "&{かな}x" the index passes the
  // command (2), four CP932 bytes and the close, which makes 7.
  const Case cases[] = {
      {"&+", 2, [](const TABitmap& b) { EXPECT_EQ(b.Font.Height, 22); }},
      {"&-", 2, [](const TABitmap& b) { EXPECT_EQ(b.Font.Height, 14); }},
      {"&B", 2, [](const TABitmap& b) { EXPECT_TRUE(b.Font.Bold && !b.Font.Underline && !b.Font.Italic); }},
      {"&U", 2, [](const TABitmap& b) { EXPECT_TRUE(!b.Font.Bold && b.Font.Underline && !b.Font.Italic); }},
      {"&F", 2, [](const TABitmap& b) { EXPECT_TRUE(!b.Font.Bold && !b.Font.Underline && !b.Font.Italic); }},
      {"&#0000FFx", 8, [](const TABitmap& b) { EXPECT_EQ(b.Font.Color, 0x0000FFu) << "the digits 0000FF give red"; }},
      {"&$05x", 4, [](const TABitmap&) { EXPECT_EQ(MarkupX, 60); }},
      {"&N", 2, [](const TABitmap&) { EXPECT_EQ(MarkupX, 38); EXPECT_EQ(MarkupY, 50); EXPECT_EQ(MarkupLineHeight, 24); }},
      {"&(", 2, [](const TABitmap&) { EXPECT_TRUE(MarkupFlag); }},
      {"&)", 2, [](const TABitmap&) { EXPECT_FALSE(MarkupFlag); }},
      {"&{かな}x", 7, [](const TABitmap&) { EXPECT_EQ(MarkupRubyText, "かな"); EXPECT_EQ(MarkupRubyX, 38); }},
      {"&]x", 2, [](const TABitmap&) { EXPECT_TRUE(MarkupRubyPending); }},
      {"&Xy", 1, [](const TABitmap&) { EXPECT_EQ(MarkupX, 38) << "the X is left for the next call"; }},
      {"&", 1, [](const TABitmap&) { EXPECT_EQ(MarkupX, 38); }},
      {"\x82", 1, [](const TABitmap&) { EXPECT_EQ(MarkupX, 38) << "a lone lead byte is no character"; }},
  };
  for (const Case& c : cases) {
    SetUp();
    // All three styles start switched on, so the "&B" and "&U" rows show that the other two are
    // cleared, and "&F" that none is left.
    bmp.Font.Bold = true;
    bmp.Font.Italic = true;
    bmp.Font.Underline = true;
    // SetUp clears the flag, so without this the "&)" row would pass even if the command did
    // nothing.
    if (std::string(c.text) == "&)") MarkupFlag = true;
    fake.drawnTexts.clear();
    DrawMarkupStep(bmp, c.text);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MarkupIndex, c.index);
    c.check(bmp);
    EXPECT_TRUE(fake.drawnTexts.empty()) << "commands draw nothing";
  }
}

TEST_F(Markup, UnknownCommandByteIsDrawnByTheNextCall) {
  DrawMarkupStep(bmp, "&X");
  // The first call only steps over the "&"; this one draws the X, 10 wide, and 38 + 10 = 48.
  DrawMarkupStep(bmp, "&X");
  EXPECT_EQ(fake.drawnTexts, std::vector<std::string>{"X"});
  EXPECT_EQ(MarkupX, 48);
}

TEST_F(Markup, GlyphsAdvanceThePenAndSmallerOnesAreCentred) {
  RunAll("あA&-い");
  // "&-" takes the height from 20 to 14, so the last glyph is 14 wide and the pen ends at 82.
  EXPECT_EQ(MarkupX, 38 + 20 + 10 + 14);
  EXPECT_EQ(WhiteRun(20, 38, 68), std::pair(38, 67)) << "(24 - 20) / 2 = 2 below the line top";
  EXPECT_EQ(WhiteRun(23, 68, 90), std::pair(68, 81)) << "height 14: (24 - 14) / 2 = 5 down";
}

TEST_F(Markup, LineBreakCommandKeptAsWritten) {
  MarkupX = 100;
  DrawMarkupStep(bmp, "&N");
  EXPECT_EQ(MarkupX, 100) << "nothing happens at exactly 100";
  EXPECT_EQ(MarkupY, 18);
  // The very first line after start-up: the line height is only what the glyphs raised it to.
  SetUp();
  // Starting from 0, "あ" raises the line height to its own 20, so the break goes down 20 + 8. The
  // new line then has the usual 24.
  MarkupLineHeight = 0;
  RunAll("あ&N");
  EXPECT_EQ(MarkupY, 18 + 20 + 8);
  EXPECT_EQ(MarkupLineHeight, 24);
}

TEST_F(Markup, VariableIsDrawnAsOneGlyph) {
  // Static, so the lambda can write it without a capture. The digits 05 arrive as index 1105, that
  // is 1100 + 5.
  static int asked;
  asked = -1;
  MarkupScriptVar = [](int index) {
    asked = index;
    return -3;
  };
  RunAll("&V05");
  EXPECT_EQ(asked, 1105);
  EXPECT_EQ(fake.drawnTexts, std::vector<std::string>{"-3"});
  EXPECT_EQ(MarkupX, 58);
}

TEST_F(Markup, MalformedNumberIsLoggedOnceAndSkipped) {
  struct Case {
    const char* text;
    std::vector<std::string> drawn;
  } cases[] = {
      {"&#ZZZZZZあ", {"あ"}},
      {"&V0xい", {"い"}},
      {"&$abう", {"う"}},
      {"&V", {}},
      {"&#1", {}},  // "$1" is a number: no error
  };
  for (const Case& c : cases) {
    SetUp();
    fake.drawnTexts.clear();
    // A fresh capture for each case, so the line count belongs to this text alone.
    DebugCapture log;
    RunAll(c.text);
    EXPECT_EQ(fake.drawnTexts, c.drawn) << c.text;
    EXPECT_EQ(log.Lines().size(), std::string(c.text) == "&#1" ? 0u : 1u) << c.text;
    EXPECT_EQ(bmp.Font.Color, std::string(c.text) == "&#1" ? 1u : kWhite) << c.text;
  }
}

// With the pen at 290 a 20 wide glyph ends at 310, past 300, so the line breaks within the same
// step. Before that, certain characters that follow are pulled up onto the old line: two "！" but
// not a third, and only the "、" of "、。". A following "&N" is swallowed too, giving index 6 for
// "あ！&Nい", but not after "！！", where the index stays at 4.
TEST_F(Markup, LineEndTable) {
  struct Case {
    const char* text;
    int startX;
    int index;  // after the first step
    std::vector<std::string> drawn;
  } cases[] = {
      {"あ！！い", 290, 6, {"あ", "！", "！"}},
      {"あ！！！", 290, 6, {"あ", "！", "！"}},
      {"あ――い", 290, 6, {"あ", "―", "―"}},
      {"あ！い", 290, 4, {"あ", "！"}},
      {"あ！", 290, 4, {"あ", "！"}},
      {"あ！&Nい", 290, 6, {"あ", "！"}},
      {"あ。い", 290, 4, {"あ", "。"}},
      {"あ、。", 290, 4, {"あ", "、"}},
      {"あっ", 290, 4, {"あ", "っ"}},
      {"あ&Nい", 290, 4, {"あ"}},
      {"ああ", 290, 2, {"あ"}},
      {"あ\x81", 290, 2, {"あ"}},
      {"！！&Nい", 290, 4, {"！", "！"}},
      {"ああ", 280, 2, {"あ"}},  // 300 is not past the limit
  };
  for (const Case& c : cases) {
    SetUp();
    MarkupX = c.startX;
    fake.drawnTexts.clear();
    DrawMarkupStep(bmp, c.text);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MarkupIndex, c.index);
    EXPECT_EQ(fake.drawnTexts, c.drawn);
    // Only the first glyph decides; the width of pulled-up ones does not count. A break puts the
    // pen at 38 and 18 + 24 + 8 = 50.
    const bool broke = c.startX + 20 > 300;
    EXPECT_EQ(MarkupX, broke ? 38 : 300);
    EXPECT_EQ(MarkupY, broke ? 50 : 18);
  }
  // The pulled-up glyphs go past the limit on the same line.
  SetUp();
  MarkupX = 290;
  DrawMarkupStep(bmp, "あ！！い");
  EXPECT_EQ(WhiteRun(20), std::pair(290, 349));
}

TEST_F(Markup, BreakAfterADoubledRunCharacterIsNotAbsorbed) {
  MarkupX = 290;
  // The first step draws both "！" and breaks, leaving "&N" for the next step, which moves down
  // another 24 + 8.
  RunAll("！！&Nい");
  EXPECT_EQ(MarkupY, 18 + 32 + 32) << "the automatic break and then the explicit one";
  SetUp();
  MarkupX = 290;
  RunAll("あ&Nい");
  EXPECT_EQ(MarkupY, 18 + 32) << "after another glyph the explicit break is absorbed";
}

TEST_F(Markup, RubyIsCentredOverItsSpanAboveTheLine) {
  RunAll("&{かな}漢字&]。");
  // Ruby at 8 pt (24 div 3): height -11, so its top is MarkupY - 20 + 11 + 4 = MarkupY - 5, and
  // "かな" (22 wide) is centred over 38..78.
  EXPECT_EQ(fake.drawn.back().height, -11);
  // "&]" only marks the ruby as pending; it is drawn by a later step, so it comes after "。" in the
  // record.
  EXPECT_EQ(fake.drawnTexts.back(), "かな");
  EXPECT_EQ(WhiteRun(13), std::pair(47, 68));
  EXPECT_EQ(WhiteRun(20), std::pair(38, 97)) << "漢字。 on the line";
  EXPECT_EQ(bmp.Font.Height, 20) << "the height returns";
  EXPECT_FALSE(MarkupRubyPending);
}

TEST_F(Markup, RubyOfASpanBrokenOntoANewLineGoesAboveTheLineBefore) {
  MarkupX = 290;
  RunAll("&{かな}漢字&]。");
  // The span starts at 290 on the first line; the pen is at 58 on the second (top 50).
  EXPECT_EQ(WhiteRun(13), std::pair(279, 300));
}

TEST_F(Markup, RubyPendingAtTheEndIsDrawnThenAndNotCarriedOver) {
  RunAll("&{かな}漢字&]");
  EXPECT_EQ(WhiteRun(13), std::pair(47, 68));
  EXPECT_FALSE(MarkupRubyPending);

  SetUp();
  const std::string first = "&{かな}漢&]字";
  // Three steps take the ruby text, "漢" and "&]", and stop with the ruby pending and "字" unread.
  for (int i = 0; i < 3; ++i) DrawMarkupStep(bmp, first);
  ASSERT_TRUE(MarkupRubyPending);
  // Going back to index 0 starts another message, which must drop the pending ruby without drawing
  // it.
  MarkupIndex = 0;
  MarkupX = 38;
  RunAll("字");
  EXPECT_FALSE(MarkupRubyPending);
  EXPECT_EQ(fake.drawnTexts.back(), "字");
  for (int y = 0; y < 19; ++y) EXPECT_EQ(WhiteRun(y), std::pair(-1, -1)) << y;
}

TEST_F(Markup, ReadRubyTextPairsBytesAndStopsAtAnEvenClose) {
  // Positions count from 1, so 2 is the byte after "{". The first "}" is 1 byte on and is kept as
  // text; the second is 4 bytes on and closes, so the result is 7.
  EXPECT_EQ(ReadRubyText("{a}bc}x", 2), 7);
  EXPECT_EQ(MarkupRubyText, "a}bc") << "a \"}\" at an odd distance is ruby text";
  EXPECT_EQ(ReadRubyText("{かな", 2), 6) << "no close: the position after the end";
  EXPECT_EQ(MarkupRubyText, "かな");
  std::string longRuby = "{";
  for (int i = 0; i < 40; ++i) longRuby += "あ";
  longRuby += "}";
  // The text is 1 + 80 + 1 = 82 bytes. The stored ruby is cut at 64 bytes, yet the returned
  // position still lies after the close.
  EXPECT_EQ(ReadRubyText(longRuby, 2), 83);
  EXPECT_EQ(MarkupRubyText.size(), 64u);
}

TEST_F(Markup, BacklogDrawsDarkRedAndTheColourStays) {
  BacklogShown = true;
  DrawMarkupStep(bmp, "&(あ");
  EXPECT_FALSE(MarkupFlag) << "\"&(\" is ignored in the backlog";
  DrawMarkupStep(bmp, "&(あ");
  // Column 40 lies inside the glyph at 38..57, and row 20 is its ink row. The bytes are in B, G, R
  // order, so 192 is red.
  const uint8_t* p = bmp.ScanLine(20) + 40 * 4;
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[1], 0);
  EXPECT_EQ(p[2], 192);
  const uint8_t* outline = bmp.ScanLine(19) + 40 * 4;
  EXPECT_EQ(outline[0] | outline[1] | outline[2], 0) << "black outline";
  BacklogShown = false;
  EXPECT_EQ(bmp.Font.Color, 0x0000C0u) << "the red stays on the canvas font";
}

TEST(TextSplit, BeforeAndAfterTheFirstSeparator) {
  EXPECT_EQ(TextBefore(":", "3:ab:c"), "3");
  EXPECT_EQ(TextAfter(":", "3:ab:c"), "ab:c");
  // Without a separator the two differ: the part before is empty and the part after is the whole
  // text.
  EXPECT_EQ(TextBefore(":", "abc"), "");
  EXPECT_EQ(TextAfter(":", "abc"), "abc");
  EXPECT_EQ(TextAfter("::", "a::b"), ":b") << "after the separator's first byte";
  // "ソ" is 83 5C: its trail byte is no separator.
  EXPECT_EQ(TextBefore("\\", "ソ\\x"), "ソ");
}

// Widths are in bytes and the list is rewritten in place. Width 9 takes four kanji (8 bytes)
// because a fifth would be split. In the punctuation rows "、。" may both hang past the limit, but
// of "、、" only the first does. Empty lines disappear, and a line of exactly the width stays whole.
TEST(WrapLines, Table) {
  const std::string kanji13 = "漢字漢字漢字漢字漢字漢字漢";  // 26 bytes
  struct Case {
    std::vector<std::string> in;
    int width;
    std::vector<std::string> out;
  } cases[] = {
      {{kanji13}, 10, {"漢字漢字漢", "字漢字漢字", "漢字漢"}},
      {{kanji13}, 9, {"漢字漢字", "漢字漢字", "漢字漢字", "漢"}},
      {{"漢字漢字漢、。abc"}, 10, {"漢字漢字漢、。", "abc"}},
      {{"漢字漢字漢。abc"}, 10, {"漢字漢字漢。", "abc"}},
      {{"漢字漢字漢、、abc"}, 10, {"漢字漢字漢、", "、abc"}},
      {{"", "short", "", "0123456789"}, 10, {"short", "0123456789"}},
      {{"0123456789ab"}, 10, {"0123456789", "ab"}},
      // "日" is 93 FA: its trail byte is in the lead range, and is no lead byte at the limit.
      {{"a日b"}, 3, {"a日", "b"}},
      {{"aあ"}, 2, {"a", "あ"}},
      {{"abc"}, 0, {"ab", "c"}},  // narrower than 2 counts as 2
  };
  for (const Case& c : cases) {
    TStringList list;
    list.Items = c.in;
    WrapLines(list, c.width);
    EXPECT_EQ(list.Items, c.out) << c.in[0] << " / " << c.width;
  }
}
