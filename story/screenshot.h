#pragma once
// Pictures of the story screen written into the "Save" folder: the 200x150 thumbnail of a dialogue
// row's "@SS" option (the gallery shows these).
#include <filesystem>
#include <string_view>

#include "frame/abitmap.h"

constexpr int ThumbnailWidth = 200;
constexpr int ThumbnailHeight = 150;
constexpr int ScreenshotQuality = 75;

// dest := source scaled to width x height, every pixel the mean of the source pixels it covers.
void BoxFilter(const TABitmap& source, int width, int height, TABitmap& dest);

// Writes "Save\SSS" + name + "s.jpg" from the screen: box-filtered to 200x150, JPEG quality 75.
// A name that fails the data-name check writes nothing; false (with a DebugLog line) on any failure.
bool SaveSerifThumbnail(const TABitmap& screen, std::string_view name);

// Writes bitmap as a JPEG file at a system path (atomically); false on failure.
bool SaveJpegFile(const TABitmap& bitmap, const std::filesystem::path& path, int quality);
