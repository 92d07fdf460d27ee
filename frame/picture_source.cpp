#include "frame/picture_source.h"

#include <set>

#include "frame/abitmap.h"

// Until the archive-backed picture loader is part of the build, pictures are plain bitmaps that
// carry no per-pixel transparency and that no name finds.
std::unique_ptr<TABitmap> NewPicture() { return std::make_unique<TABitmap>(); }

bool LoadPictureByName(TABitmap&, const std::string&) { return false; }

bool PictureHasAlpha(const TABitmap&) { return false; }

void SetPictureHasAlpha(TABitmap&, bool) {}
