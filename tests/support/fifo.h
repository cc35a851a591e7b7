#pragma once
// Named pipes for tests of readers that must refuse one at once instead of waiting for a writer.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>

// A fresh named pipe at path; false when it cannot be made.
inline bool MakeFifo(const std::string& path) {
  ::unlink(path.c_str());
  return ::mkfifo(path.c_str(), 0600) == 0;
}

// Calls read(), which opens the pipe at path, on a thread; false when it is still waiting after
// ten seconds. A writer then comes and goes, so the reader ends and the test fails, not hangs.
template <typename Read>
bool ReturnsWithoutAWriter(const std::string& path, Read read) {
  std::future<void> done = std::async(std::launch::async, read);
  if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return true;
  const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
  if (writer >= 0) ::close(writer);
  done.wait();
  return false;
}
