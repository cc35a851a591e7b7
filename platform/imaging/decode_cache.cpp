#include "platform/imaging/decode_cache.h"

#include <QByteArrayView>
#include <QHashFunctions>
#include <cstring>
#include <list>
#include <mutex>
#include <vector>

#include "platform/imaging/image_loading.h"

namespace {

// Enough for the overlay and a second picture beside it; each entry holds its encoded bytes
// (to compare) and its decoded pixels.
constexpr std::size_t kMaxEntries = 2;
// Larger encoded inputs are decoded afresh: comparing and keeping them would cost more than it saves.
constexpr std::size_t kMaxEncodedBytes = std::size_t{4} << 20;
// Nor is a picture kept whose pixels would hold more than a few skins' worth of memory.
constexpr qsizetype kMaxDecodedBytes = qsizetype{16} << 20;

struct Entry {
  std::size_t hash;
  std::vector<std::uint8_t> bytes;
  QImage image;
};

std::mutex g_mutex;
std::list<Entry> g_entries;  // the latest used first

bool Cacheable(const std::uint8_t* data, std::size_t size) {
  return data != nullptr && size > 2 && size <= kMaxEncodedBytes && !(data[0] == 'B' && data[1] == 'M');
}

}  // namespace

QImage DecodeImageCached(const std::uint8_t* data, std::size_t size) {
  if (!Cacheable(data, size)) return DecodeImage(data, size);
  const std::size_t hash = qHash(QByteArrayView(data, static_cast<qsizetype>(size)));
  {
    std::lock_guard lock(g_mutex);
    for (auto it = g_entries.begin(); it != g_entries.end(); ++it) {
      if (it->hash == hash && it->bytes.size() == size && std::memcmp(it->bytes.data(), data, size) == 0) {
        g_entries.splice(g_entries.begin(), g_entries, it);
        return it->image;
      }
    }
  }
  QImage image = DecodeImage(data, size);
  if (image.isNull() || image.sizeInBytes() > kMaxDecodedBytes) return image;
  std::lock_guard lock(g_mutex);
  g_entries.push_front({hash, std::vector<std::uint8_t>(data, data + size), image});
  if (g_entries.size() > kMaxEntries) g_entries.pop_back();
  return image;
}
