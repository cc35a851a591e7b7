/*
 * Tests ConvertImageFile, which reads a picture from a source path and writes it to a target path
 * in the format named by the target's extension. Each test runs in its own fresh temporary folder.
 * Paths are passed as the ANSI text of their names, including non-ASCII names. Successful runs are
 * checked by file signature and by the pixel size read back through a reader fixed to the expected
 * format; runs at quality above 100 also check that every JPEG quantisation value is 1. Failing
 * runs must leave the target's bytes and the folder listing exactly as they were.
 */
#include "platform/imaging/image_converter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <climits>

#include "platform/win32/code_pages.h"
#include "support/file_size_cap.h"

namespace {

// Every channel gets its own pattern (red grows along x, green along y, blue comes from x XOR y),
// so encoders have detail to work on and different qualities give different files; at width 64, x
// = 32 gives red 127.
QImage Gradient(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x ^ y) & 0xFF));
  return image;
}

// The values of every quantisation table of a JPEG file; all 1 at the best quality.
std::vector<int> QuantisationValues(const QByteArray& jpeg) {
  std::vector<int> values;
  auto at = [&](qsizetype i) { return static_cast<int>(static_cast<unsigned char>(jpeg[i])); };
  // Starts after the two-byte start-of-image marker and walks the marker segments; each segment's
  // big-endian length counts its own two bytes but not the marker's, so the next segment starts at
  // i + 2 + length.
  qsizetype i = 2;
  // Stops at the start-of-scan marker, because entropy-coded data follows it, or at any byte that
  // is not a marker.
  while (i + 4 <= jpeg.size() && at(i) == 0xFF && at(i + 1) != 0xDA) {
    const qsizetype end = i + 2 + (at(i + 2) << 8 | at(i + 3));
    if (at(i + 1) == 0xDB) {
      for (qsizetype j = i + 4; j < end && end <= jpeg.size();) {
        // One segment may hold several tables; a nonzero high nibble in a table's first byte means
        // 64 two-byte values follow, zero means 64 single bytes.
        const int step = (at(j++) >> 4) ? 2 : 1;
        for (int k = 0; k < 64; ++k, j += step) values.push_back(step == 2 ? at(j) << 8 | at(j + 1) : at(j));
      }
    }
    i = end;
  }
  return values;
}

// Gives each test its own temporary folder under the test output folder; QTemporaryDir removes the
// folder and its contents when the fixture is destroyed.
class ImageConverter : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  QString Local(const QString& name) const { return dir_.filePath(name); }
  // ConvertImageFile takes Text, so every path goes through QStringToAnsi, and so do the non-ASCII
  // names used below.
  Text Path(const QString& name) const { return QStringToAnsi(Local(name)); }

  void WriteBytes(const QString& name, const QByteArray& bytes) const {
    QFile file(Local(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }
  QByteArray ReadBytes(const QString& name) const {
    QFile file(Local(name));
    // A missing file reads as empty, so a comparison with the old bytes also fails when the target
    // was deleted.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  void WritePicture(const QString& name, const char* format, int width = 64, int height = 40) const {
    ASSERT_TRUE(Gradient(width, height).save(Local(name), format));
  }
  // Hidden entries are listed too, so a temporary file left beside the target shows up as a
  // difference.
  QStringList Entries() const { return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

  static QString ScratchTemplate() {
    // The parent folder is made first, because QTemporaryDir creates only the last level of its
    // template; it replaces XXXXXX with random characters.
    QDir().mkpath(MARVOLI_TEST_OUTPUT);
    return QStringLiteral(MARVOLI_TEST_OUTPUT "/converter-XXXXXX");
  }
  QTemporaryDir dir_{ScratchTemplate()};
};

TEST_F(ImageConverter, TurnsPngDataNamedJpgIntoBestQualityJpegInPlace) {
  // The static skin's road: PNG data under a Chinese ".jpg" name in a Chinese-named folder.
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("皮肤")));
  const QString name = QStringLiteral("皮肤/QQ空间素材.jpg");
  WritePicture(name, "PNG", 160, 100);
  ASSERT_TRUE(ReadBytes(name).startsWith("\x89PNG"));
  // A best-quality conversion into a separate file gives the reference that the in-place result
  // must match byte for byte.
  ASSERT_TRUE(ConvertImageFile(Path(name), Path("q100.jpg"), false, 100, false, 0));

  // Uses quality 101 with replacing allowed, and the source and target are the same file, so the
  // PNG bytes are replaced by JPEG bytes under the same name.
  EXPECT_TRUE(ConvertImageFile(Path(name), Path(name), false, 101, true, 0));

  const QByteArray jpeg = ReadBytes(name);
  EXPECT_TRUE(jpeg.startsWith("\xFF\xD8\xFF"));
  EXPECT_EQ(jpeg, ReadBytes("q100.jpg"));
  const std::vector<int> tables = QuantisationValues(jpeg);
  ASSERT_FALSE(tables.empty());
  EXPECT_TRUE(std::all_of(tables.begin(), tables.end(), [](int v) { return v == 1; }));
  QImageReader reader(Local(name), "jpeg");
  // Automatic detection is off, so the file is read as JPEG whatever its name says.
  reader.setAutoDetectImageFormat(false);
  EXPECT_EQ(reader.read().size(), QSize(160, 100));
  // Only the converted file remains in the folder, so nothing temporary was left behind.
  EXPECT_EQ(QDir(Local("皮肤")).entryList(QDir::Files | QDir::Hidden), QStringList{"QQ空间素材.jpg"});
}

