#pragma once
// The story scripts' interpreter. A script is a text of one statement or command per line, fields
// separated by single blanks. TXcript filters and tokenizes it once into a fixed table of line
// records (the prepare pass), then runs it step by step under its host, the story mode:
//
//   - the 22 statement words (IF THEN ELSE ENDIF GOTO END SET ADD SWITCH CASE ENDCASE INC DEC MUL DIV
//     MOD ENDSWITCH HAPPEND SET_V GOSUB RETURN SAMPEND) run back to back within one frame;
//   - a label line (":NAME"), ENDSWITCH and an unknown word do nothing but end the frame's stepping;
//   - every other word is a host command registered by the host: it starts in the frame that reaches
//     it and is called once a frame until its handler calls Finish().
//
// Variables are the integers of ScriptVars, written "#n" (n in 0..1299, checked).
//
// Registering host commands (before the first prepare pass: the line filter keeps a command line
// only when the command's name is registered):
//
//   script.RegisterCommand("DRAWBG", [this](TXcriptOperation& op, const TXcriptLine& line) {
//     if (op.State == 0) { ...start, using line.Field(1)...; op.State = 1; }
//     else if (done) op.Finish();      // the next line runs in the next frame
//   });
//   script.RegisterCommand("WAIT", &TAdvMode::CmdWAIT, this);   // member form
//   script.RegisterOperation("DISPLAYMSGG", std::make_unique<MyOperation>(...));  // own Abort()
//
// A handler's first call sees the executed line with all ten fields and op.State == 0; every later
// call sees the operation's copy of fields 0 to 7 (fields 8 and 9 empty there).
//
// Errors: a malformed number raises EConvertError, any other fault of a line (a bad "#n", a THEN
// without its IF) EXcriptError. RunFrame() is the story mode's per-frame call: it steps until the
// frame must yield, and a script error is written to DebugLog (file, line, text), the line skipped,
// and the game goes on.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "frame/short_string.h"
#include "frame/string_list.h"
#include "story/story_globals.h"

// A fault of a script line that is not a malformed number.
class EXcriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One prepared script line: ten fields (field 0 the word, upper-cased) and the IF bookkeeping.
struct TXcriptLine {
  static constexpr int FieldCount = 10;
  ShortString<64> Fields[FieldCount];
  int32_t IfDepth;     // IF blocks open after this line
  int32_t OwnerIf;     // THEN and ELSE: the index of the owning IF line (-1 none)
  bool CondResult;     // IF: the result of its last evaluation

  std::string_view Field(int i) const { return i >= 0 && i < FieldCount ? Fields[i].View() : std::string_view(); }
};

class TXcriptOperation {
 public:
  using Handler = std::function<void(TXcriptOperation& op, const TXcriptLine& line)>;

  explicit TXcriptOperation(Handler handler = {});
  virtual ~TXcriptOperation() = default;
  TXcriptOperation(const TXcriptOperation&) = delete;
  TXcriptOperation& operator=(const TXcriptOperation&) = delete;

  // Copies fields 0 to 7 of line into LineCopy, makes an idle operation's State 0 and calls the
  // handler with line.
  virtual void Run(const TXcriptLine& line);
  // The command is complete: State -1, SubIndex 0; it also ends the restore of a loaded game
  // (LoadedSaveSlot := 0).
  virtual void Finish();
  // Ends the command at once (Esc, or a script error in its handler). Finish unless overridden.
  virtual void Abort();

  bool Running() const { return State != -1; }

  int32_t State = 0;      // -1 idle or finished, 0 on the first call, other values the handler's
  int32_t SubIndex = 0;   // a second counter for the handler
  TXcriptLine LineCopy{};
  Handler OnRun;
};

class TXcript {
 public:
  static constexpr int MaxLines = ScriptLineSlots;     // line table slots
  static constexpr int MaxOpenIfs = 8;
  static constexpr int MaxStatementsPerFrame = 100000; // a statement-only loop yields after these
  static constexpr int StatementCount = 22;
  static constexpr int FilterWordCount = 17;           // the statement words the line filter knows
  static const std::array<const char*, StatementCount> XcriptKeywords;

  // Loads a text file by name into out (one string per line); false when it is not found.
  using TextLoader = std::function<bool(const std::string& name, TStringList& out)>;

  TXcript();
  virtual ~TXcript();
  TXcript(const TXcript&) = delete;
  TXcript& operator=(const TXcript&) = delete;

  // Host links. Lines is owned by the host; Vars points at 1300 integers; PC at the saved block whose
  // PC field is the next line and SwitchValue the last SWITCH's value. By default the interpreter uses
  // its own list and the globals ScriptVars and ScriptStateBlock.
  TStringList* Lines;
  int32_t* Vars = ScriptVars;
  TScriptStateBlock* PC = &ScriptStateBlock;
  std::function<void(TXcript& sender)> OnEnd;                  // a step found no line left
  std::function<bool(const std::string& fileName)> OnAddFile;  // admits or refuses an ADD
  // Where LoadScript and ADD read text. Defaults to the game's text loader (the "text\" folder,
  // then Text.nsr); tests put their own here.
  TextLoader Loader;
  // The game's text loader.
  static bool LoadText(const std::string& name, TStringList& out);

