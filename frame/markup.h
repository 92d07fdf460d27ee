#pragma once
// Japanese line breaking: WrapLines for list displays, and the message window's renderer, which
// types a message one character (or one markup command) per DrawMarkupStep call with its pen kept
// in the globals below.
#include <cstdint>
#include <string>
#include <string_view>

#include "frame/abitmap.h"
#include "frame/string_list.h"

// ---- the renderer's state (shared with the story mode, which sets the pen before each message) ----
extern int MarkupIndex;       // bytes of the current message consumed (0 = a new message)
extern int MarkupX;           // pen x; 38 at the start of every line
extern int MarkupY;           // top of the current line
extern int MarkupLineHeight;  // largest font height on the current line; 24 after a line break
extern std::string MarkupRubyText;  // at most 64 bytes
extern int MarkupRubyX;
extern bool MarkupRubyPending;
extern bool MarkupFlag;    // set by "&(", cleared by "&)"; keeps the window's text for the next message
extern bool BacklogShown;  // the window shows a backlog entry: glyphs are drawn in RGB(192,0,0)

// Reads ScriptVars element index (0..1299) for the "&V" command. The story layer binds it (a plain
// pointer, so that binding it from a static initialiser is safe); unbound, every element reads 0.
using TMarkupVarReader = int32_t (*)(int index);
extern TMarkupVarReader MarkupScriptVar;

// Characters that are never split from the one before (a doubled run stays together).
extern const std::string_view KinsokuRunTable[5];
// Characters that may not begin a line.
extern const std::string_view KinsokuHeadTable[34];

// The bytes before the first occurrence of separator; empty when it does not occur.
std::string TextBefore(std::string_view separator, std::string_view text);
// The bytes after the first byte of the first occurrence of separator; all of text when it does not occur.
std::string TextAfter(std::string_view separator, std::string_view text);

// Replaces every line by its pieces of at most width bytes (a double-byte character is never cut;
// a "、" and then a "。" right after a cut stay on the piece before). Empty lines vanish.
void WrapLines(TStringList& list, int width);

// Draws the next character of text, or carries out the next markup command, at the pen.
void DrawMarkupStep(TABitmap& bitmap, const std::string& text);
// Draws one glyph (or the ruby) at (x, y) with the canvas font at height, outlined in black.
void DrawMarkupGlyph(TABitmap& bitmap, int x, int y, int height, std::string_view glyph);
// Reads ruby text from the 1-based byte position from; returns the position after the closing "}".
int ReadRubyText(const std::string& text, int from);
// Icons in messages draw nothing.
void DrawMarkupIcon(TABitmap& bitmap, int x, int y, int number);
