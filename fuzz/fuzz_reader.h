#pragma once
// Values taken from the front of a fuzzer's input: four bytes each, fewer at its end, 0 when none.
#include <cstddef>
#include <cstdint>
#include <cstring>

struct TFuzzReader {
  const uint8_t* data;
  size_t size;
  int32_t Int() {
    int32_t v = 0;
    const size_t n = size < 4 ? size : 4;
    std::memcpy(&v, data, n);
    data += n;
    size -= n;
    return v;
  }
};
