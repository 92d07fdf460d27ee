// DRAWLICENSE: allied camps hand arms types to one another. State 0 draws over the computer camps
// (slg/license.h); when the player's camp was drawn, state 1 lists what its allies sell and opens
// the weapons offer over the story, which waits (State -1) until the offer gives 1 back; the story
// mode then sets the command to 999, and 999 finishes it in the next frame.
#include "dialogs/dialog_protocol.h"
#include "dialogs/license_dlg_mode.h"
#include "frame/debug_log.h"
#include "frame/main_form.h"
#include "frame/random.h"
#include "slg/license.h"
#include "slg/world.h"
#include "story/adv.h"
#include "story/adv_commands.h"
#include "story/story_globals.h"

namespace {

constexpr int32_t StateOffer = 1, StateFinish = 999;

void CmdDRAWLICENSE(TAdvMode& adv, TXcriptOperation& op) {
  TSLGWorld* world = adv.World;
  if (!world) {
    DebugLog("DRAWLICENSE: no strategy game owns this story");
    op.Finish();
    return;
  }
  TCamp* player = world->CampAt(DialogPlayerCampNumber());
  switch (op.State) {
    case 0:
      op.State = license::DrawOffers(*world, player, [](int n) { return Random(n); }) ? StateOffer : StateFinish;
      break;
    case StateOffer: {
      license::BuildOfferList(*world, player, ScriptVars[1001], OfferList);
      if (OfferList.Empty() || !player) {
        op.State = StateFinish;
        break;
      }
      license::SetWait(player->Number, 0);
      auto* dialog = new TLicenseDlgMode(&adv);
      dialog->World = world;
      dialog->Player = player;
      adv.ShowOver(dialog);
      adv.State = -1;
      break;
    }
    default:
      op.Finish();
      break;
  }
}

}  // namespace

void RegisterLicenseCommand(TAdvMode& adv) {
  TAdvMode* a = &adv;
  adv.RegisterCommand("DRAWLICENSE", [a](TXcriptOperation& op, const TXcriptLine&) { CmdDRAWLICENSE(*a, op); });
}
