/*
 * Tests the whole-file helpers in whole_files.h, which take paths as code-page Text, together with
 * ProgramFolder and TrimText. Each GuiFiles test works in its own QTemporaryDir, and PathOf turns
 * a UTF-8 name into a code-page path inside it. Writes replace a file whole: a failed write keeps
 * the old contents, a link is replaced rather than written through, and no temporary file is left.
 * Reads take only regular files and empty their output on failure.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/gui/trimming.h"
#include "platform/gui/whole_files.h"
#include "platform/win32/code_pages.h"
#include "support/file_bytes.h"

namespace {

class GuiFiles : public ::testing::Test {
 protected:
  // Names with Chinese characters go through the code-page conversion here, so the helpers are
  // exercised on non-ASCII paths.
  Text PathOf(const char* utf8Name) const {
    return QStringToAnsi(dir_.filePath(QString::fromUtf8(utf8Name)));
  }
  // Created fresh for each test and removed with its contents when the fixture is destroyed.
  QTemporaryDir dir_;
};

TEST_F(GuiFiles, WritesAndReadsWholeFilesUnderChineseNames) {
  const Text path = PathOf("QQ空间素材.gif");
  const ByteArray bytes = {0, 1, 2, 0xFF, 0, 'x'};
  EXPECT_FALSE(FileExists(path));
  EXPECT_TRUE(WriteWholeFile(path, bytes));
  EXPECT_TRUE(FileExists(path));
  EXPECT_EQ(FileBytes(path), bytes);
  // An empty write over the six bytes must leave an empty file, as the read below shows.
  EXPECT_TRUE(WriteWholeFile(path, {}));  // replaced, not appended
  EXPECT_TRUE(FileExists(path));
  // Preset to {9}, so a read that left the buffer untouched would show.
  ByteArray read = {9};
  EXPECT_TRUE(ReadWholeFile(path, &read));  // an empty file is read, not a failure
  EXPECT_TRUE(read.empty());
}

TEST_F(GuiFiles, FailuresAreReportedAndLeaveNothingHalfWritten) {
  ByteArray read = {9};
  const Status missing = ReadWholeFile(PathOf("missing"), &read);
  EXPECT_FALSE(missing);
  EXPECT_STREQ(missing.reason(), "the file is not there");
  // A failed read still empties the output.
  EXPECT_TRUE(read.empty());
  EXPECT_FALSE(WriteWholeFile(PathOf("no-such-folder/file"), {1, 2, 3}));
  EXPECT_FALSE(FileExists(PathOf("no-such-folder/file")));

  // A folder that cannot be written: the old file stays whole.
  const Text path = PathOf("kept");
  ASSERT_TRUE(WriteWholeFile(path, {7, 7, 7}));
  // With only read and search rights on the folder, nothing new can be created in it.
  ASSERT_TRUE(QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  // Root ignores permission bits, so access() checks whether writing is in fact still possible,
  // and the test is skipped if it is.
  if (access(dir_.path().toLocal8Bit().constData(), W_OK) == 0) GTEST_SKIP() << "running with root rights";
  EXPECT_FALSE(WriteWholeFile(path, {1, 2}));
  // Write rights are restored before the old file is checked, and so the temporary folder can be
  // removed afterwards.
  QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(FileBytes(path), (ByteArray{7, 7, 7}));
}

// Only regular files are read: a FIFO without a writer would block for ever, /dev/zero never ends.
TEST_F(GuiFiles, OnlyRegularFilesAreRead) {
  const Text fifo = PathOf("fifo");
  // A FIFO with no writer would block a read, so it must be refused by its type before any read.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_TRUE(WriteWholeFile(PathOf("empty"), {}));
  struct Case {
    Text path;
    FileReadStatus status;
  } const cases[] = {
      {PathOf("empty"), FileReadStatus::Ok},
      {PathOf("missing"), FileReadStatus::Missing},
      {Text(), FileReadStatus::Missing},
      {fifo, FileReadStatus::NotRegular},
      {"/dev/zero", FileReadStatus::NotRegular},
      {QStringToAnsi(dir_.path()), FileReadStatus::NotRegular},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckReadableFile(c.path), c.status) << c.path;
    ByteArray read = {9};
    // ReadWholeFile succeeds exactly when the check says Ok, and the preset byte must be gone
    // either way.
    EXPECT_EQ(static_cast<bool>(ReadWholeFile(c.path, &read)), c.status == FileReadStatus::Ok) << c.path;
    EXPECT_TRUE(read.empty()) << c.path;
  }
}

// A link at the path is replaced by the new file; what it points at, present or not, is never
// written.
TEST_F(GuiFiles, WritingReplacesALinkAndNeverWritesThroughIt) {
  const Text other = PathOf("other");
  ASSERT_TRUE(WriteWholeFile(other, {'o', 't', 'h', 'e', 'r'}));
  // One pass uses a link to an existing file, the other a link to a target that does not exist.
  for (const Text& pointsAt : {other, PathOf("dangling-target")}) {
    const Text link = PathOf("QQ空间素材.gif");
    // The previous pass left a regular file at this name, and QFile::link fails when the link name
    // already exists.
    QFile::remove(AnsiToQString(link));
    ASSERT_TRUE(QFile::link(AnsiToQString(pointsAt), AnsiToQString(link)));
    EXPECT_TRUE(WriteWholeFile(link, {1, 2, 3}));
    EXPECT_FALSE(QFileInfo(AnsiToQString(link)).isSymLink());
    EXPECT_EQ(FileBytes(link), (ByteArray{1, 2, 3}));
  }
  EXPECT_EQ(FileBytes(other), (ByteArray{'o', 't', 'h', 'e', 'r'}));
  EXPECT_FALSE(FileExists(PathOf("dangling-target")));
  // Only "other" and the replaced file may remain. Hidden and system entries are counted too, so a
  // leftover temporary file would raise the count.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::System | QDir::Hidden).size(), 2)
      << "no temporary file is left";
}

TEST_F(GuiFiles, ReadOnlyAttributeClearsTheWriteBitsAndHiddenChangesNothing) {
  const Text path = PathOf("SkinH_EL.dll");
  ASSERT_TRUE(WriteWholeFile(path, {1}));
  auto mode = [&] {
    struct stat info {};
    stat(path.c_str(), &info);
    // Only the permission bits are kept, so the checks compare read, write and execute rights
    // alone.
    return info.st_mode & 0777;
  };
  const auto before = mode();
  // The hidden attribute alone must leave both the permission bits and the name unchanged.
  EXPECT_TRUE(SetFileAttributes(path, FILE_ATTRIBUTE_HIDDEN));
  EXPECT_EQ(mode(), before);
  EXPECT_TRUE(FileExists(path));  // still under its own name
  EXPECT_TRUE(SetFileAttributes(path, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  // Read-only must clear the write bit for owner, group and others (0222).
  EXPECT_EQ(mode() & 0222, 0u);
  EXPECT_TRUE(SetFileAttributes(path, 0));
  // Clearing all attributes gives back at least the owner's write bit.
  EXPECT_NE(mode() & 0200, 0u);
  EXPECT_FALSE(SetFileAttributes(PathOf("missing"), FILE_ATTRIBUTE_HIDDEN));
}

TEST(ProgramFolder, IsTheFolderOfTheProgramWithoutATrailingSeparator) {
  const Text folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  // With no trailing separator, appending "/whole_files_test" gives exactly one separator and must
  // find this test program itself.
  EXPECT_NE(folder.back(), '/');
  EXPECT_TRUE(QFileInfo(AnsiToQString(folder) + QStringLiteral("/whole_files_test")).exists());
}

TEST(TrimText, RemovesBlanksAtBothEndsOnly) {
  EXPECT_EQ(TrimText("  a b \t"), "a b");
  EXPECT_EQ(TrimText(" \t "), "");
  EXPECT_EQ(TrimText(""), "");
  EXPECT_EQ(TrimText("\xBA\xDA "), "\xBA\xDA");  // a Chinese character is kept whole
  // A newline is not trimmed, and trimming stops at the first character kept, so the space after
  // it stays.
  EXPECT_EQ(TrimText("\n x"), "\n x");
}

}  // namespace
