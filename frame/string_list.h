#pragma once
// The platform's string list: an ordered list of CP932 strings.
#include <string>
#include <string_view>
#include <vector>

class TStringList {
 public:
  std::vector<std::string> Items;

  int Count() const { return static_cast<int>(Items.size()); }
  bool Empty() const { return Items.empty(); }
  int Add(std::string s) {
    Items.push_back(std::move(s));
    return Count() - 1;
  }
  void Insert(int index, std::string s) { Items.insert(Items.begin() + index, std::move(s)); }
  void Delete(int index) { Items.erase(Items.begin() + index); }
  void Clear() { Items.clear(); }
  // Index of the first string equal to s (byte for byte), -1 when none.
  int IndexOf(std::string_view s) const {
    for (size_t i = 0; i < Items.size(); ++i) {
      if (Items[i] == s) return static_cast<int>(i);
    }
    return -1;
  }
  std::string& operator[](int i) { return Items[static_cast<size_t>(i)]; }
  const std::string& operator[](int i) const { return Items[static_cast<size_t>(i)]; }
};
