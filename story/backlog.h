#pragma once
// The backlog: the raw dialogue-table row of every message shown, oldest first, at most 251 of them.
// Pos is the message shown from the backlog; it equals Count outside the backlog (and Count - 1 while
// the newest message waits for its click).
#include <string>

#include "frame/string_list.h"

class TBacklog {
 public:
  static constexpr int Keep = 251;

  TStringList Lines;
  int Count = 0;
  int Pos = 0;

  // Appends a row; a full backlog first drops its oldest entry (Count and Pos move with it).
  void Add(const std::string& row);
  // The back button: one message back; false (nothing changes) at the first entry.
  bool Back();
  // Leaves the backlog: Pos back on Count.
  void Leave() { Pos = Count; }
  // The row at Pos, or an empty row when Pos is out of range.
  const std::string& Entry() const;
};
