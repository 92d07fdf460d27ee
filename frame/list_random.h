#pragma once
// A weighted random choice: values added with weights, one picked over the running totals.
#include <functional>
#include <vector>

class TListRandom {
 public:
  // Both lists start with one 0 entry: Values[i + 1] owns the range Cumulative[i] (included) to
  // Cumulative[i + 1] (excluded).
  std::vector<int> Cumulative{0};
  std::vector<int> Values{0};
  // The source of r in 0..n-1; the process-wide generator when empty (tests put their own here).
  std::function<int(int)> RandomSource;

  TListRandom() = default;
  explicit TListRandom(std::function<int(int)> source) : RandomSource(std::move(source)) {}

  // A negative weight counts as 0; the running total stops at the largest int.
  void Add(int value, int weight);
  // A value with probability weight / total; -1 when every weight was 0; 0 when nothing was added.
  int Pick() const;
  int Count() const { return static_cast<int>(Values.size()) - 1; }
  void Clear();
};
