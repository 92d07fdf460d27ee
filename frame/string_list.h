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
  // Replaces the lines with those of text: a line ends at CR LF, CR or LF; a last line without an
  // end is kept, a final end adds no empty line, a NUL byte ends the text. No character conversion.
  void SetText(std::string_view text) {
    Items.clear();
    size_t i = 0, n = text.size();
    while (i < n && text[i] != '\0') {
      size_t start = i;
      while (i < n && text[i] != '\r' && text[i] != '\n' && text[i] != '\0') ++i;
      Items.emplace_back(text.substr(start, i - start));
      if (i < n && text[i] == '\r') {
        ++i;
        if (i < n && text[i] == '\n') ++i;
      } else if (i < n && text[i] == '\n') {
        ++i;
      }
    }
  }
  // Every line followed by CR LF.
  std::string Text() const {
    std::string out;
    for (const auto& line : Items) {
      out += line;
      out += "\r\n";
    }
    return out;
  }
  std::string& operator[](int i) { return Items[static_cast<size_t>(i)]; }
  const std::string& operator[](int i) const { return Items[static_cast<size_t>(i)]; }
};
