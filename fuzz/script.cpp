// Prepares arbitrary text as a story script and steps it for a bounded number of frames, with no-op
// host commands (one finishing at once, one running three frames) and ADD admitting the input's own
// text again: no crash, no hang, no read or write outside a table.
#include <cstddef>
#include <cstdint>
#include <string>

#include "frame/config.h"
#include "story/xcript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TXcript* x = [] {
    auto* s = new TXcript();
    s->RegisterCommand("MARK", [](TXcriptOperation& op, const TXcriptLine&) { op.Finish(); });
    s->RegisterCommand("WAIT", [](TXcriptOperation& op, const TXcriptLine&) {
      if (++op.State >= 3) op.Finish();
    });
    s->StatementLimit = 200;
    return s;
  }();
  static int32_t vars[ScriptVarCount];
  static TScriptStateBlock block;
  const std::string text(reinterpret_cast<const char*>(data), size);
  int adds = 0;
  int ends = 0;
  ConfigStrings.Clear();
  for (auto& v : vars) v = 0;
  block = TScriptStateBlock{};
  x->Vars = vars;
  x->PC = &block;
  x->CurrentOp = nullptr;
  x->GosubReturn = 0;
  x->Loader = [&](const std::string&, TStringList& out) {
    out.SetText(text);
    return true;
  };
  x->OnAddFile = [&](const std::string&) { return ++adds <= 2; };
  x->OnEnd = [&](TXcript&) { ++ends; };
  try {
    x->LoadScript("fuzz.txt");
  } catch (const std::exception&) {
  }
  for (int frame = 0; frame < 40 && ends == 0; ++frame) x->RunFrame();
  return 0;
}
