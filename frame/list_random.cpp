/*
 * Keeps running totals as values are added, and picks the value whose range holds a random number
 * below the total.
 */
#include "frame/list_random.h"

#include <climits>

#include "frame/random.h"

void TListRandom::Add(int value, int weight) {
  const long long total = static_cast<long long>(Cumulative.back()) + (weight > 0 ? weight : 0);
  Values.push_back(value);
  Cumulative.push_back(total > INT_MAX ? INT_MAX : static_cast<int>(total));
}

int TListRandom::Pick() const {
  const int total = Cumulative.back();
  int r = 0;
  if (total > 0) r = RandomSource ? RandomSource(total) : Random(total);
  const int fallback = Values.size() == 1 ? Values[0] : -1;
  // Weights 3 and 1 give totals 0, 3, 4, so r = 3 picks the second value. A weight of 0 makes an
  // empty range that is never hit.
  for (size_t i = 0; i + 1 < Cumulative.size(); ++i) {
    if (Cumulative[i] <= r && r < Cumulative[i + 1]) return Values[i + 1];
  }
  return fallback;
}

void TListRandom::Clear() {
  Cumulative.assign(1, 0);
  Values.assign(1, 0);
}
