#pragma once
// The fuzzers' master data: the mini world's five CSV files, with the input's first byte picking
// the file the rest replaces (or, from 5 on, the rest cut at form feeds into all five files).
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "tests/slg/world_fixture.h"

inline const char* const FuzzFileNames[5] = {"AreaData.csv", "CampData.csv", "InstData.csv", "ArmsData.csv", "ButaiData.csv"};

inline std::map<std::string, std::string> FuzzMasterFiles(const uint8_t* data, size_t size) {
  static const std::map<std::string, std::string> base = [] {
    TMiniWorld w;
    std::map<std::string, std::string> out;
    for (const char* name : FuzzFileNames) out[name] = w.Text(name);
    return out;
  }();
  std::map<std::string, std::string> files = base;
  if (size == 0) return files;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] % 6 < 5) {
    files[FuzzFileNames[data[0] % 6]] = text;
  } else {
    size_t from = 0;
    for (const char* name : FuzzFileNames) {
      const size_t cut = text.find('\f', from);
      files[name] = text.substr(from, cut == std::string::npos ? std::string::npos : cut - from);
      from = cut == std::string::npos ? text.size() : cut + 1;
    }
  }
  return files;
}

// A text source over files (which must outlive it).
inline TTextSource FuzzSource(const std::map<std::string, std::string>& files) {
  return [&files](const std::string& name, TStringList& lines) {
    const auto it = files.find(name);
    if (it == files.end()) return false;
    lines.SetText(it->second);
    return true;
  };
}
