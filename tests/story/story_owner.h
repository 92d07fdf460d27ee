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
  int32_t Cue = -1;              // the story cue (ScriptVars element 1002) it starts the story at
  TSLGWorld* World = nullptr;    // the world it gives the story
  void Update(TObject* Sender, int LagCount) override {
    TMode::Update(Sender, LagCount);
    if (State == 0) {
      ScriptVars[1002] = Cue;
      ScriptFileName = script_;
      SerifFileName = serif_;
      StartLabel = label_;
      StoryMode = new TAdvMode(this);
      StoryMode->LinkPointer(&StoryMode);
      StoryMode->World = World;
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
