/*
 * Holds the story mode's command words and fills the gaps in their registration.
 * RegisterUnbuiltCommands goes through the list and gives a logging handler to the words the
 * script does not know yet.
 */
#include "story/host_commands.h"

#include "frame/debug_log.h"
#include "story/adv.h"

// Built during program start, so the initialisers of globals in other source files must not read
// it.
const std::vector<std::string> HostCommandWords = {
    // messages
    "DISPLAYMSG", "DISPLAYMSGG", "ERASEMSG", "SETMESFRMXY", "LOADSERIF",
    // pictures and screen effects
    "DRAWBG", "DRAWTEXT", "DRAWTRANSBG", "DRAWFADEBG", "TRANS2OFF", "DRAWFADESS", "ERASESPR", "ERASESPRSTDALL",
    "FADEERASESTDALL", "SCREENSHAKE", "SCREENFLASH", "FADE", "MOVESPR", "SETSPRITEXY", "DRAWFADESTD",
    "CROSSFADEBG", "HIDEFRAME", "SHOWFRAME",
    // sound, flow and system
    "CHANGETICKSOUND", "PLAYSE", "PLAYVOICE", "PLAYBGM", "GALLERYEND", "STOP", "WAIT", "RETURN2TITLE", "EXITADV",
    "SAVESCREENSHOT", "SYSTEMMESSAGE", "ENDING", "GETCAMPPARA", "SETCAMPPARA", "GETAREAPARA", "SETAREAPARA",
    "GETSYSFLAG", "SETSYSFLAG",
    // world commands
    "SETALLIANCE", "SETUNION", "CREATEBUTAI", "CHANGEAREA", "SETANTIWAR", "SETINSTHP", "RESETCAPITAL", "BUILDINST",
    "ADDPRODUCT", "DELPRODUCT", "CHECKINSTISEXISTS", "CHECKAREAISALLIED", "GETPOWER", "COMMANDBUTAI", "COUNTBUTAI",
    "COUNTAREA", "CREATEBUTAICAT", "CHECKINVADED", "RESETCAPITALSUITE", "ENFORCEDBUTAI", "CHECKIFF",
    // weapons offer
    "DRAWLICENSE"};

void RegisterUnbuiltCommands(TAdvMode& adv) {
  for (const std::string& word : HostCommandWords) {
    // A word with a handler keeps it, which is why the modules have to register first.
    if (adv.Script->FindCommand(word)) continue;
    // word is copied into the handler, which runs long after this loop.
    adv.RegisterCommand(word, [word](TXcriptOperation& op, const TXcriptLine&) {
      DebugLog(word + ": not built");
      op.Finish();
    });
  }
}
