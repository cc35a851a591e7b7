#pragma once
// Owner: the one way this program owns a C handle (a giflib file, a libimagequant object, an
// iconv descriptor, a file descriptor, a temporary file's name, a dlopen handle). It frees the
// handle exactly once, with the library's own function, unless the handle is the null value;
// it can be moved, never copied.
//
//   using LiqImage = Owner<liq_image*, liq_image_destroy>;        // null: nothing held
//   using Descriptor = Owner<int, close, NoDescriptor>;            // -1: nothing held
//   using TemporaryFile = Owner<std::string, UnlinkPath>;          // "": nothing held
//
// Free and Null are named functions, never lambdas: an owner type used in a header must be the
// same type in every source file. A library whose failure value is not a constant (iconv_open's
// (iconv_t)-1) is stored as null instead.
#include <unistd.h>

#include <string>
#include <type_traits>
#include <utility>

template <typename Handle>
Handle NullHandle() {
  return Handle{};
}
inline int NoDescriptor() { return -1; }

template <typename Handle, auto Free, auto Null = NullHandle<Handle>>
class Owner {
 public:
  Owner() = default;
  explicit Owner(Handle handle) : handle_(std::move(handle)) {}
  Owner(Owner&& other) noexcept : handle_(other.release()) {}
  Owner& operator=(Owner&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  Owner(const Owner&) = delete;
  Owner& operator=(const Owner&) = delete;
  ~Owner() { reset(); }

  const Handle& get() const { return handle_; }
  Handle operator->() const
    requires std::is_pointer_v<Handle>
  {
    return handle_;
  }
  explicit operator bool() const { return !(handle_ == Null()); }
  // Gives up the handle without freeing it.
  Handle release() { return std::exchange(handle_, Null()); }
  // Frees the handle held (if any) and holds handle instead.
  void reset(Handle handle = Null()) {
    Handle old = std::exchange(handle_, std::move(handle));
    if (!(old == Null())) Free(old);
  }

 private:
  Handle handle_ = Null();
};

// A POSIX file descriptor; -1 holds nothing.
using FileDescriptor = Owner<int, close, NoDescriptor>;

// A temporary file's name: the file is removed unless the name is released once the file has
// become what it was made for.
inline void UnlinkPath(const std::string& path) { unlink(path.c_str()); }
using TemporaryFile = Owner<std::string, UnlinkPath>;
