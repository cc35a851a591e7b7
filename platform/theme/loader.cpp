/*
 * Copies a shared object's bytes into a sealed anonymous memory file, loads it with dlopen through
 * its /proc/self/fd path, and binds its SkinH_AttachRes entry into a ThemeLibrary. Attach forwards
 * calls to that entry.
 */
#include "platform/theme/loader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/win32/owner.h"

namespace {

// Loads a shared object from memory: an anonymous, sealed in-memory file, opened by the system
// loader through /proc/self/fd.
void* LoadFromMemory(std::span<const std::uint8_t> bytes) {
  const FileDescriptor memory(memfd_create(kThemeLibraryFileName, MFD_CLOEXEC | MFD_ALLOW_SEALING));
  if (!memory) return nullptr;
  std::size_t put = 0;
  while (put < bytes.size()) {
    const ssize_t n = write(memory.get(), bytes.data() + put, bytes.size() - put);
    // An interrupted write is retried. Any other failure, or a write of 0 bytes, abandons the
    // load.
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

int ThemeLibrary::Attach(const unsigned char* data, int size, const char* password, int a, int b,
                         int c) const {
  // A library that failed to load or bind has no entry, so the call reports kThemeLibraryNotLoaded
  // instead of calling anything.
  return attach_ != nullptr ? attach_(data, size, password, a, b, c) : kThemeLibraryNotLoaded;
}

ThemeLibrary LoadThemeLibrary(std::span<const std::uint8_t> bytes) {
  ThemeLibrary library;
  library.handle_.reset(LoadFromMemory(bytes));
  void* entry = library.handle_ ? dlsym(library.handle_.get(), kSkinAttachSymbol) : nullptr;
  // Without the entry, the handle is reset, which unloads any library that did load. loaded() then
  // stays false.
  if (entry == nullptr) {
    library.handle_.reset();
    return library;
  }
  library.attach_ = reinterpret_cast<SkinAttachFunction>(entry);
  return library;
}
