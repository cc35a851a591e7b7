#include "platform/win32/shell.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <cerrno>
#include <cstdlib>

#include "platform/win32/code_pages.h"

namespace {

QByteArray CacheBase() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && xdg[0] == '/') return xdg;  // the base directory rules ignore a relative one
  const char* home = std::getenv("HOME");
  if (!home || !home[0]) {
    const passwd* user = getpwuid(getuid());
    home = user ? user->pw_dir : nullptr;
  }
  return home && home[0] ? QByteArray(home) + "/.cache" : QByteArray();
}

// Makes each missing folder along path (the last one 0700, those above it the usual way).
bool MakePrivateFolder(const QByteArray& path) {
  for (qsizetype slash = path.indexOf('/', 1); slash > 0; slash = path.indexOf('/', slash + 1)) {
    if (mkdir(path.left(slash).constData(), 0755) != 0 && errno != EEXIST) return false;
  }
  if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return false;
  // An existing folder is used only when it is a real folder of ours; it is made private again.
  struct stat info;
  if (lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) return false;
  return (info.st_mode & 0777) == 0700 || chmod(path.constData(), 0700) == 0;
}

}  // namespace

Text SpecialFolderPath(int folder) {
  if (folder != kCacheFolder) return {};
  const QByteArray base = CacheBase();
  if (base.isEmpty()) return {};
  const QByteArray path = base + "/marvoli";
  if (!MakePrivateFolder(path)) return {};
  return QStringToAnsi(QFile::decodeName(path) + '/');
}
