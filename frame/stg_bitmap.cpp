/*
 * Loads a picture by name from a loose folder or an archive, decodes it as the kind its extension
 * says and merges a mask into its fourth byte. The kind and the mask name both rest on SplitName;
 * DecodeFile and DecodeEntry fetch the bytes and end in the same Decode. A name found nowhere
 * gives an empty picture and a log line, while bytes that cannot be read or decoded raise an
 * exception.
 */
#include "frame/stg_bitmap.h"

#include "frame/debug_log.h"
#include "frame/sysutils.h"
#include "platform/files.h"
#include "platform/sjis.h"

namespace {

// Byte positions of the last single-byte "." and of the end of the folder part ("\", "/" or ":").
void SplitName(std::string_view name, size_t& fileStart, size_t& dot) {
  fileStart = 0;
  dot = std::string_view::npos;
  sjis::ForEachChar(name, [&](size_t p, size_t n) {
    if (n != 1) return;
    if (name[p] == '\\' || name[p] == '/' || name[p] == ':') {
      fileStart = p + 1;
      dot = std::string_view::npos;
    } else if (name[p] == '.') {
      dot = p;
    }
  });
}

// The text includes the dot, which Decode skips for its message.
const char* KindExtension(platform::PictureKind kind) {
  switch (kind) {
    case platform::PictureKind::Png: return ".PNG";
    case platform::PictureKind::Jpeg: return ".JPG";
    case platform::PictureKind::Bmp: break;
  }
  return ".BMP";
}

// Decodes bytes of the kind the name says; the signature must agree, as a decoder of that one kind
// would refuse anything else.
void Decode(TABitmap& bmp, platform::PictureKind kind, const uint8_t* data, size_t size, std::string_view name) {
  std::string why;
  if (platform::SniffPicture(data, size) != kind) {
    why = "not a " + std::string(KindExtension(kind) + 1) + " file";
  } else if (bmp.LoadFromStream(data, size)) {
    return;
  } else {
    // The bytes are decoded again only to learn the reason for the failure; the probe picture is
    // dropped.
    platform::DecodedPicture probe;
    platform::DecodePicture(kind, data, size, probe, &why);
  }
  throw EInvalidGraphic("picture \"" + std::string(name) + "\": " + why);
}

void DecodeFile(TABitmap& bmp, platform::PictureKind kind, const std::filesystem::path& path, std::string_view name) {
  std::vector<uint8_t> data;
  if (!platform::ReadWholeFile(path, data)) throw EInOutError("cannot read file \"" + path.string() + "\"");
  Decode(bmp, kind, data.data(), data.size(), name);
}

void DecodeEntry(TABitmap& bmp, platform::PictureKind kind, TStorage& archive, std::string_view name) {
  archive.LoadEntry(name);
  // Reads straight from the archive object's memory, so the picture must be decoded before its
  // mask is loaded from the same archive.
  Decode(bmp, kind, archive.Memory(), static_cast<size_t>(archive.Size()), name);
}

// (B + G + R) div 3 into all three colour bytes, as the greying of a loose mask.
void Greyscale(TABitmap& bmp) {
  uint8_t* p = bmp.Bits();
  const size_t n = static_cast<size_t>(bmp.Width()) * bmp.Height();
  // The sum is an int, so three bytes of 255 do not overflow: 30, 60 and 90 all become 60. The
  // fourth byte is left alone.
  for (size_t i = 0; i < n; ++i, p += 4) p[0] = p[1] = p[2] = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3);
}

}  // namespace

platform::PictureKind PictureKindOfName(std::string_view name) {
  size_t fileStart, dot;
  SplitName(name, fileStart, dot);
  if (dot == std::string_view::npos) return platform::PictureKind::Bmp;
  std::string ext = UpperCase(name.substr(dot));
  if (ext == ".PNG") return platform::PictureKind::Png;
  if (ext == ".JPG") return platform::PictureKind::Jpeg;
  // Other extensions end here too, so "a.jpeg" counts as BMP.
  return platform::PictureKind::Bmp;
}

// The folder is dropped and only the last extension replaced: "sub\a.b.jpg" gives "a.b_m.JPG".
std::string MaskNameOf(std::string_view name) {
  size_t fileStart, dot;
  SplitName(name, fileStart, dot);
  std::string base(name.substr(fileStart, (dot == std::string_view::npos ? name.size() : dot) - fileStart));
  return base + "_m" + KindExtension(PictureKindOfName(name));
}

void TStgBitmap::LoadFromName(std::string_view name) {
  const auto kind = PictureKindOfName(name);
  const std::string maskName = MaskNameOf(name);
  bool masked = false;
  std::filesystem::path path;
  if (FindLooseFile(Folder, name, path)) {
    DecodeFile(*this, kind, path, name);
    // Refills path, which is why the picture is decoded before its mask is looked for.
    if (FindLooseFile(Folder, maskName, path)) {
      TABitmap mask;
      DecodeFile(mask, kind, path, maskName);
      // Only a loose mask is greyed; one from an archive is merged as decoded.
      Greyscale(mask);
      MergeAlphaMask(mask, *this);
      masked = true;
    }
  } else {
    TStorage* archive = nullptr;
    // Archive2 wins when both archives hold the name, and either pointer may be null.
    if (Archive2 && Archive2->HasEntry(name)) {
      archive = Archive2;
    } else if (Archive && Archive->HasEntry(name)) {
      archive = Archive;
    }
    if (!archive) {
      SetSize(0, 0);
      DebugLog("missing picture " + std::string(name));
      return;
    }
    DecodeEntry(*this, kind, *archive, name);
    if (archive->HasEntry(maskName)) {
      TABitmap mask;
      DecodeEntry(mask, kind, *archive, maskName);
      MergeAlphaMask(mask, *this);
      masked = true;
    }
  }
  if (masked) {
    HasAlpha = 1;
  } else if (UpperCase(name).find("PIC") != std::string::npos) {
    // The all-black mask: every pixel opaque.
    uint8_t* p = Bits();
    const size_t n = static_cast<size_t>(Width()) * Height();
    for (size_t i = 0; i < n; ++i) p[i * 4 + 3] = 0;
    HasAlpha = 1;
  }
}

void TStgBitmap::LoadFromNameNoMask(std::string_view name) {
  // A ".JPG" name counts as BMP here, so real JPEG bytes under it fail the signature check and
  // raise EInvalidGraphic.
  const auto kind = PictureKindOfName(name) == platform::PictureKind::Png ? platform::PictureKind::Png : platform::PictureKind::Bmp;
  std::filesystem::path path;
  if (FindLooseFile(Folder, name, path)) {
    DecodeFile(*this, kind, path, name);
  } else if (Archive && Archive->HasEntry(name)) {
    DecodeEntry(*this, kind, *Archive, name);
  } else {
    SetSize(0, 0);
    DebugLog("missing picture " + std::string(name));
  }
}
