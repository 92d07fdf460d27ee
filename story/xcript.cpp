/*
 * Turns story scripts into a fixed table of fields and statement codes and runs them through a
 * program counter. LoadScript and AppendFile fill the list behind Lines, Prepare builds table_ and
 * codes_ from it under the same line indices, and Step hands the line at PC->PC to Execute. A jump
 * stores the target line and the increment in Step then moves past it. Host commands are
 * TXcriptOperation objects; while the current one's State is not -1, Step calls it again instead
 * of reading a line. Commands must be registered before Prepare, and Prepare must run before Step.
 */
#include "story/xcript.h"

#include <cstring>

#include "frame/config.h"
#include "frame/debug_log.h"
#include "frame/storage.h"
#include "frame/sysutils.h"
#include "platform/sjis.h"

namespace {

// The values are indices into XcriptKeywords, so both lists must keep the same order; cNone marks
// a line whose first word is not a statement.
enum Code : int8_t {
  cIf, cThen, cElse, cEndIf, cGoto, cEnd, cSet, cAdd, cSwitch, cCase, cEndCase, cInc, cDec, cMul, cDiv, cMod,
  cEndSwitch, cHappend, cSetV, cGosub, cReturn, cSampend, cNone = -1
};

// The match is exact and case-sensitive, which works because TokenizeLine has already upper-cased
// field 0.
int8_t CodeOf(std::string_view word) {
  for (int c = 0; c < TXcript::StatementCount; ++c) {
    if (word == TXcript::XcriptKeywords[static_cast<size_t>(c)]) return static_cast<int8_t>(c);
  }
  return cNone;
}

// Two's complement arithmetic of the original's 32-bit registers.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// A field holds at most 64 bytes, cut between characters.
void SetField(ShortString<64>& f, std::string_view s) { f.Assign(s.substr(0, sjis::CutLength(s, 64))); }

// The platform's Trim (bytes <= 32 off both ends), without a copy.
std::string_view TrimView(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

// Yields an empty view when pos1 lies at or past the end, where substr would throw for a position
// beyond it. Callers can thus take the text after an operator that ends the string.
std::string_view After(std::string_view s, size_t pos1) { return pos1 < s.size() ? s.substr(pos1) : std::string_view(); }

}  // namespace

// The first FilterWordCount entries also serve as the line filter's words, so moving an entry
// changes both the statement codes and what Retains keeps.
const std::array<const char*, TXcript::StatementCount> TXcript::XcriptKeywords = {
    "IF",  "THEN", "ELSE", "ENDIF", "GOTO", "END", "SET",       "ADD",     "SWITCH", "CASE",  "ENDCASE",
    "INC", "DEC",  "MUL",  "DIV",   "MOD",  "ENDSWITCH", "HAPPEND", "SET_V", "GOSUB", "RETURN", "SAMPEND"};

// ---------------------------------------------------------------------------------------------------

TXcriptOperation::TXcriptOperation(Handler handler) : OnRun(std::move(handler)) {}

// The handler gets the caller's line, not LineCopy, so fields 8 and 9 reach it on the first call
// and are empty on later ones. State becomes 0 only from -1; a handler that leaves it at 0 sees 0
// again in the next call.
void TXcriptOperation::Run(const TXcriptLine& line) {
  for (int f = 0; f < 8; ++f) LineCopy.Fields[f] = line.Fields[f];
  for (int f = 8; f < TXcriptLine::FieldCount; ++f) LineCopy.Fields[f].Len = 0;
  LineCopy.IfDepth = line.IfDepth;
  LineCopy.OwnerIf = line.OwnerIf;
  LineCopy.CondResult = line.CondResult;
  if (State == -1) State = 0;
  if (OnRun) OnRun(*this, line);
}

// State -1 is what makes Step leave the command and go on with the line at PC->PC.
void TXcriptOperation::Finish() {
  State = -1;
  SubIndex = 0;
  LoadedSaveSlot = 0;
}

void TXcriptOperation::Abort() { Finish(); }

// ---------------------------------------------------------------------------------------------------

bool TXcript::LoadText(const std::string& name, TStringList& out) {
  // Loads into a temporary list first, so out keeps its contents when the file is not found.
  TStgStringList text;
  if (!text.LoadByName(name)) return false;
  out.Items = std::move(text.Items);
  return true;
}

// table_, codes_ and deepIf_ get their full size here and are not resized later, so references to
// table entries stay valid while ADD prepares the script again. Lines is declared before ownLines_
// and takes its address before that list is constructed; nothing is read through it at that point.
TXcript::TXcript()
    : Lines(&ownLines_), Loader(&TXcript::LoadText), table_(MaxLines), codes_(MaxLines, cNone), deepIf_(MaxLines, 0) {
  for (auto& l : table_) {
    std::memset(&l, 0, sizeof l);
    l.OwnerIf = -1;
  }
  RebuildFilterWords();
}

TXcript::~TXcript() = default;

TXcriptOperation& TXcript::RegisterCommand(std::string_view name, TXcriptOperation::Handler handler) {
  return RegisterOperation(name, std::make_unique<TXcriptOperation>(std::move(handler)));
}

// Checks the name before changing any member, so a throw leaves the registry as it was.
// operations_ owns the object, while commands_ and the returned reference point at it and stay
// valid as the vector grows.
TXcriptOperation& TXcript::RegisterOperation(std::string_view name, std::unique_ptr<TXcriptOperation> op) {
  std::string key = UpperCaseSjis(Trim(name));
  // A blank separates fields, so a name containing one could not equal field 0 of a line.
  if (key.empty() || key.find(' ') != std::string::npos) throw std::logic_error("script command name '" + key + "'");
  if (commands_.count(key)) throw std::logic_error("script command " + key + " registered twice");
  TXcriptOperation* raw = op.get();
  operations_.push_back(std::move(op));
  commands_.emplace(key, raw);
  commandNames_.push_back(key);
  // Adding the name to the filter at once lets the next Prepare keep its lines; lines dropped by
  // an earlier pass do not come back.
  filterWords_[static_cast<unsigned char>(key[0])].push_back(key);
  return *raw;
}

// Expects the name in upper case, as registration stored it; Execute passes field 0, which is
// already folded.
TXcriptOperation* TXcript::FindCommand(std::string_view name) const {
  auto it = commands_.find(std::string(name));
  return it == commands_.end() ? nullptr : it->second;
}

// Groups the words by first byte so that Retains compares a character only with words that can
// start there.
void TXcript::RebuildFilterWords() {
  for (auto& b : filterWords_) b.clear();
  for (int c = 0; c < FilterWordCount; ++c) {
    std::string w = XcriptKeywords[static_cast<size_t>(c)];
    filterWords_[static_cast<unsigned char>(w[0])].push_back(w);
  }
  for (const auto& n : commandNames_) filterWords_[static_cast<unsigned char>(n[0])].push_back(n);
}

// ---------------------------------------------------------------------------------------------------
// Loading

std::string TXcript::TrimLeft(std::string_view s) {
  size_t b = 0;
  while (b < s.size() && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  return std::string(s.substr(b));
}

// Reuses the index of a name already noted, so a file added twice has one entry.
int TXcript::NoteFile(const std::string& name) {
  for (size_t i = 0; i < originFiles_.size(); ++i) {
    if (originFiles_[i] == name) return static_cast<int>(i);
  }
  originFiles_.push_back(name);
  return static_cast<int>(originFiles_.size()) - 1;
}

int TXcript::AppendFile(const std::string& fileName) {
  TStringList text;
  if (!Loader || !Loader(fileName, text)) {
    DebugLog("script file " + fileName + " is not found");
    return -1;
  }
  // A count that differs means Lines was changed without its origins; the present lines are then
  // marked unknown, which keeps the entries pushed below at the right indices.
  if (origins_.size() != static_cast<size_t>(LineCount())) origins_.assign(static_cast<size_t>(LineCount()), {-1, 0});
  int file = NoteFile(fileName);
  for (int i = 0; i < text.Count(); ++i) {
    // Trimming the left side puts "//" at index 0, where Retains looks for it, and the statement
    // word into field 0.
    Lines->Add(TrimLeft(text[i]));
    origins_.push_back({file, i + 1});
  }
  return text.Count();
}

bool TXcript::LoadScript(const std::string& fileName) {
  PC->PC = 0;
  // A return line from an earlier script would jump into a place that no longer means anything.
  GosubReturn = 0;
  FileName = fileName;
  Lines->Clear();
  origins_.clear();
  originFiles_.clear();
  bool found = AppendFile(fileName) >= 0;
  // Runs even when the file was not found, so that the codes of the previous script are cleared.
  // If it throws, the list and the table are already in place.
  Prepare();
  return found;
}

// ---------------------------------------------------------------------------------------------------
// The prepare pass

bool TXcript::Retains(std::string_view text) const {
  // "//" starts a comment (the upper-cased text begins with it: case does not matter here).
  if (text.size() >= 2 && text[0] == '/' && text[1] == '/') return false;
  // ':' is never a trail byte, so a plain byte search finds exactly the characters.
  if (text.find(':') != std::string_view::npos) return true;
  // A filter word or command name anywhere in the upper-cased text, starting at a character. The
  // words are ASCII, so a match runs over single-byte characters only and folding each byte as it is
  // compared is the same as upper-casing the text first.
  auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  // Steps by whole characters, so the second byte of a double-byte character is not taken for a
  // letter that starts a word. Matching is by substring: HAPPEND passes because it contains END.
  for (size_t p = 0; p < text.size(); p += sjis::CharLen(text, p)) {
    if (sjis::CharLen(text, p) != 1) continue;
    for (const auto& w : filterWords_[static_cast<unsigned char>(up(text[p]))]) {
      if (w.size() > text.size() - p) continue;
      // Starts at 1 because the bucket was chosen by the first byte.
      size_t k = 1;
      while (k < w.size() && up(text[p + k]) == w[k]) ++k;
      if (k == w.size()) return true;
    }
  }
  return false;
}

// Nine blanks at most close fields 0 to 8, and the last field takes the text after the last blank.
// With eleven words w0 to w10, fields 0 to 8 hold w0 to w8, field 9 holds w10, and w9 is dropped.
// Two blanks in a row give an empty field between them.
void TXcript::TokenizeLine(std::string_view text, TXcriptLine& line) {
  for (auto& f : line.Fields) f.Len = 0;
  int field = 0;
  size_t start = 0;
  size_t lastBlank = std::string_view::npos;
  // A blank (32) is never the trail byte of a double-byte character, so the bytes can be scanned.
  for (size_t p = 0; p < text.size(); ++p) {
    if (text[p] != ' ') continue;
    if (field < 9) {
      SetField(line.Fields[field++], TrimView(text.substr(start, p - start)));
      start = p + 1;
    }
    lastBlank = p;
  }
  std::string_view rest = lastBlank == std::string_view::npos ? text : After(text, lastBlank + 1);
  SetField(line.Fields[field], TrimView(rest));
  SetField(line.Fields[0], UpperCaseSjis(line.Fields[0].View()));
}

void TXcript::Prepare(TStringList& lines) {
  if (&lines != Lines) {
    Lines = &lines;
    // The recorded origins belong to the previous list, so they are dropped and Prepare fills in
    // unknown ones.
    origins_.clear();
  }
  Prepare();
}

void TXcript::Prepare() {
  PrepareErrors.clear();
  TStringList& lines = *Lines;
  if (origins_.size() != static_cast<size_t>(lines.Count())) origins_.assign(static_cast<size_t>(lines.Count()), {-1, 0});

  // 1. The line filter (each line is judged on its own).
  {
    std::vector<std::string> kept;
    std::vector<Origin> keptOrigins;
    kept.reserve(lines.Items.size());
    keptOrigins.reserve(lines.Items.size());
    for (size_t i = 0; i < lines.Items.size(); ++i) {
      // Lines and origins are filtered together to keep their indices parallel. A line that passed
      // once passes again, since words are only added to the filter, so preparing after an ADD
      // leaves the indices of earlier lines unchanged.
      if (Retains(lines.Items[i])) {
        kept.push_back(std::move(lines.Items[i]));
        keptOrigins.push_back(origins_[i]);
      }
    }
    lines.Items = std::move(kept);
    origins_ = std::move(keptOrigins);
  }
  if (lines.Count() > MaxLines) {
    // Must precede the resize: index MaxLines is the first line to be dropped, and Describe still
    // needs its text and origin.
    PrepareErrors.push_back(Describe(MaxLines) + ": more than " + IntToStr(MaxLines) +
                            " script lines; the rest is dropped");
    lines.Items.resize(static_cast<size_t>(MaxLines));
    origins_.resize(static_cast<size_t>(MaxLines));
  }
  const int count = lines.Count();
  DebugLog("PrepareHighSearch is " + IntToStr(count));

  // 2. Fields.
  for (int i = 0; i < count; ++i) {
    // Rewrites the fields but not CondResult, so an IF already evaluated keeps its result when an
    // ADD inside its block prepares the script again.
    TokenizeLine(lines[i], table_[static_cast<size_t>(i)]);
    codes_[static_cast<size_t>(i)] = CodeOf(table_[static_cast<size_t>(i)].Field(0));
  }
  // Clears codes left behind by a longer script.
  for (int i = count; i < MaxLines; ++i) codes_[static_cast<size_t>(i)] = cNone;

  // 3. IF depths and owners. IFs beyond the eighth open one have no owner slot: reaching one ends
  // the script (its THEN and ELSE could not tell which branch to take).
  std::fill(deepIf_.begin(), deepIf_.end(), 0);
  int depth = 0;
  int stack[MaxOpenIfs];
  int open = 0;      // entries of stack in use
  int overflow = 0;  // open IFs beyond the stack
  for (int i = 0; i < count; ++i) {
    TXcriptLine& l = table_[static_cast<size_t>(i)];
    switch (codes_[static_cast<size_t>(i)]) {
      case cIf:
        ++depth;
        if (open < MaxOpenIfs) {
          stack[open++] = i;
        } else {
          if (overflow == 0) PrepareErrors.push_back(Describe(i) + ": more than 8 open IF blocks");
          ++overflow;
          deepIf_[static_cast<size_t>(i)] = 1;
        }
        break;
      case cThen:
      case cElse:
        // While an IF without a slot is open, the innermost block has no recorded owner, so -1 is
        // stored rather than the index of an outer IF.
        l.OwnerIf = overflow > 0 || open == 0 ? -1 : stack[open - 1];
        break;
      case cEndIf:
        --depth;
        // The IFs beyond the stack are the innermost ones, so they close first. The test on open
        // keeps a stray ENDIF from taking the count below zero.
        if (overflow > 0) {
          --overflow;
        } else if (open > 0) {
          --open;
        }
        break;
      default:
        break;
    }
    // Stored after the change, so an IF, its THEN and its ELSE share one depth and the ENDIF is
    // one lower. For an outermost block that is 1, 1, 1 and 0.
    l.IfDepth = depth;
  }

  // 4. Every IF condition must convert, whether or not the line ever runs.
  for (int i = 0; i < count; ++i) {
    if (codes_[static_cast<size_t>(i)] != cIf) continue;
    for (int f = 1; f < TXcriptLine::FieldCount; ++f) {
      try {
        // The result is discarded; the call is made for the exceptions that a bad operand raises.
        // One error per IF line is recorded.
        TestCondition(table_[static_cast<size_t>(i)].Field(f));
      } catch (const std::exception& e) {
        PrepareErrors.push_back(Describe(i) + ": " + e.what());
        break;
      }
    }
  }

  // Thrown only at the end, so that a caller who catches it is left with a complete table.
  if (!PrepareErrors.empty()) {
    std::string msg = PrepareErrors.front();
    if (PrepareErrors.size() > 1) msg += " (and " + IntToStr(static_cast<int64_t>(PrepareErrors.size()) - 1) + " more)";
    throw EXcriptError(msg);
  }
}

// Accepts an index outside the script, such as -1, and then gives just the script name and the
// index.
std::string TXcript::Describe(int i) const {
  std::string where;
  if (i >= 0 && static_cast<size_t>(i) < origins_.size() && origins_[static_cast<size_t>(i)].File >= 0) {
    const Origin& o = origins_[static_cast<size_t>(i)];
    where = originFiles_[static_cast<size_t>(o.File)] + "(" + IntToStr(o.Number) + ")";
  } else {
    where = FileName.empty() ? std::string("script") : FileName;
  }
  where += " [" + IntToStr(i) + "]";
  if (i >= 0 && i < LineCount()) where += ": " + (*Lines)[i];
  return where;
}

// ---------------------------------------------------------------------------------------------------
// Values and conditions

int TXcript::VarIndex(std::string_view ref) const {
  // Text before the '#' is ignored, so "x#12" gives 12. The range check below keeps Var from
  // indexing outside the variables.
  size_t h = ref.find('#');  // '#' is never a trail byte
  if (h == std::string_view::npos) throw EXcriptError("'" + std::string(ref) + "' is not a variable");
  int32_t n = StrToInt(After(ref, h + 1));
  if (!IsScriptVarIndex(n)) throw EXcriptError("variable #" + IntToStr(n) + " is outside #0 to #1299");
  return n;
}

int32_t& TXcript::Var(std::string_view ref) const { return Vars[VarIndex(ref)]; }

// The first '+' splits the operand, and '-' is looked for only when there is no '+'. "#10+5"
// becomes base "#10" and offset 5. The sum is formed in 64 bits and then wrapped to 32.
int32_t TXcript::GetValue(std::string_view text) const {
  int64_t offset = 0;
  std::string_view base = text;
  size_t p = text.find('+');
  if (p != std::string_view::npos) {
    offset = StrToInt(After(text, p + 1));
    base = text.substr(0, p);
  } else if ((p = text.find('-')) != std::string_view::npos) {
    offset = -static_cast<int64_t>(StrToInt(After(text, p + 1)));
    base = text.substr(0, p);
  }
  int64_t value = base.find('#') != std::string_view::npos ? Var(base) : StrToInt(base);
  return Wrap(value + offset);
}

bool TXcript::TestCondition(std::string_view cond) const {
  if (cond.empty()) return true;
  // Drops the first and last byte, the brackets in "(#5=3)", without checking what they are.
  std::string_view s = cond.size() >= 2 ? cond.substr(1, cond.size() - 2) : std::string_view();
  enum { opEq, opLt, opGt, opNe, opAnd, opNotAnd } op;
  std::string_view left, right;
  size_t p;
  // The two-character operators are tried first, since their characters are also single operators:
  // "<>" contains '<' and '>', and "^&" contains '&'.
  if ((p = s.find("<>")) != std::string_view::npos) {
    op = opNe;
    left = s.substr(0, p);
    right = After(s, p + 2);
  } else if (int q = Pos("^&", s); q > 0) {  // "^" can be a trail byte: search by characters
    // Pos counts from 1, so q - 1 is the length of the left side and q + 1 the offset after the
    // operator. In "#5^&4", q is 3, which leaves "#5" and "4".
    op = opNotAnd;
    left = s.substr(0, static_cast<size_t>(q - 1));
    right = After(s, static_cast<size_t>(q + 1));
  } else {
    // The split lies at the sum of the 1-based positions of the four operators, so exactly one of
    // them may occur; "<=" leaves an operator in the left side, which then fails to convert.
    size_t lt = s.find('<'), gt = s.find('>'), eq = s.find('='), an = s.find('&');
    auto pos1 = [](size_t q) { return q == std::string_view::npos ? size_t{0} : q + 1; };
    size_t sum = pos1(lt) + pos1(gt) + pos1(eq) + pos1(an);
    op = eq != std::string_view::npos ? opEq : lt != std::string_view::npos ? opLt
         : gt != std::string_view::npos ? opGt : opAnd;
    // With "#5=3", '=' has position 3, so the sum is 3, the left side is the first 2 bytes and the
    // right side starts at offset 3. The min keeps the length inside s when several operators make
    // the sum too large.
    left = sum == 0 ? std::string_view() : s.substr(0, std::min(sum - 1, s.size()));
    right = After(s, sum);
  }
  int32_t a = GetValue(left);
  int32_t b = GetValue(right);
  switch (op) {
    case opEq: return a == b;
    case opLt: return a < b;
    case opGt: return a > b;
    case opNe: return a != b;
    // True when the left value has all bits of the right one: 6&2 holds, while 6&3 does not,
    // because 6 & 3 is 2.
    case opAnd: return (a & b) == b;
    case opNotAnd: return (a & b) != b;
  }
  return false;
}

void TXcript::Store(std::string_view target, int32_t value) {
  if (target.find('#') == std::string_view::npos) return;  // not a variable: nothing changes
  Var(target) = value;
}

// ---------------------------------------------------------------------------------------------------
// Labels and jumps

int TXcript::FindLabel(std::string_view name) const {
  // Script jumps name the label without its colon: GOTO start looks for a line whose first field
  // is ":START".
  std::string label = ":" + UpperCaseSjis(name);
  const int count = LineCount();
  for (int i = 0; i < count; ++i) {
    if (table_[static_cast<size_t>(i)].Fields[0] == label) return i;
  }
  return -1;
}

bool TXcript::GotoLabel(std::string_view name) {
  int t = FindLabel(name);
  // A missing label leaves PC and ReadSkip alone, so a GOTO to it simply continues with the next
  // line.
  if (t < 0) return false;
  PC->PC = t;
  ReadSkip = false;
  std::string label(table_[static_cast<size_t>(t)].Field(0));
  // The first arrival at a label records it in ConfigStrings, colon included. ReadSkip can become
  // true only for a label recorded before.
  if (ConfigStrings.IndexOf(label) < 0) {
    ConfigStrings.Add(label);
  } else if (GameSettings[8] == 1) {
    ReadSkip = true;
  }
  return true;
}

void TXcript::EndOrderly(int i, const char* what) {
  DebugLog(Describe(i) + ": " + what + "; the script ends");
  // Step adds one more, which still lies past the last line, so the next line lookup finds none
  // and OnEnd is called.
  PC->PC = LineCount();
}

// ---------------------------------------------------------------------------------------------------
// Execution

bool TXcript::Execute(int i) {
  TXcriptLine& l = table_[static_cast<size_t>(i)];
  int32_t& pc = PC->PC;
  const int count = LineCount();
  switch (codes_[static_cast<size_t>(i)]) {
    case cIf: {
      if (deepIf_[static_cast<size_t>(i)]) {
        EndOrderly(i, "more than 8 open IF blocks");
        return true;
      }
      bool r = true;
      // TestCondition stands left of && so that each field is evaluated even after a false one,
      // and a malformed later condition still raises its error. Empty fields count as true, so an
      // IF without conditions holds.
      for (int f = 1; f < TXcriptLine::FieldCount; ++f) r = TestCondition(l.Field(f)) && r;
      l.CondResult = r;
      return true;
    }
    case cThen:
    case cElse: {
      bool isThen = codes_[static_cast<size_t>(i)] == cThen;
      // OwnerIf can also come from RestoreIfState, so its range and the code of the line it names
      // are checked before it is used as an index.
      if (l.OwnerIf < 0 || l.OwnerIf >= count || codes_[static_cast<size_t>(l.OwnerIf)] != cIf) {
        throw EXcriptError(std::string(isThen ? "THEN" : "ELSE") + " without its IF");
      }
      bool cond = table_[static_cast<size_t>(l.OwnerIf)].CondResult;
      // When the branch is to run, execution falls into it. After a THEN branch the ELSE line is
      // reached with a true condition and takes the search below to its ENDIF.
      if (isThen ? cond : !cond) return true;
      for (int t = i + 1; t < count; ++t) {
        int8_t c = codes_[static_cast<size_t>(t)];
        int d = table_[static_cast<size_t>(t)].IfDepth;
        // The depth test passes over nested blocks. For a THEN at depth 1, an inner ELSE has depth
        // 2 and an inner ENDIF depth 1, while its own ENDIF has 0. Stopping on the ELSE line makes
        // Step go on with the first line of the ELSE branch.
        if ((isThen && c == cElse && d == l.IfDepth) || (c == cEndIf && d == l.IfDepth - 1)) {
          pc = t;
          return true;
        }
      }
      EndOrderly(i, isThen ? "no ELSE or ENDIF for this THEN" : "no ENDIF for this ELSE");
      return true;
    }
    case cEndIf:
    case cHappend:
    case cSampend:
      return true;
    case cGoto:
      GotoLabel(l.Field(1));
      return true;
    case cGosub: {
      // Holds the GOSUB line itself; RETURN restores it and the increment in Step leads to the
      // line after. There is one slot and no stack, so an inner GOSUB replaces the outer return
      // line.
      GosubReturn = i;
      // Uses FindLabel rather than GotoLabel, so a subroutine call does not touch ReadSkip or the
      // recorded labels.
      int t = FindLabel(l.Field(1));
      if (t >= 0) pc = t;
      return true;
    }
    case cReturn:
      pc = GosubReturn;
      return true;
    case cEnd:
      pc = count;
      return true;
    case cSet:
    case cSetV: {
      // Field 2 is not read, which leaves room for a sign as in "SET #5 = 7". The value goes
      // through Var or StrToInt and not GetValue, so no "+k" offset is split off.
      std::string_view v = l.Field(3);
      int32_t value = v.find('#') != std::string_view::npos ? Var(v) : StrToInt(v);
      Store(l.Field(1), value);
      return true;
    }
    case cAdd: {
      std::string name(l.Field(1));
      if (OnAddFile && OnAddFile(name)) {
        int n = AppendFile(name);
        if (n >= 0) {
          DebugLog(IntToStr(n) + " is Add");
          // The current line keeps its index, so Step continues with the line after the ADD. If
          // this throws, the table is complete and SkipFailedLine moves past the ADD.
          Prepare();
        }
      }
      return true;
    }
    case cSwitch: {
      int32_t v = GetValue(l.Field(1));
      // Kept in the state block because a CASE line reached later by running on compares itself
      // with this value.
      PC->SwitchValue = v;
      for (int t = i + 1; t < count; ++t) {
        int8_t c = codes_[static_cast<size_t>(t)];
        // Takes the first matching CASE or the first ENDSWITCH below, without counting nested
        // SWITCH blocks. Landing on ENDSWITCH steps over it, so an unmatched SWITCH does not end
        // the frame there.
        if (c == cEndSwitch || (c == cCase && StrToInt(table_[static_cast<size_t>(t)].Field(1)) == v)) {
          pc = t;
          return true;
        }
      }
      EndOrderly(i, "no CASE or ENDSWITCH for this SWITCH");
      return true;
    }
    case cCase: {
      // Reached when execution runs into a CASE line, for example from a CASE body with no
      // ENDCASE; a match chosen by SWITCH continues on the line after it.
      if (StrToInt(l.Field(1)) == PC->SwitchValue) return true;
      for (int t = i + 1; t < count; ++t) {
        if (codes_[static_cast<size_t>(t)] == cEndCase) {
          pc = t;
          return true;
        }
      }
      EndOrderly(i, "no ENDCASE for this CASE");
      return true;
    }
    case cEndCase: {
      for (int t = i + 1; t < count; ++t) {
        if (codes_[static_cast<size_t>(t)] == cEndSwitch) {
          pc = t;
          return true;
        }
      }
      EndOrderly(i, "no ENDSWITCH for this ENDCASE");
      return true;
    }
    case cInc:
    case cDec:
    case cMul:
    case cDiv:
    case cMod: {
      const int8_t c = codes_[static_cast<size_t>(i)];
      // Only INC and DEC have a default operand, 1. The value is evaluated before the target is
      // looked at, so a bad operand raises an error even when the target is not a variable.
      int64_t v = (c == cInc || c == cDec) && l.Field(2).empty() ? 1 : GetValue(l.Field(2));
      std::string_view target = l.Field(1);
      if (target.find('#') == std::string_view::npos) return true;  // not a variable: nothing changes
      int32_t& var = Var(target);
      int64_t old = var;
      // -2147483648 div -1 wraps as the 32-bit result would; its remainder is 0.
      switch (c) {
        case cInc: var = Wrap(old + v); break;
        case cDec: var = Wrap(old - v); break;
        case cMul: var = Wrap(old * v); break;
        // A zero divisor leaves the variable unchanged, for MOD as well.
        case cDiv: if (v != 0) var = Wrap(old / v); break;
        default: if (v != 0) var = Wrap(old % v); break;
      }
      return true;
    }
    default: {
      // ENDSWITCH, a label line, an unknown word or a host command: the step ends.
      CurrentOp = FindCommand(l.Field(0));
      if (CurrentOp) {
        // Recorded before Run, so that SkipFailedLine can tell that this line started the command
        // if its handler throws.
        currentOpLine_ = i;
        CurrentOp->Run(l);
      }
      return false;
    }
  }
}

bool TXcript::Step() {
  // Both are reset first because SkipFailedLine reads them to learn which line failed and whether
  // it was a repeated call.
  runningLine_ = -1;
  rerun_ = false;
  if (CurrentOp && CurrentOp->State != -1) {
    statements_ = 0;
    rerun_ = true;
    runningLine_ = currentOpLine_;
    // Run writes to LineCopy, so the handler is given a separate copy that does not change under
    // it.
    TXcriptLine copy = CurrentOp->LineCopy;
    CurrentOp->Run(copy);
    return true;
  }
  int32_t& pc = PC->PC;
  if (pc < 0) {
    // Only a damaged save holds a negative position.
    DebugLog("script position " + IntToStr(pc) + " is before the first line; starting at line 0");
    pc = 0;
  }
  if (pc < LineCount()) {
    // Saved because Execute may move pc, while the messages still need the line that ran.
    const int i = pc;
    runningLine_ = i;
    if (DebugSink::Get().Active()) DebugLog((*Lines)[i]);
    bool statement = Execute(i);
    // Comes after Execute, so a jump target is stepped over. A repeated command call returns
    // earlier without it, since the counter passed the command's line when it started.
    ++PC->PC;
    if (!statement) {
      statements_ = 0;
      return true;
    }
    // The count runs on over successive Step calls and is cleared whenever one yields, so a loop
    // made of statements alone cannot hold the frame forever.
    if (++statements_ >= StatementLimit) {
      DebugLog(Describe(i) + ": " + IntToStr(StatementLimit) + " statements in one frame; yielding");
      statements_ = 0;
      return true;
    }
    return false;
  }
  statements_ = 0;
  // The counter stays past the end, so OnEnd is called again in later frames until the host moves
  // it or loads a script.
  if (OnEnd) OnEnd(*this);
  return true;
}

void TXcript::SkipFailedLine(const std::exception& error) {
  const int line = runningLine_;
  DebugLog("script error: " + Describe(line) + ": " + error.what());
  statements_ = 0;
  // Aborts only an unfinished command that itself failed, either in a repeated call or on the line
  // that started it. Otherwise Step would call it again in the next frame.
  if (CurrentOp && CurrentOp->State != -1 && (rerun_ || currentOpLine_ == line)) CurrentOp->Abort();
  // Set from the saved line because the throw skipped the increment in Step and may have followed
  // a jump. In a repeated call the counter is already past the command, and an error from OnEnd
  // has no line to skip.
  if (!rerun_ && line >= 0) PC->PC = line + 1;
  runningLine_ = -1;
  rerun_ = false;
}

void TXcript::RunFrame() {
  try {
    while (!Step()) {
    }
  } catch (const std::exception& e) {
    SkipFailedLine(e);
  }
}

// ---------------------------------------------------------------------------------------------------

void TXcript::SaveIfState(int32_t* ownerIf, uint8_t* condResult) const {
  // Both arrays must have room for MaxLines entries, since unused slots are written too.
  for (int i = 0; i < MaxLines; ++i) {
    ownerIf[i] = table_[static_cast<size_t>(i)].OwnerIf;
    condResult[i] = table_[static_cast<size_t>(i)].CondResult ? 1 : 0;
  }
}

// Must follow Prepare on the same script, because that pass sets OwnerIf of THEN and ELSE lines
// anew. CondResult lets a game restored inside an IF block still choose the right branch at its
// ELSE.
void TXcript::RestoreIfState(const int32_t* ownerIf, const uint8_t* condResult) {
  for (int i = 0; i < MaxLines; ++i) {
    table_[static_cast<size_t>(i)].OwnerIf = ownerIf[i];
    table_[static_cast<size_t>(i)].CondResult = condResult[i] != 0;
  }
}
