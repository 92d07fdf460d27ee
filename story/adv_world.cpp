// The world commands of the story mode, and the camp and area parameter commands: the scripts read
// and change the strategy world through the operations of slg/world_commands.h. Operands keep the
// script's case; numbers are decimal (0 when not a number), "#v" targets are converted strictly and
// range-checked. Every command finishes in the step that starts it. Without a world (the opening, a
// gallery replay) a command logs and changes nothing; the queries then answer 0.
#include <array>
#include <string>

#include "frame/debug_log.h"
#include "frame/main_form.h"
#include "frame/sysutils.h"
#include "slg/master_data.h"
#include "slg/world.h"
#include "slg/world_commands.h"
#include "story/adv.h"
#include "story/adv_commands.h"
#include "story/story_globals.h"

namespace {

// The queries without a "#v" target (the three CHECK commands that answer yes or no, and GETPOWER)
// leave their answer in this variable. 998 lies within the 0..1299 that IsScriptVarIndex accepts.
constexpr int ResultVar = 998;

using Handler = void (*)(TAdvMode&, TSLGWorld*, const TXcriptLine&);

int32_t Number(const TXcriptLine& line, int field) { return StrToIntDef(line.Field(field), 0); }

// The element of a "#v" operand: the text after its first "#", converted strictly (a conversion
// error for "#x", as for the interpreter's own operands). An operand without "#", or a number
// outside the variables, is logged and gives none.
bool VarOperand(std::string_view field, const char* operation, int& index) {
  // "#12" gives 12, and so does "ab#12", since the text before the "#" is not looked at. "#1300"
  // converts but fails the range check, so it ends in the log line below like an operand without
  // "#". index is written only on success.
  const size_t hash = field.find('#');
  if (hash != std::string_view::npos) {
    const int32_t n = StrToInt(field.substr(hash + 1));
    if (IsScriptVarIndex(n)) {
      index = n;
      return true;
    }
  }
  LogNoMatch(operation);
  return false;
}

// True means there is no world and the command word has been logged. The handlers test this before
// they use *w, so in the combined conditions and the ?: forms it has to stay in front of the world
// operation.
bool NoWorld(const TSLGWorld* world, const TXcriptLine& line) {
  if (world) return false;
  DebugLog(std::string(line.Field(0)) + ": no strategy game owns this story");
  return true;
}

void CmdSETALLIANCE(TAdvMode&, TSLGWorld* w, const TXcriptLine& line) {
  if (!NoWorld(w, line)) SetAlliance(*w, line.Field(1), Number(line, 2));
}

void CmdSETUNION(TAdvMode&, TSLGWorld* w, const TXcriptLine& line) {
  if (!NoWorld(w, line)) SetUnion(*w, line.Field(1), Number(line, 2));
}

void CmdSETANTIWAR(TAdvMode&, TSLGWorld* w, const TXcriptLine& line) {
  // An empty text means there is nothing to tell, so no blank line is queued.
  if (NoWorld(w, line)) return;
  // The strategy mode shows these lines when the story hands back.
  if (std::string news = SetAntiWar(*w, line.Field(1), Number(line, 2)); !news.empty()) PendingMessages.Add(news);
}

void CmdCREATEBUTAI(TAdvMode&, TSLGWorld* w, const TXcriptLine& line) {
  if (!NoWorld(w, line)) CreateButai(*w, line.Field(1), line.Field(2), line.Field(3));
}

void CmdCREATEBUTAICAT(TAdvMode&, TSLGWorld* w, const TXcriptLine& line) {
  if (!NoWorld(w, line)) CreateButaiCat(*w, line.Field(1), line.Field(2), line.Field(3));
}

void CmdCHANGEAREA(TAdvMode&, TSLGWorld* w, const TXcriptLine& line) {
  if (!NoWorld(w, line)) ChangeArea(*w, line.Field(1), line.Field(2));
}

void CmdSETINSTHP(TAdvMode&, TSLGWorld* w, const TXcriptLine& line) {
  if (!NoWorld(w, line)) SetInstHP(*w, line.Field(1), Number(line, 2), Number(line, 3));
}

void CmdRESETCAPITAL(TAdvMode&, TSLGWorld* w, const TXcriptLine& line) {
  if (!NoWorld(w, line)) ResetCapital(*w, line.Field(1), line.Field(2));
}

void CmdRESETCAPITALSUITE(TAdvMode&, TSLGWorld* w, const TXcriptLine& line) {
  if (!NoWorld(w, line)) ResetCapitalSuite(*w, line.Field(1), line.Field(2));
}

void CmdBUILDINST(TAdvMode&, TSLGWorld* w, const TXcriptLine& line) {
  if (!NoWorld(w, line)) BuildInst(*w, line.Field(1), line.Field(2));
}

void CmdADDPRODUCT(TAdvMode&, TSLGWorld* w, const TXcriptLine& line) {
  // The product operations take no world, so they would run without one. This check is what keeps
  // a gallery replay from changing the products.
  if (NoWorld(w, line)) return;
  AddProduct(line.Field(1), line.Field(2));
  DebugLog(std::string(line.Field(1)) + "->" + std::string(line.Field(2)));
}

void CmdDELPRODUCT(TAdvMode&, TSLGWorld* w, const TXcriptLine& line) {
  if (!NoWorld(w, line)) DelProduct(line.Field(1), line.Field(2));
}

void CmdCHECKINSTISEXISTS(TAdvMode& adv, TSLGWorld* w, const TXcriptLine& line) {
  // Cleared before any check, so a script without a world reads 0 and not the answer of an earlier
  // query. CHECKAREAISALLIED and CHECKINVADED do the same.
  adv.Script->Vars[ResultVar] = 0;
  if (!NoWorld(w, line) && CheckInstIsExists(*w, line.Field(1), line.Field(2))) adv.Script->Vars[ResultVar] = 1;
}

void CmdCHECKAREAISALLIED(TAdvMode& adv, TSLGWorld* w, const TXcriptLine& line) {
  adv.Script->Vars[ResultVar] = 0;
  if (NoWorld(w, line)) return;
  const TCamp* camp = CommandCamp(*w, line.Field(1), "CheckAreaIsAllied");
  // An unknown camp counts as "not allied": the 0 stored above stays as the answer.
  if (!camp) return;
  std::array<std::string_view, 6> areas;
  // Fields 2 to 7 are the six area operands, passed on in script order.
  for (int i = 0; i < 6; ++i) areas[static_cast<size_t>(i)] = line.Field(2 + i);
  if (CheckAreaIsAllied(*w, camp->Number, areas)) adv.Script->Vars[ResultVar] = 1;
}

void CmdCHECKINVADED(TAdvMode& adv, TSLGWorld* w, const TXcriptLine& line) {
  adv.Script->Vars[ResultVar] = 0;
  if (!NoWorld(w, line) && CheckInvaded(*w, line.Field(1), line.Field(2))) adv.Script->Vars[ResultVar] = 1;
}

void CmdGETPOWER(TAdvMode& adv, TSLGWorld* w, const TXcriptLine& line) {
  adv.Script->Vars[ResultVar] = NoWorld(w, line) ? 0 : GetPower(*w, line.Field(1), line.Field(2));
}

void CmdCOMMANDBUTAI(TAdvMode&, TSLGWorld* w, const TXcriptLine& line) {
  if (!NoWorld(w, line)) CommandButai(*w, line.Field(1), line.Field(2), line.Field(3), Number(line, 4), line.Field(5));
}

void CmdCOUNTBUTAI(TAdvMode& adv, TSLGWorld* w, const TXcriptLine& line) {
  int v = 0;
  // The target is checked first: with a bad one nothing is counted or stored. With a good target
  // and no world the variable still gets 0, so the script never goes on with an old count.
  if (VarOperand(line.Field(1), "CountButai", v)) adv.Script->Vars[v] = NoWorld(w, line) ? 0 : CountButai(*w, line.Field(2));
}

void CmdCOUNTAREA(TAdvMode& adv, TSLGWorld* w, const TXcriptLine& line) {
  int v = 0;
  if (VarOperand(line.Field(1), "CountArea", v)) adv.Script->Vars[v] = NoWorld(w, line) ? 0 : CountArea(line.Field(2));
}

void CmdENFORCEDBUTAI(TAdvMode&, TSLGWorld* w, const TXcriptLine& line) {
  if (!NoWorld(w, line)) EnforcedButai(*w, line.Field(1), line.Field(2));
}

void CmdCHECKIFF(TAdvMode& adv, TSLGWorld* w, const TXcriptLine& line) {
  int n = 0, m = 0;
  // Both variable operands are checked before anything is stored. The third one is also a "#v",
  // but it is read: its variable supplies the value to compare, so a plain number there is
  // refused. Using the same variable for both works, because its old value is passed before the
  // answer replaces it.
  if (!VarOperand(line.Field(1), "CheckIFF", n) || !VarOperand(line.Field(3), "CheckIFF", m)) return;
  adv.Script->Vars[n] = NoWorld(w, line) ? 0 : CheckIFF(*w, line.Field(2), adv.Script->Vars[m]);
}

// ---- Camp and area parameters ----

int32_t* CampField(CampInfo& row, std::string_view what) {
  // The words are compared exactly, so the caller passes them in upper case. The result points
  // into the row itself: writing through it changes the camp, and null stands for an unknown word.
  if (what == "MONEY") return &row.Money;
  if (what == "INDUS") return &row.Industry;
  if (what == "DEVEL") return &row.Development;
  if (what == "DOUMEI") return &row.AllianceMask;
  if (what == "FUSEN") return &row.NonAggressionMask;
  if (what == "COLOR") return &row.Color;
  return nullptr;
}

// Keeps the low 32 bits, so results run round as in 32-bit arithmetic: 2147483647 + 1 becomes
// -2147483648.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

// The operator forms of SETCAMPPARA's value: "+n", "-n", "*n", "/n" (by 0 not applied), "&n", "^n",
// else the value itself; n is an operand value (variables and offsets allowed).
int32_t Apply(const TXcript& script, int32_t field, std::string_view value) {
  // A leading sign is always an operator. With the field at 100, "+50" gives 150, "-30" gives 70
  // and "50" gives 50, so "-30" cannot be used to set the field to minus 30.
  const char op = value.empty() ? '\0' : value[0];
  if (op == '\0' || std::string_view("+-*/&^").find(op) == std::string_view::npos) return script.GetValue(value);
  // The 64-bit operands keep the step before Wrap free of signed overflow. Even -2147483648 / -1
  // is defined here: it gives 2147483648, which Wrap turns into -2147483648.
  const int64_t a = field, b = script.GetValue(value.substr(1));
  switch (op) {
    case '+': return Wrap(a + b);
    case '-': return Wrap(a - b);
    case '*': return Wrap(a * b);
    // Division drops the fraction toward zero: -7 with "/2" gives -3.
    case '/': return b == 0 ? field : Wrap(a / b);
    case '&': return static_cast<int32_t>(a & b);
    // Only "^" gets here, because the operator set was tested above. An operator added to that set
    // needs its own case, or it would act as "^".
    default: return static_cast<int32_t>(a ^ b);
  }
}

void CmdGETCAMPPARA(TAdvMode& adv, TSLGWorld* w, const TXcriptLine& line) {
  int v = 0;
  if (!VarOperand(line.Field(1), "GetCampPara", v)) return;
  int32_t& out = adv.Script->Vars[v];
  if (NoWorld(w, line)) {
    out = 0;
    return;
  }
  const CampInfo* row = CampInfoAt(CampIndexByName(line.Field(2)));
  // An unknown camp leaves the variable as it was, unlike a missing world, which stores 0.
  if (!row) {
    LogNoMatch("GetCampPara");
    return;
  }
  // Only MONEY is a word; facility-type and camp names keep their case.
  const std::string_view what = line.Field(3);
  // The order decides what a word means: MONEY first, then a facility type, whose installations
  // are counted, then a camp, whose border areas are counted. A name that is both a facility type
  // and a camp is taken as the facility type. A word that fits none of them leaves the variable
  // unchanged.
  if (UpperCase(what) == "MONEY") {
    out = row->Money;
  } else if (InstTypeIndexByName(what) >= 0) {
    out = CountCampInstallations(*w, row->Name.View(), what);
  } else if (CampIndexByName(what) >= 0) {
    out = CountBorderAreas(row->Name.View(), what);
  }
}

void CmdSETCAMPPARA(TAdvMode& adv, TSLGWorld* w, const TXcriptLine& line) {
  if (NoWorld(w, line)) return;
  CampInfo* row = CampInfoAt(CampIndexByName(line.Field(1)));
  // An unknown camp and an unknown parameter both end up as null, so one check covers the two and
  // nothing is written.
  int32_t* field = row ? CampField(*row, UpperCase(line.Field(2))) : nullptr;
  if (!field) {
    LogNoMatch("SetCampPara");
    return;
  }
  *field = Apply(*adv.Script, *field, line.Field(3));
}

void CmdGETAREAPARA(TAdvMode& adv, TSLGWorld* w, const TXcriptLine& line) {
  int v = 0;
  if (!VarOperand(line.Field(1), "GetAreaPara", v)) return;
  if (NoWorld(w, line)) {
    adv.Script->Vars[v] = 0;
    return;
  }
  const AreaInfo* row = AreaInfoAt(AreaIndexByName(line.Field(2)));
  if (!row) {
    LogNoMatch("GetAreaPara");
  } else if (line.Field(3) == "CAMP") {
    // The answer is the owner's index in the camp table, not its name. An owner that is no camp
    // gives the negative index that GETCAMPPARA also tests for.
    adv.Script->Vars[v] = CampIndexByName(row->OwnerName.View());
  }
}

void CmdSETAREAPARA(TAdvMode&, TSLGWorld* w, const TXcriptLine& line) {
  if (NoWorld(w, line)) return;
  TArea* area = CommandArea(*w, line.Field(1), "SetAreaPara");
  if (!area || line.Field(2) != "DEF") return;
  // The conversion is strict. Text that is not a number raises its error before the assignment, so
  // the old bonus stays and Recount is not reached.
  area->Info->DefenceBonus = StrToInt(line.Field(3));
  area->Recount();
}

}  // namespace

