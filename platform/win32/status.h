#pragma once
// The outcome of one of the program's own helpers that can fail: done, or failed with a reason
// (a fixed text, for messages and tests) and whether memory ran out, so that a caller maps it to
// its own status without guessing. The stood-in platform APIs keep their own status codes.
class [[nodiscard]] Status {
 public:
  static Status Done() { return Status(nullptr, false); }
  static Status Failed(const char* reason) { return Status(reason, false); }
  static Status OutOfMemory(const char* reason) { return Status(reason, true); }

  explicit operator bool() const { return reason_ == nullptr; }
  // Empty when done.
  const char* reason() const { return reason_ != nullptr ? reason_ : ""; }
  bool outOfMemory() const { return outOfMemory_; }

 private:
  Status(const char* reason, bool outOfMemory) : reason_(reason), outOfMemory_(outOfMemory) {}
  const char* reason_;
  bool outOfMemory_;
};
