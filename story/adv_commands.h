#pragma once
// The host commands of the story mode, by module. Each module has one registration function, which
// the story mode's constructor calls before the first prepare pass (a command line survives the
// prepare pass only when its word is registered):
//
//   void RegisterPictureCommands(TAdvMode& adv) {
//     adv.RegisterCommand("DRAWBG", [&adv](TXcriptOperation& op, const TXcriptLine& line) { ... op.Finish(); });
//   }
//
// A command that ends the scene's turn uses adv.HandBack() (RETURN2TITLE) or adv.CloseStory()
// (EXITADV, ENDING, the end of a replay); a command with an abort of its own (Esc) is registered with
// adv.Script->RegisterOperation.
class TAdvMode;

// DISPLAYMSGG, DISPLAYMSG, ERASEMSG, SETMESFRMXY, LOADSERIF (story/adv_message.cpp).
void RegisterMessageCommands(TAdvMode& adv);
// Pictures and screen effects (story/adv_picture.cpp).
void RegisterPictureCommands(TAdvMode& adv);
// Sound, flow and system commands (story/adv_system.cpp).
void RegisterSystemCommands(TAdvMode& adv);
// The world commands of the strategy game and DRAWLICENSE (story/adv_world.cpp).
void RegisterWorldCommands(TAdvMode& adv);
// DRAWLICENSE, the weapons offer (story/adv_license.cpp; registered by RegisterWorldCommands).
void RegisterLicenseCommand(TAdvMode& adv);
