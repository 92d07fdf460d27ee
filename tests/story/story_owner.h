#pragma once
// A stand-in owner for whole-program story tests: starts one story on its first update, as the
// strategy mode or the gallery does, and records the results it is given.
#include <cstdint>
#include <string>
#include <vector>

#include "frame/mode.h"
#include "story/adv.h"
#include "story/story_globals.h"

class TStoryOwner : public TMode {
 public:
  TStoryOwner(TMode* root, const char* name, std::string script, std::string serif, std::string label)
      : TMode(root), script_(std::move(script)), serif_(std::move(serif)), label_(std::move(label)) {
    Name = name;
    State = 0;
  }
  TAdvMode* StoryMode = nullptr;
  std::vector<int32_t> Results;
  void Update(TObject* Sender, int LagCount) override {
    TMode::Update(Sender, LagCount);
    if (State == 0) {
      ScriptVars[1002] = -1;
      ScriptFileName = script_;
      SerifFileName = serif_;
      StartLabel = label_;
      StoryMode = new TAdvMode(this);
      StoryMode->LinkPointer(&StoryMode);
      State = 1;
      return;
    }
    if (Result != -1) {
      Results.push_back(Result);
      Result = -1;
    }
  }

 private:
  std::string script_, serif_, label_;
};
