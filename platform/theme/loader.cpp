#include "platform/theme/loader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/win32/owner.h"

namespace {

using FileDescriptor = Owner<int, close, NoDescriptor>;

// Reads the whole of a regular file whose size must be `expected` bytes. A FIFO or device is
// refused without blocking; a file of another size is refused without being read.
ThemeLibraryStatus ReadExactly(const QString& path, std::size_t expected,
                               std::vector<std::uint8_t>* bytes) {
  const FileDescriptor file(open(QFile::encodeName(path).constData(),
                                 O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!file)
    return errno == ENOENT || errno == ENOTDIR ? ThemeLibraryStatus::Missing
                                               : ThemeLibraryStatus::Unreadable;
  struct stat info {};
  if (fstat(file.get(), &info) != 0) return ThemeLibraryStatus::Unreadable;
  if (!S_ISREG(info.st_mode)) return ThemeLibraryStatus::Missing;
  if (static_cast<std::size_t>(info.st_size) != expected) return ThemeLibraryStatus::Foreign;

  // One byte of room more than expected shows a file that grew after fstat.
  bytes->resize(expected + 1);
  std::size_t got = 0;
  while (got < bytes->size()) {
    const ssize_t n = read(file.get(), bytes->data() + got, bytes->size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ThemeLibraryStatus::Unreadable;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got != expected) return ThemeLibraryStatus::Foreign;
  bytes->resize(expected);
  return ThemeLibraryStatus::Loaded;
}

// Loads a shared object from memory: an anonymous, sealed in-memory file, opened by the system
// loader through /proc/self/fd.
void* LoadFromMemory(std::span<const std::uint8_t> bytes) {
  const FileDescriptor memory(memfd_create(kThemeLibraryFileName, MFD_CLOEXEC | MFD_ALLOW_SEALING));
  if (!memory) return nullptr;
  std::size_t put = 0;
  while (put < bytes.size()) {
    const ssize_t n = write(memory.get(), bytes.data() + put, bytes.size() - put);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return nullptr;
    put += static_cast<std::size_t>(n);
  }
  if (fcntl(memory.get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0)
    return nullptr;
  const std::string path = "/proc/self/fd/" + std::to_string(memory.get());
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

}  // namespace

QString ThemeLibraryPath(const QString& folder) {
  return folder + QLatin1Char('/') + QLatin1String(kThemeLibraryFileName);
}

int ThemeLibrary::Attach(const unsigned char* data, int size, const char* password, int a, int b,
                         int c) const {
  return attach_ != nullptr ? attach_(data, size, password, a, b, c) : kThemeLibraryNotLoaded;
}

ThemeLibrary LoadThemeLibrary(const QString& folder, std::span<const std::uint8_t> builtIn) {
  ThemeLibrary library;
  std::vector<std::uint8_t> bytes;
  library.status_ = ReadExactly(ThemeLibraryPath(folder), builtIn.size(), &bytes);
  if (library.status_ != ThemeLibraryStatus::Loaded) return library;
  if (!std::equal(bytes.begin(), bytes.end(), builtIn.begin(), builtIn.end())) {
    library.status_ = ThemeLibraryStatus::Foreign;
    return library;
  }
  library.handle_.reset(LoadFromMemory(bytes));
  void* entry = library.handle_ ? dlsym(library.handle_.get(), kSkinAttachSymbol) : nullptr;
  if (entry == nullptr) {
    library.handle_.reset();
    library.status_ = ThemeLibraryStatus::LoadFailed;
    return library;
  }
  library.attach_ = reinterpret_cast<SkinAttachFunction>(entry);
  return library;
}