void RegisterWorldCommands(TAdvMode& adv) {
  TAdvMode* a = &adv;
  // The handlers keep adv's address, so it must outlive its commands. World is read at each run
  // and not here, so a world set after registration is still found.
  auto reg = [a](const char* name, Handler fn) {
    a->RegisterCommand(name, [a, fn](TXcriptOperation& op, const TXcriptLine& line) {
      // A conversion error still ends the command: the interpreter logs it and skips the line.
      fn(*a, a->World, line);
      op.Finish();
    });
  };
  reg("SETALLIANCE", CmdSETALLIANCE);
  reg("SETUNION", CmdSETUNION);
  reg("CREATEBUTAI", CmdCREATEBUTAI);
  reg("CHANGEAREA", CmdCHANGEAREA);
  reg("SETANTIWAR", CmdSETANTIWAR);
  reg("SETINSTHP", CmdSETINSTHP);
  reg("RESETCAPITAL", CmdRESETCAPITAL);
  reg("BUILDINST", CmdBUILDINST);
  reg("ADDPRODUCT", CmdADDPRODUCT);
  reg("DELPRODUCT", CmdDELPRODUCT);
  reg("CHECKINSTISEXISTS", CmdCHECKINSTISEXISTS);
  reg("CHECKAREAISALLIED", CmdCHECKAREAISALLIED);
  reg("GETPOWER", CmdGETPOWER);
  reg("COMMANDBUTAI", CmdCOMMANDBUTAI);
  reg("COUNTBUTAI", CmdCOUNTBUTAI);
  reg("COUNTAREA", CmdCOUNTAREA);
  reg("CREATEBUTAICAT", CmdCREATEBUTAICAT);
  reg("CHECKINVADED", CmdCHECKINVADED);
  reg("RESETCAPITALSUITE", CmdRESETCAPITALSUITE);
  reg("ENFORCEDBUTAI", CmdENFORCEDBUTAI);
  reg("CHECKIFF", CmdCHECKIFF);
  reg("GETCAMPPARA", CmdGETCAMPPARA);
  reg("SETCAMPPARA", CmdSETCAMPPARA);
  reg("GETAREAPARA", CmdGETAREAPARA);
  reg("SETAREAPARA", CmdSETAREAPARA);
  RegisterLicenseCommand(adv);
}
