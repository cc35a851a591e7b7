#pragma once
// The BMP file image: a whole uncompressed BMP file in memory, the form in which a composed
// picture leaves its canvas. Layout: a 14-byte file header ("BM", file size, two zero words,
// pixel offset 58), a 40-byte information header whose size field reads 44, one 4-byte colour
// entry of 0, then the rows at the bitmap's own depth (16, 24 or 32 bits), bottom row first,
// each padded to a multiple of 4 bytes.
#include "platform/win32/gdi.h"
#include "platform/win32/types.h"

// The BMP file image of a bitmap that no device context holds; only the 58 header bytes for a
// handle that is not a bitmap. A bitmap of 8 bits per pixel or fewer is written at 32 bits, as
// the information block has no room for a colour table.
ByteArray BitmapToBmpBytes(HBITMAP bitmap);