  // Registers a host command under name (upper-cased). A second registration of a name is a
  // programming error (std::logic_error).
  TXcriptOperation& RegisterCommand(std::string_view name, TXcriptOperation::Handler handler);
  template <class Host>
  TXcriptOperation& RegisterCommand(std::string_view name, void (Host::*fn)(TXcriptOperation&, const TXcriptLine&),
                                    Host* host) {
    return RegisterCommand(name, [fn, host](TXcriptOperation& op, const TXcriptLine& line) { (host->*fn)(op, line); });
  }
  // Registers an operation of the host's own class (for example with its own Abort).
  TXcriptOperation& RegisterOperation(std::string_view name, std::unique_ptr<TXcriptOperation> op);
  TXcriptOperation* FindCommand(std::string_view name) const;
  const std::vector<std::string>& CommandNames() const { return commandNames_; }

  // PC := 0, GosubReturn := 0; Lines := the file's lines, leading white space removed; prepare pass. False (with a
  // DebugLog line) when the file is not found: Lines is then empty. Prepare errors are thrown.
  bool LoadScript(const std::string& fileName);
  // Appends a file's lines (leading white space removed) to Lines without preparing; the count of
  // lines, or -1 (with a DebugLog line) when the file is not found.
  int AppendFile(const std::string& fileName);
  // The prepare pass over Lines (or over lines, which then becomes Lines). The table is always
  // complete afterwards; the faults found (a bad IF condition, a ninth open IF, more than 13000
  // lines) are kept in PrepareErrors and the first is thrown as EXcriptError naming file, line and
  // text.
  void Prepare();
  void Prepare(TStringList& lines);
  std::vector<std::string> PrepareErrors;

  // Runs until the host must yield the frame; true: stop stepping for this frame.
  virtual bool Step();
  // The story mode's per-frame call: Step until it returns true. A script error is written to
  // DebugLog, its line skipped (a failing command aborted), and the frame ends.
  void RunFrame();
  // What RunFrame does with an error that escaped Step (for hosts that call Step themselves).
  void SkipFailedLine(const std::exception& error);

  // GOTO with the read-label bookkeeping: PC := the label line, so the line after it runs next;
  // false (PC unchanged) when there is no such label. Also the story mode's start at StartLabel.
  bool GotoLabel(std::string_view name);
  // Index of the first label line ":" + name (upper-cased) from the top, -1 when none.
  int FindLabel(std::string_view name) const;

  int LineCount() const { return Lines ? Lines->Count() : 0; }
  int32_t& ProgramCounter() { return PC->PC; }
  TXcriptLine& Line(int i) { return table_[static_cast<size_t>(i)]; }
  const TXcriptLine& Line(int i) const { return table_[static_cast<size_t>(i)]; }
  // Statement code of a prepared line (index into XcriptKeywords), -1 for any other word.
  int Code(int i) const { return codes_[static_cast<size_t>(i)]; }

  // The IF state of all 13000 line slots, as the save file holds it.
  void SaveIfState(int32_t* ownerIf, uint8_t* condResult) const;
  void RestoreIfState(const int32_t* ownerIf, const uint8_t* condResult);

  // Operand value: "#n" or an integer, with an optional "+k" or "-k" offset.
  int32_t GetValue(std::string_view text) const;
  // One IF condition "(left op right)"; empty is true.
  bool TestCondition(std::string_view cond) const;
  // Splits text into the ten fields of line (field 0 upper-cased); leaves the IF fields alone.
  static void TokenizeLine(std::string_view text, TXcriptLine& line);
  // The line filter: would the prepare pass keep this (left-trimmed) text?
  bool Retains(std::string_view text) const;
  // "file(physical line) [index]: text", for messages about retained line i.
  std::string Describe(int i) const;

  // Statements after which one frame's stepping yields (MaxStatementsPerFrame; lower in fuzzing).
  int StatementLimit = MaxStatementsPerFrame;
  // Shown in messages: the script loaded last (a host that builds Lines itself sets it).
  std::string FileName;
  TXcriptOperation* CurrentOp = nullptr;
  int32_t GosubReturn = 0;

 protected:
  // Runs line i; true when the next line runs in the same step.
  bool Execute(int i);

 private:
  struct Origin {
    int File;     // index into originFiles_, -1 unknown
    int Number;   // 1-based line of that file
  };
  static std::string TrimLeft(std::string_view s);
  int VarIndex(std::string_view ref) const;        // the checked n of "...#n"
  int32_t& Var(std::string_view ref) const;
  void Store(std::string_view target, int32_t value);
  void EndOrderly(int i, const char* what);
  void RebuildFilterWords();
  int NoteFile(const std::string& name);

  TStringList ownLines_;
  std::vector<TXcriptLine> table_;
  std::vector<int8_t> codes_;
  std::vector<uint8_t> deepIf_;  // 1 for an IF beyond the eighth open one
  std::vector<std::unique_ptr<TXcriptOperation>> operations_;
  std::vector<std::string> commandNames_;
  std::unordered_map<std::string, TXcriptOperation*> commands_;
  std::array<std::vector<std::string>, 256> filterWords_;  // by first byte
  std::vector<std::string> originFiles_;
  std::vector<Origin> origins_;   // parallel to *Lines when known
  int statements_ = 0;            // statements run since the step last yielded
  int runningLine_ = -1;          // line executed by the current Step call
  bool rerun_ = false;            // the current Step call re-runs a command
  int currentOpLine_ = -1;        // the line that started CurrentOp
};
