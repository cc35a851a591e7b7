#pragma once
#include <cstdint>
#include <span>

namespace assets {
// The mock profile window and login panel drawn over every skin: a 1600x1000 RGBA PNG.
std::span<const std::uint8_t> OverlayPng();
}  // namespace assets
