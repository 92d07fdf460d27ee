/*
 * Turns a tool button's result kind into a call of one dialog factory, checking first that the
 * facility or unit it works on is there.
 */
#include "dialogs/arms_tool_dialogs.h"

#include "dialogs/custom_dlg_mode.h"
#include "dialogs/develop_dlg_mode.h"
#include "dialogs/dialog_protocol.h"
#include "dialogs/product_dlg_mode.h"
#include "slg/slg_mode.h"

TMode* CreateArmsToolDialog(TSLGMode& slg, int32_t kind) {
  switch (kind) {
    case dkBuild:
      return slg.CurrentInst ? NewBuildDialog(&slg, slg.CurrentInst, slg.PlayerCamp) : nullptr;
    case dkProduct:
      return slg.CurrentInst ? NewProductDialog(&slg, slg.CurrentInst, slg.PlayerCamp) : nullptr;
    case dkDevelop:
      if (!slg.CurrentInst || !slg.PlayerCamp) return nullptr;
      return NewDevelopDialog(&slg, slg.PlayerCamp, slg.CurrentInst->AreaNumber, slg.CurrentInst->Slot);
    case dkCustom:
      // Kind must be tested before the static_cast below, since the detail panel can hold another
      // sort of TSLGObj and the cast checks nothing.
      if (!slg.DetailObject || slg.DetailObject->Kind != TSLGObj::KindButai) return nullptr;
      return NewCustomDialog(&slg, static_cast<TButai*>(slg.DetailObject), slg.PlayerCamp);
    default:
      return nullptr;
  }
}
