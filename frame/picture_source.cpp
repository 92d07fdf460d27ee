/*
 * Joins the calls that load pictures by name to TStgBitmap, which does the loading and carries the
 * transparency flag. Other kinds of TABitmap have no flag here: it reads as false and setting it
 * does nothing.
 */
#include "frame/picture_source.h"

#include "frame/stg_bitmap.h"

std::unique_ptr<TABitmap> NewPicture() { return std::make_unique<TStgBitmap>(); }

bool LoadPictureByName(TABitmap& pic, const std::string& name) {
  if (auto* stg = dynamic_cast<TStgBitmap*>(&pic)) {
    stg->LoadFromName(name);
  } else {
    // A picture made by a caller: loaded through a loader picture, pixels only.
    TStgBitmap loaded;
    loaded.LoadFromName(name);
    pic.Assign(loaded);
  }
  // Success is read from the picture's state after loading.
  return pic.IsValid();
}

bool PictureHasAlpha(const TABitmap& pic) {
  const auto* stg = dynamic_cast<const TStgBitmap*>(&pic);
  return stg && stg->HasAlpha;
}

void SetPictureHasAlpha(TABitmap& pic, bool hasAlpha) {
  if (auto* stg = dynamic_cast<TStgBitmap*>(&pic)) stg->HasAlpha = hasAlpha ? 1 : 0;
}
