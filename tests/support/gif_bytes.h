#pragma once
// Builds GIF files byte by byte for the decoder's tests, malformed ones included. The image data
// is LZW with literal codes only (a clear code before the code width would grow), which every
// decoder reads and which lets a test declare any code size, size or table it likes.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win32/types.h"

class GifBytes {
 public:
  // colours: 0xRRGGBB entries of the global table; none: no global table.
  GifBytes& Header(int width, int height, const std::vector<std::uint32_t>& colours = {}) {
    bytes_ = {'G', 'I', 'F', '8', '9', 'a'};
    Word(width);
    Word(height);
    bytes_.push_back(colours.empty() ? 0x70 : static_cast<std::uint8_t>(0xF0 | TableBits(colours)));
    bytes_.push_back(0);  // background index
    bytes_.push_back(0);  // aspect ratio
    Table(colours);
    return *this;
  }

  // delay in hundredths of a second; transparent -1 for none.
  GifBytes& Control(int delay, int disposal, int transparent = -1) {
    bytes_.insert(bytes_.end(), {0x21, 0xF9, 4});
    bytes_.push_back(static_cast<std::uint8_t>(disposal << 2 | (transparent >= 0 ? 1 : 0)));
    Word(delay);
    bytes_.push_back(static_cast<std::uint8_t>(transparent >= 0 ? transparent : 0));
    bytes_.push_back(0);
    return *this;
  }

  GifBytes& Loop(int count) {
    bytes_.insert(bytes_.end(), {0x21, 0xFF, 11});
    for (char c : std::string("NETSCAPE2.0")) bytes_.push_back(static_cast<std::uint8_t>(c));
    bytes_.insert(bytes_.end(), {3, 1});
    Word(count);
    bytes_.push_back(0);
    return *this;
  }

  GifBytes& Comment(const std::string& text) {
    bytes_.insert(bytes_.end(), {0x21, 0xFE});
    bytes_.push_back(static_cast<std::uint8_t>(text.size()));  // up to 255 bytes
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    bytes_.push_back(0);
    return *this;
  }

  // pixels: palette indices, row by row (fewer or more than width * height is allowed);
  // codeSize -1 picks 8.
  GifBytes& Frame(int left, int top, int width, int height, const std::vector<std::uint8_t>& pixels,
                  const std::vector<std::uint32_t>& localColours = {}, int codeSize = -1, bool interlaced = false) {
    bytes_.push_back(0x2C);
    Word(left);
    Word(top);
    Word(width);
    Word(height);
    std::uint8_t flags = interlaced ? 0x40 : 0;
    if (!localColours.empty()) flags |= 0x80 | TableBits(localColours);
    bytes_.push_back(flags);
    Table(localColours);
    if (codeSize < 0) codeSize = 8;
    bytes_.push_back(static_cast<std::uint8_t>(codeSize));
    Lzw(pixels, codeSize);
    return *this;
  }

  GifBytes& Raw(const ByteArray& more) {
    bytes_.insert(bytes_.end(), more.begin(), more.end());
    return *this;
  }

  GifBytes& End() {
    bytes_.push_back(0x3B);
    return *this;
  }

  const ByteArray& bytes() const { return bytes_; }

  std::string Save(const std::string& path) const {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes_.data()),
                                                static_cast<std::streamsize>(bytes_.size()));
    return path;
  }

 private:
  void Word(int value) {
    bytes_.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes_.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
  }

  static std::uint8_t TableBits(const std::vector<std::uint32_t>& colours) {
    std::uint8_t bits = 0;
    while ((2u << bits) < colours.size()) ++bits;
    return bits;
  }

  void Table(const std::vector<std::uint32_t>& colours) {
    if (colours.empty()) return;
    const size_t size = 2u << TableBits(colours);
    for (size_t i = 0; i < size; ++i) {
      const std::uint32_t c = i < colours.size() ? colours[i] : 0;
      bytes_.insert(bytes_.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                                   static_cast<std::uint8_t>(c)});
    }
  }

  void Lzw(const std::vector<std::uint8_t>& pixels, int codeSize) {
    const int clear = 1 << codeSize;
    const int width = codeSize + 1;
    const int run = std::max(1, clear - 3);  // literals between clear codes, so the width stays
    std::vector<std::uint8_t> data;
    std::uint32_t bits = 0;
    int count = 0;
    auto put = [&](int code) {
      bits |= static_cast<std::uint32_t>(code) << count;
      count += width;
      while (count >= 8) {
        data.push_back(static_cast<std::uint8_t>(bits & 0xFF));
        bits >>= 8;
        count -= 8;
      }
    };
    for (size_t i = 0; i < pixels.size(); ++i) {
      if (i % run == 0) put(clear);
      put(pixels[i] & (clear - 1));
    }
    put(clear + 1);
    if (count > 0) data.push_back(static_cast<std::uint8_t>(bits & 0xFF));
    for (size_t at = 0; at < data.size(); at += 255) {
      const size_t block = std::min<size_t>(255, data.size() - at);
      bytes_.push_back(static_cast<std::uint8_t>(block));
      bytes_.insert(bytes_.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                    data.begin() + static_cast<std::ptrdiff_t>(at + block));
    }
    bytes_.push_back(0);
  }

  ByteArray bytes_;
};
