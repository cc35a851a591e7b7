/*
 * Exposes the embedded overlay PNG as a byte span running from its start symbol to its end symbol.
 */
#include "assets/overlay.h"

extern "C" const std::uint8_t marvoli_overlay_png[];
extern "C" const std::uint8_t marvoli_overlay_png_end[];

namespace assets {
std::span<const std::uint8_t> OverlayPng() {
  return {marvoli_overlay_png, marvoli_overlay_png_end};
}
}  // namespace assets
