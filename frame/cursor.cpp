/*
 * Turns the character picture of an arrow into a block of four-byte pixels and hands it to the
 * platform backend as the pointer image, with the hot spot at its top left pixel.
 */
#include "frame/cursor.h"

#include <cstdint>
#include <vector>

#include "platform/backend.h"

namespace {
// An arrow, 12 x 19: '#' outline, '.' fill, ' ' transparent; the hot spot is the tip.
const char* const kArrow[] = {
    "#           ", "##          ", "#.#         ", "#..#        ", "#...#       ", "#....#      ", "#.....#     ",
    "#......#    ", "#.......#   ", "#........#  ", "#.........# ", "#......#####", "#...#..#    ", "#..# #..#   ",
    "#.#  #..#   ", "##    #..#  ", "#     #..#  ", "       #..# ", "        ##  ",
};
}  // namespace

void InstallGameCursor() {
  // Must match kArrow: w is the length of its strings and h their number.
  constexpr int w = 12, h = 19;
  std::vector<uint8_t> bgra(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &bgra[(static_cast<size_t>(y) * w + x) * 4];
      switch (kArrow[y][x]) {
        case '#': p[0] = 0x20; p[1] = 0x18; p[2] = 0x10; p[3] = 0; break;     // dark brown outline
        case '.': p[0] = 0xB0; p[1] = 0xE0; p[2] = 0xF0; p[3] = 0; break;     // pale gold fill
        // The fourth byte is 255 for blank pixels and 0 for drawn ones, the reverse of ordinary
        // alpha.
        default: p[0] = p[1] = p[2] = 0; p[3] = 255; break;
      }
    }
  }
  platform::CurrentBackend().SetCursorImage(bgra.data(), w, h, 0, 0);
}
