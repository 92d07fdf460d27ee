/*
 * Keeps a capped list of message rows and a position in it; Count follows the list's length, so
 * change both together.
 */
#include "story/backlog.h"

void TBacklog::Add(const std::string& row) {
  if (Count >= Keep && Lines.Count() > 0) {
    Lines.Delete(0);
    --Count;
    if (Pos > 0) --Pos;
  }
  Lines.Add(row);
  ++Count;
}

bool TBacklog::Back() {
  if (Pos <= 0) return false;
  --Pos;
  return true;
}

const std::string& TBacklog::Entry() const {
  static const std::string empty;
  if (Pos < 0 || Pos >= Lines.Count()) return empty;
  return Lines[Pos];
}
