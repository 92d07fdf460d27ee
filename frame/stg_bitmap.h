#pragma once
// A picture loaded by name: the loose folder "graph\" first, then Graph2Archive, then GraphArchive,
// with its transparency mask ("name_m" + ".BMP"/".PNG"/".JPG") from the same source only.
#include <string>
#include <string_view>

#include "frame/abitmap.h"
#include "frame/storage.h"
#include "platform/picture.h"

class TStgBitmap : public TABitmap {
 public:
  TStorage* Archive = &GraphArchive;
  TStorage* Archive2 = &Graph2Archive;
  // The fourth byte of every pixel holds per-pixel transparency (drawn with the per-pixel blit).
  // Only ever set by LoadFromName, never cleared: a reloaded picture keeps it.
  uint8_t HasAlpha = 0;
  std::string Folder = "graph\\";

  // A BMP, PNG or JPEG picture by the extension of name (".PNG", ".JPG", anything else BMP), with
  // its mask; a name containing "PIC" (any case) without a mask is made fully opaque with HasAlpha
  // set. A name found nowhere leaves the picture empty (0x0) and logs "missing picture <name>".
  // Bytes that do not decode as their kind raise EInvalidGraphic; a read error EInOutError.
  void LoadFromName(std::string_view name);
  // A BMP or PNG picture (".PNG" is PNG, anything else BMP) from Folder, else from Archive only;
  // no mask and no PIC rule.
  void LoadFromNameNoMask(std::string_view name);
};

// The picture kind a name's upper-cased extension means.
platform::PictureKind PictureKindOfName(std::string_view name);
// The mask name of a picture: its file-name part with the extension replaced by "_m" + ".BMP",
// ".PNG" or ".JPG" by kind ("base.png" -> "base_m.PNG", "noext" -> "noext_m.BMP").
std::string MaskNameOf(std::string_view name);
