/*
 * Tests SpecialFolderPath with HOME pointed at a scratch folder. The cache folder is the program's
 * folder under an absolute XDG_CACHE_HOME, or otherwise under HOME's .cache. It ends with a slash
 * and is made mode 0700, even when it already exists with wider rights. A symbolic link or a plain
 * file in its place gives an empty path, as do other folder numbers. The fixture clears the
 * scratch tree and saves both variables before each test, then restores them after.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>

#include "platform/win32/shell.h"

namespace {

const QString kBase = QStringLiteral(MARVOLI_TEST_OUTPUT "/shell");

int Mode(const QString& path) {
  struct stat info;
  // Keeps only the permission bits, so the result compares directly with 0700; -1 when stat fails.
  return stat(QFile::encodeName(path).constData(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

class SpecialFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir(kBase).removeRecursively();
    QDir().mkpath(kBase + "/home");
    savedXdg_ = qgetenv("XDG_CACHE_HOME");
    savedHome_ = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(kBase + "/home"));
  }
  void TearDown() override {
    qputenv("XDG_CACHE_HOME", savedXdg_);
    qputenv("HOME", savedHome_);
  }
  QByteArray savedXdg_, savedHome_;
};

TEST_F(SpecialFolder, CacheFolderIsPrivateAndEndsWithASeparator) {
  qputenv("XDG_CACHE_HOME", QFile::encodeName(kBase + "/xdg/cache"));
  const Text path = SpecialFolderPath(kCacheFolder);
  EXPECT_EQ(path, (kBase + "/xdg/cache/marvoli/").toStdString());
  EXPECT_EQ(Mode(kBase + "/xdg/cache/marvoli"), 0700);
  EXPECT_EQ(SpecialFolderPath(kCacheFolder), path);  // asked twice, the same answer

  // An existing folder of ours is made private again.
  chmod(QFile::encodeName(kBase + "/xdg/cache/marvoli").constData(), 0755);
  EXPECT_EQ(SpecialFolderPath(kCacheFolder), path);
  EXPECT_EQ(Mode(kBase + "/xdg/cache/marvoli"), 0700);
}

TEST_F(SpecialFolder, WithoutAnAbsoluteXdgCacheHomeTheHomeCacheServes) {
  // An empty value and a relative one are both passed over in favour of HOME.
  for (const char* xdg : {"", "relative/cache"}) {
    qputenv("XDG_CACHE_HOME", xdg);
    EXPECT_EQ(SpecialFolderPath(kCacheFolder), (kBase + "/home/.cache/marvoli/").toStdString());
  }
}

TEST_F(SpecialFolder, RefusesWhatIsNotAFolderOfOurs) {
  qputenv("XDG_CACHE_HOME", QFile::encodeName(kBase + "/xdg"));
  QDir().mkpath(kBase + "/elsewhere");
  QDir().mkpath(kBase + "/xdg");
  // A link to a real folder stands where the cache folder would be made.
  QFile::link(kBase + "/elsewhere", kBase + "/xdg/marvoli");
  EXPECT_EQ(SpecialFolderPath(kCacheFolder), "");

  QFile::remove(kBase + "/xdg/marvoli");
  QFile file(kBase + "/xdg/marvoli");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  EXPECT_EQ(SpecialFolderPath(kCacheFolder), "");
}

TEST_F(SpecialFolder, OtherFoldersAreEmpty) {
  // Each folder number other than kCacheFolder, a negative one included, gives an empty path.
  for (int folder : {0, 5, 8, 10, 26, 28, -1}) EXPECT_EQ(SpecialFolderPath(folder), "") << folder;
}

}  // namespace
