#pragma once
// The mini world for weapons offers: its camps 0-5 plus camps 6 "オランダ" (allied with ドイツ) and 7
// "ベルギー" (allied with イギリス), 1000 money each and empty product lists; every arms row
// undeveloped, so a test marks the ones it offers.
#include <algorithm>
#include <iterator>

#include "slg/master_data.h"
#include "story/story_globals.h"
#include "tests/slg/world_fixture.h"

inline void AddLicenseCamp(int n, const char* name, int32_t alliance) {
  CampInfo& c = CampInfoTable[n];
  c = CampInfo{};
  c.Index = n;
  c.Name.Set(name);
  c.AllianceMask = alliance;
  c.CapitalName.Set("-1");
  c.Money = 1000;
  c.Products[0].Set("-1");
}

// Starts the mini world (ScriptVars cleared) with the two camps when extra is set.
inline void StartLicenseWorld(TMiniWorld& mini, bool extra = true) {
  mini.Start();
  std::fill(std::begin(ScriptVars), std::end(ScriptVars), 0);
  for (int k = 0; k < ArmsCount; ++k) ArmInfoTable[k].DevState = 0;
  if (!extra) return;
  AddLicenseCamp(6, "オランダ", 1);
  AddLicenseCamp(7, "ベルギー", 2);
  CampCount = 8;
  mini.World.BuildWorld();
  mini.World.RelinkButai();
}
