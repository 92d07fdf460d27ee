#pragma once
// Colour effects that change a bitmap (or a rectangle of it) in place; A is never touched.
#include <cstdint>

#include "frame/abitmap.h"

// B, G, R := 255 - value over the rectangle cut to the bitmap. Applied twice it restores the pixels.
void InvertRect(int x, int y, int width, int height, TABitmap& bitmap);
// B, G, R := ClampByte(value + delta) on every pixel.
void BrightenBitmap(TABitmap& bitmap, int16_t delta);
// B = G = R := (B + G + R) div 3.
void GreyscaleBitmap(TABitmap& bitmap);
// Maps each pixel's luminance onto a two-segment ramp per channel: black to the tone, then the tone
// to white.
void ToneBitmap(TABitmap& bitmap, uint8_t redTone, uint8_t greenTone, uint8_t blueTone);
