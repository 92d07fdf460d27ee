// Story scripts: the prepare pass over a 13000-line script and the stepping of a statement loop,
// beside a plain scan of the same bytes (counting the lines) as the reference.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "story/xcript.h"
#include "story/xcript_check.h"

namespace {

// 13000 lines of a typical event script: labels, IF blocks, SWITCH, statements, host commands,
// comments and plain text that the filter drops.
TStringList MakeScript(int count = TXcript::MaxLines) {
  TStringList l;
  for (int i = 0; l.Count() < count; ++i) {
    const std::string n = std::to_string(i);
    for (const std::string& s : std::initializer_list<std::string>{":SCENE" + n, "// scene " + n, "IF (#1200=" + n + ") (#1001>3)", "THEN",
                                 "DRAWFADEBG " + n + " 0 255 0", "DISPLAYMSGG " + n, "ELSE", "SET #1201 = #1200",
                                 "ENDIF", "SWITCH #1002", "CASE 1", "INC #1202 #1200+1", "ENDCASE", "ENDSWITCH",
                                 "a line of plain text the filter drops", "GOTO SCENE" + std::to_string(i + 1)}) {
      if (l.Count() < count) l.Add(s);
    }
  }
  return l;
}

void Register(TXcript& x) {
  for (const auto& c : HostCommandWords) x.RegisterCommand(c, [](TXcriptOperation& op, const TXcriptLine&) { op.Finish(); });
}

void BM_ScriptPrepare(benchmark::State& state) {
  const TStringList source = MakeScript(static_cast<int>(state.range(0)));
  TXcript x;
  Register(x);
  TStringList lines;
  for (auto _ : state) {
    lines.Items = source.Items;
    x.Prepare(lines);
    benchmark::DoNotOptimize(x.Line(0));
  }
  state.SetItemsProcessed(state.iterations() * source.Count());
  state.SetLabel("items = source lines");
}
// Linear in the length: 1625 and 13000 lines.
BENCHMARK(BM_ScriptPrepare)->Arg(1625)->Arg(TXcript::MaxLines)->Unit(benchmark::kMillisecond);

// The reference: copying the list and counting its bytes' line ends.
void BM_ScriptCopyAndScanBytes(benchmark::State& state) {
  const TStringList source = MakeScript();
  TStringList lines;
  for (auto _ : state) {
    lines.Items = source.Items;
    size_t n = 0;
    for (const auto& s : lines.Items) n += static_cast<size_t>(std::count(s.begin(), s.end(), ' ')) + 1;
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * source.Count());
  state.SetLabel("items = source lines");
}
BENCHMARK(BM_ScriptCopyAndScanBytes)->Unit(benchmark::kMillisecond);

// A loop of statements only: INC, IF, THEN, SET, MUL, MOD, ENDIF, GOTO per round.
void BM_ScriptStatementLoop(benchmark::State& state) {
  TXcript x;
  int32_t vars[ScriptVarCount] = {};
  TScriptStateBlock block{};
  x.Vars = vars;
  x.PC = &block;
  TStringList lines;
  lines.Items = {":LOOP", "INC #1", "IF (#1>0) (#2<>7)", "THEN", "SET #3 = #1", "MUL #3 3", "MOD #3 1000", "ENDIF",
                 "GOTO LOOP"};
  x.Prepare(lines);
  block.PC = 1;
  for (auto _ : state) {
    x.RunFrame();  // MaxStatementsPerFrame statements, then it yields
  }
  state.SetItemsProcessed(state.iterations() * TXcript::MaxStatementsPerFrame);
  state.SetLabel("items = statements");
}
BENCHMARK(BM_ScriptStatementLoop)->Unit(benchmark::kMillisecond);

}  // namespace
