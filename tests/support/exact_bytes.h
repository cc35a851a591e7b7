#pragma once
// Bytes for a reader under test in a heap block of exactly their size. A read one byte past the
// end then shows under AddressSanitizer; a vector's spare capacity, or the rest of a file
// mapping's last page (how the program hands files to its readers), would hide it.
#include <QFile>
#include <QString>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/win32/types.h"

class ExactBytes {
 public:
  explicit ExactBytes(const std::uint8_t* data, std::size_t size)
      : size_(size), data_(std::make_unique<std::uint8_t[]>(size)) {
    if (size > 0) std::memcpy(data_.get(), data, size);
  }
  explicit ExactBytes(const ByteArray& bytes) : ExactBytes(bytes.data(), bytes.size()) {}
  // The whole file; empty when it cannot be read.
  static ExactBytes FromFile(const QString& path) {
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    return ExactBytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
  }

  const std::uint8_t* data() const { return data_.get(); }
  std::size_t size() const { return size_; }

 private:
  std::size_t size_;
  std::unique_ptr<std::uint8_t[]> data_;
};
