#pragma once
// A script interpreter over its own variables and position, loading scripts from a map of texts,
// with host commands that write a trace.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "frame/config.h"
#include "frame/debug_log.h"
#include "story/story_globals.h"
#include "story/xcript.h"

class ScriptTest : public ::testing::Test {
 protected:
  int32_t vars[ScriptVarCount] = {};
  TScriptStateBlock block = {};
  TXcript x;
  std::map<std::string, std::vector<std::string>> files;
  std::vector<std::string> trace;  // "frame:text" entries
  int frame = 0;
  int ends = 0;

  void SetUp() override {
    x.Vars = vars;
    x.PC = &block;
    x.Loader = [this](const std::string& name, TStringList& out) {
      auto it = files.find(name);
      if (it == files.end()) return false;
      out.Items = it->second;
      return true;
    };
    x.OnEnd = [this](TXcript&) { ++ends; };
    // MARK tag: writes the tag and finishes at once.
    x.RegisterCommand("MARK", [this](TXcriptOperation& op, const TXcriptLine& line) {
      trace.push_back(std::to_string(frame) + ":" + std::string(line.Field(1)));
      op.Finish();
    });
    ConfigStrings.Clear();
    GameSettings[8] = 0;
    ReadSkip = false;
    LoadedSaveSlot = 0;
  }

  // Loads lines as "t.txt"; false when the prepare pass reports a fault.
  bool Load(std::vector<std::string> lines) {
    files["t.txt"] = std::move(lines);
    try {
      x.LoadScript("t.txt");
    } catch (const EXcriptError&) {
      return false;
    }
    return true;
  }
  // One frame of the story mode.
  void Frame() {
    ++frame;
    x.RunFrame();
  }
  // Frames until the script has ended (or a limit passed).
  void RunToEnd(int limit = 100) {
    const int start = frame;
    while (ends == 0 && frame - start < limit) Frame();
  }
  std::vector<std::string> Tags() const {
    std::vector<std::string> t;
    for (const auto& e : trace) t.push_back(e.substr(e.find(':') + 1));
    return t;
  }
};
