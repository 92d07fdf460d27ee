/*
 * Checks that the markup "&V05" draws the value of ScriptVars[1105]: it steps through the text and
 * compares MarkupX's advance with the width of "-3".
 */
#include <gtest/gtest.h>

#include "frame/markup.h"
#include "frame/text.h"
#include "story/story_globals.h"

TEST(MarkupVariables, MessageShowsTheScriptVariable) {
  ScriptVars[1105] = -3;
  TABitmap window(400, 80);
  window.Font.Height = 20;
  MarkupIndex = 0;
  MarkupX = 38;
  MarkupY = 18;
  const std::string text = "&V05";
  while (MarkupIndex < static_cast<int>(text.size())) DrawMarkupStep(window, text);
  EXPECT_EQ(MarkupX, 38 + TextWidth(window.Font, "-3"));
  EXPECT_GT(TextWidth(window.Font, "-3"), 0);
  ScriptVars[1105] = 0;
}