TEST_F(ImageConverter, QualityAbove100IsBestAndBelow0IsTheWritersDefault) {
  WritePicture("source.png", "PNG");
  ASSERT_TRUE(ConvertImageFile(Path("source.png"), Path("q100.jpg"), false, 100, false, 0));
  ASSERT_TRUE(ConvertImageFile(Path("source.png"), Path("default.jpg"), false, -1, false, 0));
  // The default gives a smaller file than quality 100, so the two references differ and each case
  // shows which one it matched.
  EXPECT_LT(ReadBytes("default.jpg").size(), ReadBytes("q100.jpg").size());
  struct Case { int quality; const char* sameAs; };
  // Any value above 100 must write the same bytes as 100, and any value below 0 the same bytes as
  // -1, including the extremes of int.
  for (const Case& c : {Case{101, "q100.jpg"}, Case{1000, "q100.jpg"}, Case{INT_MAX, "q100.jpg"},
                        Case{-2, "default.jpg"}, Case{INT_MIN, "default.jpg"}}) {
    SCOPED_TRACE(c.quality);
    ASSERT_TRUE(ConvertImageFile(Path("source.png"), Path("out.jpg"), false, c.quality, true, 0));
    EXPECT_EQ(ReadBytes("out.jpg"), ReadBytes(c.sameAs));
  }
}

TEST_F(ImageConverter, WritesTheFormatTheExtensionNames) {
  // The source holds PNG data under a .jpg name, so its content, not its extension, decides how it
  // is read.
  WritePicture("source.jpg", "PNG");
  struct Case { const char* target; const char* signature; const char* format; };
  // Extensions match regardless of case; each output must begin with its format's signature and
  // read back at 64 by 40.
  for (const Case& c : {Case{"a.jpeg", "\xFF\xD8\xFF", "jpeg"}, Case{"b.JPG", "\xFF\xD8\xFF", "jpeg"},
                        Case{"c.png", "\x89PNG\r\n\x1A\n", "png"}, Case{"d.bmp", "BM", "bmp"},
                        Case{"e.tif", "II*", "tiff"}, Case{"f.Tiff", "II*", "tiff"}}) {
    SCOPED_TRACE(c.target);
    ASSERT_TRUE(ConvertImageFile(Path("source.jpg"), Path(c.target), false, 90, false, 0));
    EXPECT_TRUE(ReadBytes(c.target).startsWith(c.signature));
    QImageReader reader(Local(c.target), c.format);
    reader.setAutoDetectImageFormat(false);
    EXPECT_EQ(reader.read().size(), QSize(64, 40));
  }
  // An unsupported extension, no extension, or a name whose last extension is not an image one
  // must fail without creating the file.
  for (const char* target : {"g.gif", "h.txt", "noextension", "i.jpg.part"}) {
    SCOPED_TRACE(target);
    EXPECT_FALSE(ConvertImageFile(Path("source.jpg"), Path(target), false, 90, true, 0));
    EXPECT_FALSE(QFile::exists(Local(target)));
  }
}

TEST_F(ImageConverter, FailureLeavesTheTargetAsItWas) {
  WritePicture("picture.png", "PNG");
  WriteBytes("garbage.jpg", "this is no picture at all");
  WriteBytes("empty.png", "");
  ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.png"));
  const QByteArray old = "the old target";
  WriteBytes("target.jpg", old);
  // Taken before the cases run, so each case can show that no file was added, removed or left
  // behind.
  const QStringList before = Entries();

  struct Case { const char* why; const char* source; bool flag; int number; bool replace; int reserved; };
  // Each case fails for exactly one reason: a bad source, a set third argument, a nonzero sixth
  // argument, or an existing target with replacing off.
  for (const Case& c : {Case{"missing source", "missing.png", false, 101, true, 0},
                        Case{"source is a folder", "folder.png", false, 101, true, 0},
                        Case{"source holds no picture", "garbage.jpg", false, 101, true, 0},
                        Case{"source is empty", "empty.png", false, 101, true, 0},
                        Case{"reserved flag set", "picture.png", true, 101, true, 0},
                        Case{"reserved number 1", "picture.png", false, 101, true, 1},
                        Case{"reserved number -1", "picture.png", false, 101, true, -1},
                        Case{"existing target, no replacing", "picture.png", false, 101, false, 0}}) {
    SCOPED_TRACE(c.why);
    EXPECT_FALSE(ConvertImageFile(Path(c.source), Path("target.jpg"), c.flag, c.number, c.replace, c.reserved));
    EXPECT_EQ(ReadBytes("target.jpg"), old);
    EXPECT_EQ(Entries(), before);
  }
  // An empty path on either side also fails and leaves the target untouched.
  EXPECT_FALSE(ConvertImageFile(Text(), Path("target.jpg"), false, 101, true, 0));
  EXPECT_FALSE(ConvertImageFile(Path("picture.png"), Text(), false, 101, true, 0));
  EXPECT_EQ(ReadBytes("target.jpg"), old);
}

