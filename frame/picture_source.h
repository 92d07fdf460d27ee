#pragma once
// Where the frame gets its pictures by name: the one seam between the modes, image lists and
// compositor and the asset loaders (loose "graph\" files first, then the picture archives).
#include <memory>
#include <string>

class TABitmap;

// A new, empty picture of the kind the loaders fill (with its per-pixel transparency flag).
std::unique_ptr<TABitmap> NewPicture();
// Loads the named picture (with its mask) into pic; false when it cannot be found or read.
bool LoadPictureByName(TABitmap& pic, const std::string& name);
// The picture's fourth byte is per-pixel transparency (loaded with a mask, or a PNG with alpha).
bool PictureHasAlpha(const TABitmap& pic);
void SetPictureHasAlpha(TABitmap& pic, bool hasAlpha);
