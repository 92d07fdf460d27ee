/*
 * Tells a dialogue table from a script, and runs a script through a throwaway interpreter to
 * gather its faults as messages. CheckScript tests the raw lines against the line filter, loads
 * them and copies the load errors, then walks the prepared lines by statement code. The walk looks
 * ahead for missing block ends and steps assignments on scratch variables, so those and the state
 * block must be attached before it starts. Exceptions from the steps it tries become messages, so
 * the walk goes on.
 */
#include "story/xcript_check.h"

#include <memory>

#include "frame/sysutils.h"
#include "story/xcript.h"

namespace {

// The cast matters for CP932 text: lead bytes above 0x7F would be negative in a signed char and be
// cut off as blanks. A blank line gives an empty string.
std::string TrimLeft(const std::string& s) {
  size_t b = 0;
  while (b < s.size() && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  return s.substr(b);
}

// Positions are the values compared with TXcript::Code, from cIf = 0 to cSampend = 21, so
// inserting or moving a name shifts the ones after it.
enum { cIf, cThen, cElse, cEndIf, cGoto, cEnd, cSet, cAdd, cSwitch, cCase, cEndCase, cInc, cDec, cMul, cDiv, cMod,
       cEndSwitch, cHappend, cSetV, cGosub, cReturn, cSampend };

}  // namespace

bool LooksLikeDialogueTable(const TStringList& lines) {
  for (const auto& raw : lines.Items) {
    std::string l = Trim(raw);
    if (l.empty()) continue;
    size_t tab = raw.find('\t');
    if (tab == std::string::npos) return false;
    int32_t n;
    return TryStrToInt(Trim(raw.substr(0, tab)), n);
  }
  return false;
}

std::vector<std::string> CheckScript(const std::string& name, const TStringList& lines,
                                     const std::vector<std::string>& commands) {
  std::vector<std::string> out;
  auto x = std::make_unique<TXcript>();
  std::vector<int32_t> vars(ScriptVarCount, 0);
  TScriptStateBlock block{};
  x->Vars = vars.data();
  x->PC = &block;
  x->FileName = name;
  // Stubs make the words known to FindCommand, and Finish ends them at once without touching the
  // game.
  for (const auto& c : commands) x->RegisterCommand(c, [](TXcriptOperation& op, const TXcriptLine&) { op.Finish(); });

  // Statement lines that the filter drops never run.
  for (int i = 0; i < lines.Count(); ++i) {
    std::string l = TrimLeft(lines[i]);
    if (x->Retains(l)) continue;
    TXcriptLine t{};
    TXcript::TokenizeLine(l, t);
    if (t.Field(0) == "GOSUB" || t.Field(0) == "RETURN") {
      out.push_back(name + "(" + IntToStr(i + 1) + "): " + l + ": dropped by the line filter, it never runs");
    }
  }
  x->Loader = [&](const std::string&, TStringList& o) {
    o.Items = lines.Items;
    return true;
  };
  try {
    x->LoadScript(name);
  } catch (const std::exception&) {
  }
  for (const auto& e : x->PrepareErrors) out.push_back(e);

  const int n = x->LineCount();
  auto later = [&](int from, auto pred) {
    for (int t = from + 1; t < n; ++t) {
      if (pred(t)) return true;
    }
    return false;
  };
  auto check = [&](int i, auto&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      out.push_back(x->Describe(i) + ": " + e.what());
    }
  };
  for (int i = 0; i < n; ++i) {
    const TXcriptLine& l = x->Line(i);
    const int d = l.IfDepth;
    switch (x->Code(i)) {
      case cThen:
      case cElse: {
        bool isThen = x->Code(i) == cThen;
        if (l.OwnerIf < 0) {
          out.push_back(x->Describe(i) + ": " + (isThen ? "THEN" : "ELSE") + " outside an IF");
        } else if (!later(i, [&](int t) {
                     // A THEN at depth 1 is closed by an ELSE at depth 1 or an ENDIF at depth 0,
                     // since ENDIF already carries the depth outside the block. An ELSE accepts
                     // just the ENDIF.
                     return (isThen && x->Code(t) == cElse && x->Line(t).IfDepth == d) ||
                            (x->Code(t) == cEndIf && x->Line(t).IfDepth == d - 1);
                   })) {
          out.push_back(x->Describe(i) + ": no ENDIF closes this block");
        }
        break;
      }
      case cGoto:
      case cGosub:
        if (x->FindLabel(l.Field(1)) < 0) out.push_back(x->Describe(i) + ": no label :" + std::string(l.Field(1)));
        break;
      case cSwitch:
        check(i, [&] { x->GetValue(l.Field(1)); });
        if (!later(i, [&](int t) { return x->Code(t) == cEndSwitch; })) {
          out.push_back(x->Describe(i) + ": no ENDSWITCH after this SWITCH");
        }
        break;
      case cCase:
        check(i, [&] { StrToInt(l.Field(1)); });
        if (!later(i, [&](int t) { return x->Code(t) == cEndCase; })) {
          out.push_back(x->Describe(i) + ": no ENDCASE after this CASE");
        }
        break;
      case cEndCase:
        if (!later(i, [&](int t) { return x->Code(t) == cEndSwitch; })) {
          out.push_back(x->Describe(i) + ": no ENDSWITCH after this ENDCASE");
        }
        break;
      case cSet:
      case cSetV:
      case cInc:
      case cDec:
      case cMul:
      case cDiv:
      case cMod: {
        // Run the line on a scratch copy of the variables: only its conversions and indexes matter.
        check(i, [&] {
          // PC is set anew for each line, so the walk keeps its order whatever Step does to it;
          // values left in vars carry over to later lines.
          block.PC = i;
          x->Step();
        });
        break;
      }
      case -1: {
        std::string_view w = l.Field(0);
        // Code -1 marks a line without a statement: blank lines and labels pass, other words must
        // be registered commands.
        if (!w.empty() && w[0] != ':' && !x->FindCommand(w)) {
          out.push_back(x->Describe(i) + ": unknown word " + std::string(w));
        }
        break;
      }
      default:
        break;
    }
  }
  if (n > 0 && x->Line(n - 1).IfDepth != 0) {
    out.push_back(name + ": " + IntToStr(x->Line(n - 1).IfDepth) + " IF block(s) not closed by ENDIF at the end");
  }
  return out;
}