TEST_F(ImageConverter, FailsWhereTheTargetCannotBeWritten) {
  WritePicture("picture.png", "PNG");
  ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.jpg"));
  // A folder in the target's place is not replaced: the call fails and the folder stays.
  EXPECT_FALSE(ConvertImageFile(Path("picture.png"), Path("folder.jpg"), false, 101, true, 0));
  EXPECT_TRUE(QFileInfo(Local("folder.jpg")).isDir());
  EXPECT_FALSE(ConvertImageFile(Path("picture.png"), Path("picture.png/out.jpg"), false, 101, true, 0));
  EXPECT_FALSE(ConvertImageFile(Path("picture.png"), Path("no/such/folder/out.jpg"), false, 101, true, 0));
}

// The target is a link: the link is replaced, what it points at (present or not) never written.
TEST_F(ImageConverter, ALinkAsTargetIsReplacedNotWrittenThrough) {
  WritePicture("picture.png", "PNG");
  WritePicture("other.png", "PNG", 8, 8);
  const QByteArray other = ReadBytes("other.png");
  // Runs once with the link pointing at an existing file and once with it pointing at a name that
  // does not exist.
  for (const char* pointsAt : {"other.png", "dangling.jpg"}) {
    // Removes the previous round's target so the link can be made again.
    QFile::remove(Local("QQ空间素材.jpg"));
    ASSERT_TRUE(QFile::link(Local(pointsAt), Local("QQ空间素材.jpg")));
    EXPECT_TRUE(ConvertImageFile(Path("picture.png"), Path("QQ空间素材.jpg"), false, 101, true, 0));
    EXPECT_FALSE(QFileInfo(Local("QQ空间素材.jpg")).isSymLink());
    EXPECT_TRUE(ReadBytes("QQ空间素材.jpg").startsWith("\xFF\xD8\xFF"));
  }
  // The file the link pointed at keeps its bytes, and the dangling link's destination is never
  // created.
  EXPECT_EQ(ReadBytes("other.png"), other);
  EXPECT_FALSE(QFileInfo::exists(Local("dangling.jpg")));
}

TEST_F(ImageConverter, WriteFailingPartWayLeavesTheTargetAsItWas) {
  WritePicture("QQ空间素材.jpg", "PNG", 400, 250);
  const QByteArray old = ReadBytes("QQ空间素材.jpg");
  const QStringList before = Entries();
  {
    // While this block runs, FileSizeCap holds files to 4096 bytes, far below a best-quality JPEG
    // of 400 by 250, so the write stops part way.
    FileSizeCap cap(4096);
    EXPECT_FALSE(ConvertImageFile(Path("QQ空间素材.jpg"), Path("QQ空间素材.jpg"), false, 101, true, 0));
  }
  EXPECT_EQ(ReadBytes("QQ空间素材.jpg"), old);
  EXPECT_EQ(Entries(), before);
}

TEST_F(ImageConverter, UnwritableFolderLeavesTheTargetAsItWas) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir("locked"));
  WritePicture("locked/QQ空间素材.jpg", "PNG");
  const QByteArray old = ReadBytes("locked/QQ空间素材.jpg");
  // The owner may read and enter the folder but may not create files in it.
  ASSERT_TRUE(QFile::setPermissions(Local("locked"), QFile::ReadOwner | QFile::ExeOwner));
  QFile probe(Local("locked/probe"));
  // If a probe file can still be created, the permissions do not restrict this user and the test
  // is skipped.
  if (probe.open(QIODevice::WriteOnly)) {
    probe.remove();
    GTEST_SKIP() << "permissions do not bind this user (root?)";
  }
  EXPECT_FALSE(ConvertImageFile(Path("locked/QQ空间素材.jpg"), Path("locked/QQ空间素材.jpg"), false, 101, true, 0));
  EXPECT_EQ(ReadBytes("locked/QQ空间素材.jpg"), old);
  // Gives write permission back so the temporary folder can be removed.
  QFile::setPermissions(Local("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(ImageConverter, UnreadableSourceFails) {
  WritePicture("secret.png", "PNG");
  ASSERT_TRUE(QFile::setPermissions(Local("secret.png"), QFileDevice::Permissions()));
  // If the file still opens for reading with no permissions set, the test is skipped.
  if (QFile file(Local("secret.png")); file.open(QIODevice::ReadOnly))
    GTEST_SKIP() << "permissions do not bind this user (root?)";
  EXPECT_FALSE(ConvertImageFile(Path("secret.png"), Path("out.jpg"), false, 101, true, 0));
  EXPECT_FALSE(QFile::exists(Local("out.jpg")));
}

}  // namespace
