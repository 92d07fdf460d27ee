/*
 * Tests the script checker first on small scripts written in the test, then on every script found
 * in the demo sources and in the built text archive. Both demo tests sort out dialogue tables with
 * LooksLikeDialogueTable and report each fault from CheckScript as a failure of its own. The
 * source files are converted from UTF-8 to CP932 first, while the archive's text is passed on as
 * it is. Either test is skipped when its data is absent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "frame/storage.h"
#include "frame/sysutils.h"
#include "platform/cp932.h"
#include "story/xcript_check.h"

namespace fs = std::filesystem;

namespace {

TStringList Text(std::vector<std::string> lines) {
  TStringList l;
  l.Items = std::move(lines);
  return l;
}

// Matches part of a fault, so a case can name just the words that matter and leave out the file
// and line.
bool Has(const std::vector<std::string>& faults, const std::string& text) {
  for (const auto& f : faults) {
    if (f.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

TEST(ScriptCheck, FindsWhatWouldFailOnlyWhileTheGameRuns) {
  struct Case {
    std::vector<std::string> script;
    const char* fault;  // nullptr: sound
  };
  const std::vector<Case> cases = {
      {{"SWITCH #1002", "CASE -1", "GOTO START", "ENDCASE", "ENDSWITCH", ":START", "IF (#1=0)", "THEN", "ENDIF",
        "DISPLAYMSGG 100", "RETURN2TITLE"},
       nullptr},
      {{"GOTO nowhere"}, "t.txt(1) [0]: GOTO nowhere: no label :nowhere"},
      {{"GOSUB SETUP"}, "no label :SETUP"},
      {{"MARK", "IF (#1<=2)", "THEN", "ENDIF"}, "t.txt(2) [0]: IF (#1<=2)"},
      {{"IF (#1=0)", "THEN"}, "no ENDIF closes this block"},
      {{"THEN"}, "THEN outside an IF"},
      {{"SET #1 = x"}, "'x' is not a valid integer value"},
      {{"INC #1300"}, "outside #0 to #1299"},
      {{"SWITCH #1", "CASE 1", "ENDCASE"}, "no ENDSWITCH after this ENDCASE"},
      {{"SWITCH #1", "ENDSWITCH", "CASE 1"}, "no ENDCASE after this CASE"},
      {{"SWITCH #1"}, "no ENDSWITCH after this SWITCH"},
      {{"CASE x", "ENDCASE", "ENDSWITCH"}, "'x' is not a valid integer value"},
      {{"SET #1 = 1", "RETURN"}, "t.txt(2): RETURN: dropped by the line filter"},
      {{"DRAWGB 1 ; END"}, "unknown word DRAWGB"},
      {{"IF (#1=0)", "THEN"}, "IF block(s) not closed"},
  };
  for (const auto& c : cases) {
    auto faults = CheckScript("t.txt", Text(c.script));
    if (!c.fault) {
      // The message is built only when the check fails, so front() is not called on an empty list.
      EXPECT_TRUE(faults.empty()) << faults.front();
    } else {
      EXPECT_TRUE(Has(faults, c.fault)) << c.script[0] << " -> " << (faults.empty() ? "(none)" : faults.front());
    }
  }
}

TEST(ScriptCheck, TellsDialogueTablesFromScripts) {
  // The empty first row must not decide the answer; the numbered row after it does.
  EXPECT_TRUE(LooksLikeDialogueTable(Text({"", "100\t\tv01\t\ttext"})));
  EXPECT_FALSE(LooksLikeDialogueTable(Text({"// a script", "SET #1 = 1"})));
  EXPECT_FALSE(LooksLikeDialogueTable(Text({})));
}

// Every script the demo data ships passes the check.
TEST(ScriptCheck, DemoScriptsAreSound) {
  // The source tree: the fixtures folder is tests/fixtures in it (it need not exist).
  const fs::path demo = fs::path(VORTAN_FIXTURES).parent_path().parent_path() / "data" / "demo";
  if (!fs::is_directory(demo)) GTEST_SKIP() << "no demo data sources";
  int scripts = 0;
  for (const auto& e : fs::recursive_directory_iterator(demo)) {
    if (!e.is_regular_file() || e.path().extension() != ".txt") continue;
    std::ifstream f(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    TStringList lines;
    lines.SetText(platform::Utf8ToCp932(ss.str()));
    if (LooksLikeDialogueTable(lines)) continue;
    ++scripts;
    auto faults = CheckScript(e.path().filename().string(), lines);
    for (const auto& m : faults) ADD_FAILURE() << platform::Cp932ToUtf8(m);
  }
  // Without this count the test would pass when no script was found or all were taken for dialogue
  // tables.
  EXPECT_GT(scripts, 0);
}

// And so does every script packed into the built game's text archive.
TEST(ScriptCheck, PackedDemoScriptsAreSound) {
  const fs::path nsr = fs::path(VORTAN_BUILD_DIR) / "game" / "Text.nsr";
  if (!fs::exists(nsr)) GTEST_SKIP() << "no built demo data";
  TStorage archive;
  archive.Open(nsr);
  int scripts = 0;
  for (int i = 0; i < archive.Entries.Count(); ++i) {
    const TArchiveEntry& e = archive.Entry(i);
    // The length is capped at the size of the name field, so a larger stored length cannot read
    // past it.
    std::string name(e.Name, std::min<size_t>(e.NameLength, sizeof e.Name));
    // The order matters: for a name under 4 characters, size() - 4 would wrap around and substr
    // would throw, and only names ending in .TXT, in either case, get loaded.
    if (name.size() < 4 || UpperCase(name.substr(name.size() - 4)) != ".TXT" || !archive.LoadEntry(name)) continue;
    TStringList lines;
    // Memory and Size are read only after LoadEntry has succeeded for this entry.
    lines.SetText(std::string_view(reinterpret_cast<const char*>(archive.Memory()), static_cast<size_t>(archive.Size())));
    if (LooksLikeDialogueTable(lines)) continue;
    ++scripts;
    for (const auto& m : CheckScript(name, lines)) ADD_FAILURE() << platform::Cp932ToUtf8(m);
  }
  EXPECT_GT(scripts, 0);
}
