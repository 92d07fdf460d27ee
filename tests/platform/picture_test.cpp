/*
 * BMP and PNG images are put together byte by byte and decoded, so the decoders are held to the
 * formats and not just to our own encoders. The result is expected as top-down rows of B, G, R and
 * a zero byte, whatever the depth, row order or alpha of the file. The encoders are then run on a
 * gradient and read back through the same decoders. Files cut short or patched must be refused
 * with an error text.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/picture.h"

using platform::DecodedPicture;

namespace {

// Writes the low bytes of x, lowest first, as BMP stores its numbers.
void Put(std::vector<uint8_t>& v, uint32_t x, int bytes) {
  for (int i = 0; i < bytes; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
// PNG stores its numbers with the highest byte first.
void PutBE(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 3; i >= 0; --i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

// A BMP with a 40-byte header; rows given top-down, written in the order the height's sign says.
std::vector<uint8_t> MakeBmp(int w, int h, int bpp, const std::vector<std::vector<uint8_t>>& rowsTopDown,
                             const std::vector<uint32_t>& palette, bool topDown) {
  // BMP rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits are 72 bits, rounded up to
  // 96, so 12 bytes.
  const size_t stride = ((static_cast<size_t>(w) * bpp + 31) / 32) * 4;
  std::vector<uint8_t> v = {'B', 'M'};
  // The pixels follow the 14-byte file header, the 40-byte info header and 4 bytes per palette
  // entry; without a palette they start at 54.
  const uint32_t offset = 14 + 40 + static_cast<uint32_t>(palette.size()) * 4;
  Put(v, offset + static_cast<uint32_t>(stride * h), 4);
  Put(v, 0, 4);
  Put(v, offset, 4);
  Put(v, 40, 4);
  Put(v, static_cast<uint32_t>(w), 4);
  // A negative height marks rows stored from the top down.
  Put(v, static_cast<uint32_t>(topDown ? -h : h), 4);
  Put(v, 1, 2);
  Put(v, static_cast<uint32_t>(bpp), 2);
  // Compression 0, plain pixels. This field is at byte 30, where the RLE case below patches it.
  Put(v, 0, 4);
  Put(v, static_cast<uint32_t>(stride * h), 4);
  Put(v, 0, 4);
  Put(v, 0, 4);
  Put(v, static_cast<uint32_t>(palette.size()), 4);
  Put(v, 0, 4);
  // Low byte first, 0x00A0B0C0 lands in the file as C0 B0 A0 00, which is B, G, R and a spare
  // byte.
  for (uint32_t c : palette) Put(v, c, 4);
  for (int i = 0; i < h; ++i) {
    // In bottom-up order the first row written is the last one given, h - 1.
    auto row = rowsTopDown[static_cast<size_t>(topDown ? i : h - 1 - i)];
    row.resize(stride, 0);
    v.insert(v.end(), row.begin(), row.end());
  }
  return v;
}

// A PNG written chunk by chunk, so the tests can make the kinds our encoder never writes.
struct PngBuilder {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The length counts the data alone, while the CRC covers type and data but not the length; a
  // decoder checks both.
  void Chunk(const char* type, const std::vector<uint8_t>& data) {
    PutBE(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutBE(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
  }
  // Writes IHDR at once, since it has to be the first chunk. Chunks added before Finish therefore
  // land between it and the pixels, where gAMA, PLTE and tRNS belong. The three zeros are the
  // compression, filter and interlace methods.
  PngBuilder(int w, int h, int depth, int colourType) {
    std::vector<uint8_t> ihdr;
    PutBE(ihdr, static_cast<uint32_t>(w));
    PutBE(ihdr, static_cast<uint32_t>(h));
    ihdr.insert(ihdr.end(), {static_cast<uint8_t>(depth), static_cast<uint8_t>(colourType), 0, 0, 0});
    Chunk("IHDR", ihdr);
  }
  // rows: raw bytes of each row without the filter byte.
  std::vector<uint8_t> Finish(const std::vector<std::vector<uint8_t>>& rows) {
    std::vector<uint8_t> raw;
    for (const auto& r : rows) {
      // Filter type 0: the row's bytes are stored as they are.
      raw.push_back(0);
      raw.insert(raw.end(), r.begin(), r.end());
    }
    // compressBound gives the worst case; compress then sets n to the length really used, and the
    // buffer is cut to it.
    uLongf n = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> z(n);
    compress(z.data(), &n, raw.data(), static_cast<uLong>(raw.size()));
    z.resize(n);
    Chunk("IDAT", z);
    Chunk("IEND", {});
    return out;
  }
};

// Rows are read as packed, width * 4 bytes each with no padding.
std::vector<uint8_t> Px(const DecodedPicture& p, int x, int y) {
  const uint8_t* q = p.bgra.data() + (static_cast<size_t>(y) * p.width + x) * 4;
  return {q[0], q[1], q[2], q[3]};
}

using V = std::vector<uint8_t>;

TEST(Bmp, DecodesEveryDepthBothRowOrdersWithAZero) {
  const std::vector<uint32_t> pal2 = {0x00102030, 0x00A0B0C0};
  const std::vector<uint32_t> pal16 = {0, 0x00010203, 0x00040506, 0x00070809, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00FFEEDD};
  struct Case {
    const char* what;
    int bpp;
    // Packed depths keep the left pixel in the high bits: 0x12, 0x30 at 4 bits are palette entries
    // 1, 2 and 3, and entry 3, 0x00070809, comes out as B 9, G 8, R 7.
    std::vector<std::vector<uint8_t>> rows;  // 3 x 2, top-down
    std::vector<uint32_t> palette;
    V topLeft, topRight, bottomMid;  // expected B, G, R, A
  } cases[] = {
      {"1 bit", 1, {{0b10100000}, {0b01000000}}, pal2, {0xC0, 0xB0, 0xA0, 0}, {0xC0, 0xB0, 0xA0, 0}, {0xC0, 0xB0, 0xA0, 0}},
      {"4 bits", 4, {{0x12, 0x30}, {0xF1, 0x00}}, pal16, {3, 2, 1, 0}, {9, 8, 7, 0}, {3, 2, 1, 0}},
      {"8 bits", 8, {{1, 2, 3}, {0, 1, 0}}, pal16, {3, 2, 1, 0}, {9, 8, 7, 0}, {3, 2, 1, 0}},
      {"24 bits", 24, {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 0, 0, 10, 11, 12, 0, 0, 0}}, {}, {1, 2, 3, 0}, {7, 8, 9, 0}, {10, 11, 12, 0}},
      {"32 bits, fourth byte dropped", 32, {{1, 2, 3, 99, 4, 5, 6, 99, 7, 8, 9, 99}, {0, 0, 0, 0, 10, 11, 12, 255, 0, 0, 0, 0}}, {},
       {1, 2, 3, 0}, {7, 8, 9, 0}, {10, 11, 12, 0}},
  };
  for (const auto& c : cases) {
    // Both files hold the same picture, so the same pixels are expected. A decoder that ignored
    // the sign of the height would swap the rows in one of them.
    for (bool topDown : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (topDown ? " top-down" : " bottom-up"));
      auto file = MakeBmp(3, 2, c.bpp, c.rows, c.palette, topDown);
      DecodedPicture p;
      std::string error;
      ASSERT_TRUE(platform::DecodeBmp(file.data(), file.size(), p, &error)) << error;
      ASSERT_EQ(p.width, 3);
      ASSERT_EQ(p.height, 2);
      EXPECT_EQ(Px(p, 0, 0), c.topLeft);
      EXPECT_EQ(Px(p, 2, 0), c.topRight);
      EXPECT_EQ(Px(p, 1, 1), c.bottomMid);
    }
  }
}

TEST(Bmp, DamagedFilesAreRefusedWithoutHugeAllocations) {
  // Each 9-byte row is padded to 12, so the "pixels cut" case loses nothing but padding and must
  // still be refused.
  auto good = MakeBmp(3, 2, 24, {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {9, 8, 7, 6, 5, 4, 3, 2, 1}}, {}, false);
  // Overwrites one 4-byte header field in a copy: 10 is the pixel offset, 14 the header size, 18
  // the width, 22 the height and 30 the compression.
  auto patch = [&](size_t at, uint32_t v) {
    auto f = good;
    std::memcpy(f.data() + at, &v, 4);
    return f;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  } cases[] = {
      {"empty", {}},
      {"not BMP", V{'X', 'Y', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"pixels cut", V(good.begin(), good.end() - 3)},
      {"huge width", patch(18, 0x7FFFFFFF)},
      {"huge height", patch(22, 0x40000000)},
      {"pixel offset past the end", patch(10, 0xFFFFFFF0)},
      {"RLE", patch(30, 1)},
      {"16 bits", [&] { auto f = good; f[28] = 16; return f; }()},
      {"header size", patch(14, 7)},
  };
  for (const auto& c : cases) {
    DecodedPicture p;
    std::string error;
    EXPECT_FALSE(platform::DecodeBmp(c.file.data(), c.file.size(), p, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(Png, ExpandsEveryKindToBgrWithoutGammaOrAlpha) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    V first, second;  // pixels (0,0) and (1,0)
  };
  std::vector<Case> cases;
  {
    PngBuilder b(2, 1, 8, 2);
    std::vector<uint8_t> gama;
    PutBE(gama, 20000);  // a gamma of 0.2 would change every mid value if applied
    b.Chunk("gAMA", gama);
    cases.push_back({"RGB with gAMA", b.Finish({{10, 20, 30, 128, 64, 200}}), {30, 20, 10, 0}, {200, 64, 128, 0}});
  }
  {
    // The first pixel has alpha 0 and keeps its full colour: alpha is neither blended nor
    // multiplied in.
    PngBuilder b(2, 1, 8, 6);
    cases.push_back({"RGBA: alpha dropped", b.Finish({{10, 20, 30, 0, 1, 2, 3, 255}}), {30, 20, 10, 0}, {3, 2, 1, 0}});
  }
  {
    PngBuilder b(2, 1, 8, 0);
    cases.push_back({"grey", b.Finish({{7, 250}}), {7, 7, 7, 0}, {250, 250, 250, 0}});
  }
  {
    // The pixels are the bits 0 and 1, and 1 is stretched to 255.
    PngBuilder b(2, 1, 1, 0);
    cases.push_back({"1-bit grey", b.Finish({{0b01000000}}), {0, 0, 0, 0}, {255, 255, 255, 0}});
  }
  {
    // Each 16-bit sample, high byte first, comes out as its high byte: 0x1234 gives 0x12 and
    // 0x0001 gives 0.
    PngBuilder b(2, 1, 16, 2);
    cases.push_back({"16-bit RGB", b.Finish({{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xFF, 0xFF, 0, 1, 0x80, 0}}), {0x9A, 0x56, 0x12, 0},
                     {0x80, 0, 0xFF, 0}});
  }
  {
    // 0x10 holds index 1 and then index 0, so the second palette entry, 40 50 60, comes first.
    PngBuilder b(2, 1, 4, 3);
    b.Chunk("PLTE", {1, 2, 3, 40, 50, 60});
    b.Chunk("tRNS", {128, 7});  // the palette's own transparency: ignored
    cases.push_back({"4-bit palette with tRNS", b.Finish({{0x10}}), {60, 50, 40, 0}, {3, 2, 1, 0}});
  }
  {
    PngBuilder b(2, 1, 8, 4);
    cases.push_back({"grey + alpha", b.Finish({{9, 0, 99, 128}}), {9, 9, 9, 0}, {99, 99, 99, 0}});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DecodedPicture p;
    std::string error;
    ASSERT_TRUE(platform::DecodePng(c.file.data(), c.file.size(), p, &error)) << error;
    ASSERT_EQ(p.width, 2);
    ASSERT_EQ(p.height, 1);
    EXPECT_EQ(Px(p, 0, 0), c.first);
    EXPECT_EQ(Px(p, 1, 0), c.second);
  }
}

// A picture with some structure for the encoder round trips.
std::vector<uint8_t> Gradient(int w, int h) {
  std::vector<uint8_t> v(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = v.data() + (static_cast<size_t>(y) * w + x) * 4;
      // Dividing by w - 1 and h - 1 makes the ramps reach 255 at the far edge, so both sizes must
      // be at least 2.
      p[0] = static_cast<uint8_t>(x * 255 / (w - 1));
      p[1] = static_cast<uint8_t>(y * 255 / (h - 1));
      p[2] = 128;
      p[3] = 77;  // ignored by every encoder
    }
  return v;
}

TEST(PictureCodecs, EncodersRoundTripThroughTheDecoders) {
  const int w = 37, h = 21;
  auto src = Gradient(w, h);
  auto expect = src;
  // The source carries 77 in each fourth byte, and the decoders return 0 there.
  for (size_t i = 3; i < expect.size(); i += 4) expect[i] = 0;
  std::vector<uint8_t> file;
  DecodedPicture p;

  ASSERT_TRUE(platform::EncodePng(src.data(), w, h, w * 4, file));
  EXPECT_EQ(platform::SniffPicture(file.data(), file.size()), platform::PictureKind::Png);
  ASSERT_TRUE(platform::DecodePicture(platform::PictureKind::Png, file.data(), file.size(), p));
  EXPECT_EQ(p.bgra, expect);

  ASSERT_TRUE(platform::EncodeBmp(src.data(), w, h, w * 4, file));
  EXPECT_EQ(platform::SniffPicture(file.data(), file.size()), platform::PictureKind::Bmp);
  ASSERT_TRUE(platform::DecodeBmp(file.data(), file.size(), p));
  EXPECT_EQ(p.bgra, expect);

  ASSERT_TRUE(platform::EncodeBmp(src.data(), w, h, w * 4, file, true));
  ASSERT_TRUE(platform::DecodeBmp(file.data(), file.size(), p));
  // With the last argument true, B, G and R all come back as the source's blue byte. At (5, 3)
  // that is 5 * 255 / 36 = 35, where green was 38 and red 128, so taking another channel would
  // show.
  EXPECT_EQ(Px(p, 5, 3), (V{src[(3 * w + 5) * 4], src[(3 * w + 5) * 4], src[(3 * w + 5) * 4], 0}));

  // JPEG is lossy: close, never exact, and a lower quality is a smaller file.
  std::vector<uint8_t> low;
  ASSERT_TRUE(platform::EncodeJpeg(src.data(), w, h, w * 4, 95, file));
  ASSERT_TRUE(platform::EncodeJpeg(src.data(), w, h, w * 4, 10, low));
  EXPECT_LT(low.size(), file.size());
  EXPECT_EQ(platform::SniffPicture(file.data(), file.size()), platform::PictureKind::Jpeg);
  ASSERT_TRUE(platform::DecodeJpeg(file.data(), file.size(), p));
  // The sizes are asserted first because the loop below indexes p.bgra by the length of expect.
  ASSERT_EQ(p.width, w);
  ASSERT_EQ(p.height, h);
  int worst = 0;
  // The largest difference over all bytes, the fourth one included, so that one has to come back
  // near 0 as well.
  for (size_t i = 0; i < expect.size(); ++i) worst = std::max(worst, std::abs(int(p.bgra[i]) - int(expect[i])));
  EXPECT_LE(worst, 12);
}

TEST(PictureCodecs, DamagedPngAndJpegAreRefused) {
  auto src = Gradient(16, 16);
  std::vector<uint8_t> png, jpg;
  ASSERT_TRUE(platform::EncodePng(src.data(), 16, 16, 64, png));
  ASSERT_TRUE(platform::EncodeJpeg(src.data(), 16, 16, 64, 75, jpg));
  // Only the header claims this size; no rows are given. At 3 bytes a pixel it would need 30 GB,
  // so the refusal has to come from the header.
  auto huge = PngBuilder(100000, 100000, 8, 2).Finish({});
  // A 1 GiB tEXt chunk in a short file must fail before anything that size is allocated.
  std::vector<uint8_t> hugeText(png.begin(), png.begin() + 33);
  for (int b : {0x40, 0x00, 0x00, 0x00, 0x74, 0x45, 0x58, 0x74, 0x61, 0x62}) hugeText.push_back(static_cast<uint8_t>(b));  // length, "tEXt", "ab"
  hugeText.insert(hugeText.end(), png.begin() + 33, png.end());
  auto badCrc = png;
  // The IHDR data starts at byte 16 with the width, so byte 20 is the first of the height; the
  // stored CRC no longer matches.
  badCrc[20] ^= 0xFF;  // inside IHDR
  struct Case {
    const char* what;
    // The kind is passed in and not sniffed, so the last two cases hand each decoder a good file
    // of the other format.
    platform::PictureKind kind;
    std::vector<uint8_t> file;
  } cases[] = {
      {"PNG cut", platform::PictureKind::Png, V(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
      {"PNG signature only", platform::PictureKind::Png, V(png.begin(), png.begin() + 8)},
      {"PNG huge", platform::PictureKind::Png, huge},
      {"PNG bad CRC", platform::PictureKind::Png, badCrc},
      {"PNG text chunk longer than the file", platform::PictureKind::Png, hugeText},
      {"JPEG cut in the header", platform::PictureKind::Jpeg, V(jpg.begin(), jpg.begin() + 40)},
      {"JPEG cut in the scan", platform::PictureKind::Jpeg, V(jpg.begin(), jpg.end() - 30)},
      {"JPEG as PNG", platform::PictureKind::Png, jpg},
      {"PNG as JPEG", platform::PictureKind::Jpeg, png},
  };
  for (const auto& c : cases) {
    DecodedPicture p;
    std::string error;
    EXPECT_FALSE(platform::DecodePicture(c.kind, c.file.data(), c.file.size(), p, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

}  // namespace
