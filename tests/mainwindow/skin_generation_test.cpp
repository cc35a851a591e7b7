// The profile form check, preview, generation and help links, through the main window as the
// program builds it. Every test here shares the program's folder (the test program's own), so
// they live in this one test program and never run in parallel.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <cstdlib>

#include "composer/animated_skin.h"
#include "mainwindow/main_window.h"
#include "platform/gui/whole_files.h"
#include "platform/imaging/image_loading.h"
#include "platform/win32/code_pages.h"
#include "support/file_bytes.h"
#include "support/file_size_cap.h"
#include "support/gif_bytes.h"
#include "support/interaction_recorder.h"
#include "support/sample_profile.h"
#include "support/widget_input.h"

namespace {

// The title every information message must carry: a fixed label followed by the home host. The
// form-check and help-link tests compare it exactly.
const Text kTitle = AnsiFromUtf8("软件地址：") + MARVOLI_HOME_HOST;
// The address expected after each successful generation. Both help-link addresses are built on it
// too.
const Text kHome = Text("http://") + MARVOLI_HOME_HOST;

// Fixture paths start as a QString and are converted to the program's text encoding. Output names
// start as UTF-8 and are joined to the program folder. Either way they compare byte for byte with
// the paths the window puts in its messages.
Text Fixture(const char* name) { return QStringToAnsi(QString(MARVOLI_FIXTURES) + "/" + name); }
Text Output(const char* name) { return ProgramFolder() + "/" + AnsiFromUtf8(name); }

// Members are built in declaration order (cache folder, then recorder, then window) and destroyed
// in reverse. Each test therefore gets a fresh window with the recorder already in place.
class GenerationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cache_.isValid());
    // The cache variable points at this test's temporary folder, overwriting any inherited value.
    // The animated scratch file, which the tests below depend on, is then created under a folder
    // deleted with the fixture.
    setenv("XDG_CACHE_HOME", cache_.path().toLocal8Bit().constData(), 1);
    // The program folder is shared by every test. A folder left where an output belongs (see the
    // unwritable-output test) is removed recursively, and a plain file by RemoveFile, so no test
    // sees another's output.
    for (const char* name : {"QQ空间素材.jpg", "QQ空间素材.gif"}) {
      QDir(AnsiToQString(Output(name))).removeRecursively();
      RemoveFile(Output(name));
    }
  }
  // The variable is dropped so nothing after the fixture points at a folder that no longer exists.
  void TearDown() override { unsetenv("XDG_CACHE_HOME"); }

  // Maps the form's numbering onto EditBox values by a plain cast: 1 holds the portrait path, 15
  // the material path, 2 to 14 the texts.
  GuiEditBox& Box(int n) { return w.EditBoxOf(static_cast<EditBox>(n)); }
  // A complete form: the fixture pictures and a text in every profile box.
  void FillAll(const char* material = "material.jpg") {
    Box(1).SetText(Fixture("portrait.jpg"));
    Box(15).SetText(Fixture(material));
    // Every text box gets a distinct non-empty value; for example, box 7 gets the label followed
    // by "7".
    for (int n = 2; n <= 14; ++n) Box(n).SetText(AnsiFromUtf8("资料") + std::to_string(n));
  }
  // Switches to the mode, fills the form and clicks its generate handler's button.
  void Generate(bool animated, const Text& portrait, const Text& material) {
    (animated ? w.单选框2 : w.单选框1).click();
    // The mode is clicked before filling, since switching mode empties both picture paths. The two
    // paths are then overwritten with the ones under test.
    FillAll();
    Box(1).SetText(portrait);
    Box(15).SetText(material);
    // The handler is called directly, not through its button.
    if (animated)
      w.OnGenerateAnimatedClicked();
    else
      w.OnGenerateStaticClicked();
  }
  // The failure message a generation shows for output file `name` and the reason line.
  static Text Failure(const char* name, const char* reason, const Text& file) {
    // Example: Failure("QQ空间素材.gif", "素材图片不存在", p) yields the fixed first line with the
    // program-folder output path, then CRLF, then the reason, a full-width colon and p.
    return AnsiFromUtf8("未能生成文件：") + Output(name) + "\r\n" + AnsiFromUtf8(reason) + AnsiFromUtf8("：") + file;
  }
  // Only the texts are kept, so a whole sequence of messages compares in one EXPECT_EQ.
  std::vector<Text> Messages() const {
    std::vector<Text> texts;
    for (const auto& m : recorder.messages) texts.push_back(m.text);
    return texts;
  }

  QTemporaryDir cache_;
  InteractionRecorder recorder;
  MainWindow w;
};

// ---- the check -------------------------------------------------------------------------------

struct CheckCase {
  const char* what;
  std::vector<int> emptied;  // boxes emptied after filling every one
  const char* message;       // nullptr: the check passes
};

// The rows follow the check's order: portrait, material, then the single text boxes, then three
// groups of three boxes. A group passes if any one of its boxes is filled. Emptying {2, 5} reports
// the nickname only, because the first gap stops the check. Emptying {6, 7} passes, since box 8 is
// still filled.
const CheckCase kCheckCases[] = {
    {"every field empty", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, "请选择QQ头像图片..."},
    {"only the avatar", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, "请选择素材图片..."},
    {"nickname and account empty", {2, 5}, "请输入QQ昵称..."},
    {"remark empty", {3}, "请请输入QQ备注..."},
    {"signature empty", {4}, "请输入QQ签名..."},
    {"account empty", {5}, "请输入QQ帐号..."},
    {"gender, age and blood type empty", {6, 7, 8}, "请完善资料信息..."},
    {"only the blood type of its step", {6, 7}, nullptr},
    {"birthday, zodiac and constellation empty", {9, 10, 11}, "请完善资料信息..."},
    {"only the zodiac sign of its step", {9, 11}, nullptr},
    {"country, province and city empty", {12, 13, 14}, "请完善资料信息..."},
    {"only the city of its step", {12, 13}, nullptr},
    {"everything filled", {}, nullptr},
};

TEST_F(GenerationTest, TheCheckReportsTheFirstGapOnly) {
  for (const CheckCase& c : kCheckCases) {
    SCOPED_TRACE(c.what);
    // The form is refilled for every row, so boxes emptied by an earlier row do not carry over.
    FillAll();
    for (int n : c.emptied) Box(n).SetText("");
    recorder.messages.clear();
    // The check returns true exactly when no message is expected, and shows at most one message.
    EXPECT_EQ(w.CheckProfileForm(), c.message == nullptr);
    if (c.message == nullptr) {
      EXPECT_TRUE(recorder.messages.empty());
    } else {
      ASSERT_EQ(recorder.messages.size(), 1u);
      EXPECT_EQ(recorder.messages[0].text, AnsiFromUtf8(c.message));
      EXPECT_EQ(recorder.messages[0].title, kTitle);
      // The same style value is expected on the help-link messages.
      EXPECT_EQ(recorder.messages[0].style, 64);
    }
  }
}

TEST_F(GenerationTest, ABlankCountsAsFilled) {
  // Whitespace-only text passes, whether an ASCII space or a full-width ideographic space. Only
  // boxes 2 to 14 are blanked; the picture paths stay valid.
  for (const char* blank : {" ", "　"}) {
    FillAll();
    for (int n = 2; n <= 14; ++n) Box(n).SetText(AnsiFromUtf8(blank));
    EXPECT_TRUE(w.CheckProfileForm()) << blank;
  }
}

TEST_F(GenerationTest, AFailedCheckComposesNothing) {
  FillAll();
  for (int n : {12, 13, 14}) Box(n).SetText("");
  // A marker picture set beforehand shows whether anything was composed.
  w.SetPicture({'o', 'l', 'd'});
  w.OnGenerateStaticClicked();
  // The animated handler is reached with its button enabled, even though the window is still in
  // the static mode.
  w.按钮6.setEnabled(true);
  w.OnGenerateAnimatedClicked();
  EXPECT_EQ(Messages(), std::vector<Text>(2, AnsiFromUtf8("请完善资料信息...")));
  EXPECT_EQ(w.ReadPicture(), ByteArray({'o', 'l', 'd'}));
  EXPECT_FALSE(FileExists(Output("QQ空间素材.jpg")));
  EXPECT_FALSE(FileExists(Output("QQ空间素材.gif")));
  // Neither handler gets past the failed check: two identical messages, the marker picture
  // untouched, no output file, no page opened.
  EXPECT_TRUE(recorder.openedAddresses.empty());
}

// ---- the preview -----------------------------------------------------------------------------

TEST_F(GenerationTest, PreviewNeedsOnlyTheMaterial) {
  // With only the portrait, the preview still asks for the material and keeps the marker picture.
  Box(1).SetText(Fixture("portrait.jpg"));
  w.SetPicture({'o', 'l', 'd'});
  w.OnPreviewClicked();
  EXPECT_EQ(Messages(), std::vector<Text>{AnsiFromUtf8("请选择素材图片...")});
  EXPECT_EQ(w.ReadPicture(), ByteArray({'o', 'l', 'd'}));

  recorder.messages.clear();
  Box(1).SetText("");
  // The portrait is now empty, yet a preview is composed: only the material is required, and the
  // still preview decodes at 1600x1000.
  Box(15).SetText(Fixture("material.jpg"));
  w.OnPreviewClicked();
  const ByteArray still = w.ReadPicture();
  EXPECT_EQ(DecodeImage(still.data(), still.size()).size(), QSize(1600, 1000));

  // In the mode set by 单选框2 the preview is a GIF, recognised by its six-byte signature.
  w.单选框2.click();
  Box(15).SetText(Fixture("animated.gif"));
  w.OnPreviewClicked();
  const ByteArray gif = w.ReadPicture();
  ASSERT_GT(gif.size(), 6u);
  EXPECT_EQ(Text(gif.begin(), gif.begin() + 6), "GIF89a");

  // A successful preview shows no message, opens no page and writes neither output file.
  EXPECT_TRUE(recorder.messages.empty());
  EXPECT_TRUE(recorder.openedAddresses.empty());
  EXPECT_FALSE(FileExists(Output("QQ空间素材.jpg")));
  EXPECT_FALSE(FileExists(Output("QQ空间素材.gif")));
}

// ---- generation ------------------------------------------------------------------------------

TEST_F(GenerationTest, StaticGenerationWritesARealJpegAndLeavesTheGifAlone) {
  // Marker bytes in the other mode's output prove a still generation leaves that file alone.
  ASSERT_TRUE(WriteWholeFile(Output("QQ空间素材.gif"), {'k', 'e', 'e', 'p'}));
  FillAll();
  w.OnGenerateStaticClicked();

  // The reader is given the written file itself, so the format and size come from what was
  // actually saved.
  QImageReader reader(AnsiToQString(Output("QQ空间素材.jpg")));
  EXPECT_EQ(reader.format(), "jpeg");
  EXPECT_EQ(reader.size(), QSize(1600, 1000));
  EXPECT_EQ(FileBytes(Output("QQ空间素材.gif")), ByteArray({'k', 'e', 'e', 'p'}));
  EXPECT_EQ(Messages(), std::vector<Text>{AnsiFromUtf8("已生成QQ认证空间素材到运行目录！")});
  ASSERT_EQ(recorder.openedAddresses.size(), 1u);
  EXPECT_EQ(recorder.openedAddresses[0].address, kHome);
  EXPECT_EQ(recorder.openedAddresses[0].messagesBefore, 1u) << "the home page opened before the message";
}

TEST_F(GenerationTest, AnimatedGenerationWritesThePictureAndLeavesTheJpegAlone) {
  ASSERT_TRUE(WriteWholeFile(Output("QQ空间素材.jpg"), {'k', 'e', 'e', 'p'}));
  // The mode click after FillAll empties both picture paths, which is why they are set again
  // before generating.
  FillAll("animated.gif");
  w.单选框2.click();
  Box(1).SetText(Fixture("portrait.jpg"));
  Box(15).SetText(Fixture("animated.gif"));
  w.OnGenerateAnimatedClicked();

  const ByteArray written = FileBytes(Output("QQ空间素材.gif"));
  // The written file equals the picture the window holds: the composed bytes are saved as they
  // are.
  EXPECT_EQ(written, w.ReadPicture());
  // The output keeps three frames.
  EXPECT_EQ(QImageReader(AnsiToQString(Output("QQ空间素材.gif"))).imageCount(), 3);
  EXPECT_EQ(FileBytes(Output("QQ空间素材.jpg")), ByteArray({'k', 'e', 'e', 'p'}));
  EXPECT_EQ(Messages(), std::vector<Text>{AnsiFromUtf8("已生成QQ认证空间素材到运行目录！")});
  ASSERT_EQ(recorder.openedAddresses.size(), 1u);
  EXPECT_EQ(recorder.openedAddresses[0].messagesBefore, 1u);
}

// A folder in place of the output file: the file cannot be written, whoever runs the test.
TEST_F(GenerationTest, AnOutputThatCannotBeWrittenIsReportedAndOpensNothing) {
  // Each output in turn gets a folder in place of its file. The mode is chosen from the name's
  // suffix.
  for (const char* name : {"QQ空间素材.jpg", "QQ空间素材.gif"}) {
    recorder.messages.clear();
    ASSERT_TRUE(QDir().mkpath(AnsiToQString(Output(name))));
    const bool animated = Text(name).ends_with(".gif");
    FillAll(animated ? "animated.gif" : "material.jpg");
    if (animated) {
      w.单选框2.click();
      // FillAll runs again after the mode click, because the click emptied the picture paths.
      FillAll("animated.gif");
      w.OnGenerateAnimatedClicked();
    } else {
      w.OnGenerateStaticClicked();
    }
    ASSERT_EQ(recorder.messages.size(), 1u) << name;
    EXPECT_NE(recorder.messages[0].text.find(Output(name)), Text::npos) << "the message names the file";
    EXPECT_NE(recorder.messages[0].text, AnsiFromUtf8("已生成QQ认证空间素材到运行目录！"));
    EXPECT_TRUE(recorder.openedAddresses.empty());
    // The folder is removed so the next round and later tests can write the file.
    QDir(AnsiToQString(Output(name))).removeRecursively();
  }
}

TEST_F(GenerationTest, AnAnimatedSkinThatCouldNotBeComposedIsReported) {
  // A regular file stands where the cache folder should be, so nothing can be created beneath it.
  // Animated composition then fails, and the message names the GIF output that was never written.
  const Text notAFolder = QStringToAnsi(cache_.path()) + "/file";
  ASSERT_TRUE(WriteWholeFile(notAFolder, {1}));
  setenv("XDG_CACHE_HOME", AnsiToQString(notAFolder).toLocal8Bit().constData(), 1);  // no cache folder
  w.单选框2.click();
  FillAll("animated.gif");
  w.OnGenerateAnimatedClicked();
  ASSERT_EQ(recorder.messages.size(), 1u);
  EXPECT_NE(recorder.messages[0].text.find(Output("QQ空间素材.gif")), Text::npos);
  EXPECT_FALSE(FileExists(Output("QQ空间素材.gif")));
  EXPECT_TRUE(recorder.openedAddresses.empty());
}

// A picture that cannot serve a generation is named in the failure message with its cause,
// before anything is composed: no success message, no home page, the earlier skin untouched.
TEST_F(GenerationTest, AnInputThatCannotBeReadIsNamedWithItsCauseAndNothingIsWritten) {
  // The lambda uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions
  // returning void, and this one returns the path.
  QTemporaryDir inputs;
  auto file = [&](const char* name, const ByteArray& bytes) {
    const Text path = QStringToAnsi(inputs.filePath(name));
    EXPECT_TRUE(WriteWholeFile(path, bytes));
    return path;
  };
  const Text missingGif = QStringToAnsi(inputs.filePath("missing.gif"));
  const Text missingJpg = QStringToAnsi(inputs.filePath("missing.jpg"));
  const Text fifo = QStringToAnsi(inputs.filePath("fifo.gif"));
  // A named pipe, mode 0600, is an input that exists but is not a regular file; mkfifo returns 0
  // on success.
  ASSERT_EQ(mkfifo(QFile::encodeName(AnsiToQString(fifo)).constData(), 0600), 0);
  const Text garbage = file("garbage.jpg", {'n', 'o', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'});
  GifBytes tooMany;
  tooMany.Header(1, 1, {0xFF0000, 0x00FF00});
  // A 1x1 GIF with a two-colour table and kMaxAnimationFrames + 1 one-pixel frames: one frame more
  // than the limit.
  for (int i = 0; i <= kMaxAnimationFrames; ++i) tooMany.Frame(0, 0, 1, 1, {1});
  const Text portrait = Fixture("portrait.jpg");
  const Text gif = Fixture("animated.gif");
  const Text jpg = Fixture("material.jpg");
  // Empty or garbage material fails as not a GIF in animated mode, but as unreadable in static
  // mode. The 65535-square screen exceeds the size limit in its reason. A header with no frame
  // fails for having no readable frame.
  struct Case {
    bool animated;
    Text portrait, material;
    const char* reason;  // the second line; the file it names is the one that fails
    Text named;
  } const cases[] = {
      {true, portrait, missingGif, "素材图片不存在", missingGif},
      {true, portrait, file("empty.gif", {}), "素材图片不是GIF图片", QStringToAnsi(inputs.filePath("empty.gif"))},
      {true, portrait, garbage, "素材图片不是GIF图片", garbage},
      {true, portrait, file("huge.gif", GifBytes().Header(65535, 65535, {0, 0xFFFFFF}).Frame(0, 0, 1, 1, {1}).End().bytes()),
       "素材图片画面太大（超过4096x4096像素）", QStringToAnsi(inputs.filePath("huge.gif"))},
      {true, portrait, file("no-frame.gif", GifBytes().Header(4, 4, {0, 0xFFFFFF}).End().bytes()),
       "素材图片没有能读出的帧", QStringToAnsi(inputs.filePath("no-frame.gif"))},
      {true, portrait, file("many.gif", tooMany.End().bytes()), "素材图片的帧数超过1000帧的上限",
       QStringToAnsi(inputs.filePath("many.gif"))},
      {true, portrait, fifo, "素材图片不是普通文件", fifo},
      {true, missingJpg, gif, "QQ头像图片不存在", missingJpg},
      {true, garbage, gif, "QQ头像图片无法读取（不是支持的图片格式，或已损坏）", garbage},
      {false, portrait, missingJpg, "素材图片不存在", missingJpg},
      {false, portrait, garbage, "素材图片无法读取（不是支持的图片格式，或已损坏）", garbage},
      {false, portrait, fifo, "素材图片不是普通文件", fifo},
      {false, missingJpg, jpg, "QQ头像图片不存在", missingJpg},
      {false, garbage, jpg, "QQ头像图片无法读取（不是支持的图片格式，或已损坏）", garbage},
  };
  const ByteArray keep = {'k', 'e', 'e', 'p'};
  // Each case starts with marker bytes in its mode's output and a marker picture in the window. A
  // failure before composing must leave both as they were.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.reason) + " " + c.named);
    const char* output = c.animated ? "QQ空间素材.gif" : "QQ空间素材.jpg";
    ASSERT_TRUE(WriteWholeFile(Output(output), keep));
    recorder.messages.clear();
    w.SetPicture({'o', 'l', 'd'});
    // The rest of the form is filled, so only the picture under test can fail.
    Generate(c.animated, c.portrait, c.material);
    EXPECT_EQ(Messages(), std::vector<Text>{Failure(output, c.reason, c.named)});
    EXPECT_EQ(FileBytes(Output(output)), keep);
    EXPECT_EQ(w.ReadPicture(), ByteArray({'o', 'l', 'd'})) << "nothing was composed";
    EXPECT_TRUE(recorder.openedAddresses.empty());
  }
}

// Under a file-size limit neither the scratch file nor the output can be written: the failure is
// reported, the earlier skin stays, and the earlier animation in the scratch file (which could
// not be replaced) is not handed back as this one.
TEST_F(GenerationTest, AFileSizeLimitIsReportedAndHandsBackNoEarlierAnimation) {
  // A first successful animated generation leaves an earlier animation in the scratch file. The
  // animated round must not return it.
  Generate(true, Fixture("portrait.jpg"), Fixture("animated.gif"));
  ASSERT_EQ(Messages(), std::vector<Text>{AnsiFromUtf8("已生成QQ认证空间素材到运行目录！")});
  const ByteArray keep = {'k', 'e', 'e', 'p'};
  for (bool animated : {true, false}) {
    const char* output = animated ? "QQ空间素材.gif" : "QQ空间素材.jpg";
    ASSERT_TRUE(WriteWholeFile(Output(output), keep));
    recorder.messages.clear();
    recorder.openedAddresses.clear();
    {
      // The cap's scope ends before the checks, so reading the files afterwards is not limited.
      FileSizeCap cap(64 * 1024);
      Generate(animated, Fixture("portrait.jpg"), Fixture(animated ? "animated.gif" : "material.jpg"));
    }
    // The animated failure names the scratch file it could not save. The static failure has no
    // reason-and-file line, only a fixed sentence after the output path.
    const Text reason = animated ? Failure(output, "临时文件无法保存（缓存目录不可写或磁盘已满）", AnimatedScratchPath())
                                 : AnsiFromUtf8("未能生成文件：") + Output(output) + "\r\n" +
                                       AnsiFromUtf8("无法写入此文件（运行目录不可写或磁盘已满）。");
    EXPECT_EQ(Messages(), std::vector<Text>{reason});
    EXPECT_EQ(FileBytes(Output(output)), keep);
    EXPECT_TRUE(recorder.openedAddresses.empty());
    if (animated) {
      // The picture is empty rather than the first round's animation.
      EXPECT_TRUE(w.ReadPicture().empty()) << "the earlier animation came back";
    }
  }
}

// An output name that is a link: the link is replaced by the skin, the file it pointed at (or
// would have created, when dangling) is never written.
TEST_F(GenerationTest, AnOutputLinkIsReplacedAndNeverWrittenThrough) {
  // The targets live in another temporary folder. One is an existing file; one is a path that does
  // not exist yet.
  QTemporaryDir elsewhere;
  const QString other = elsewhere.filePath("other");
  const QString dangling = elsewhere.filePath("dangling");
  ASSERT_TRUE(WriteWholeFile(QStringToAnsi(other), {'o', 't', 'h', 'e', 'r'}));
  for (bool animated : {true, false})
    for (const QString& target : {other, dangling}) {
      const Text output = Output(animated ? "QQ空间素材.gif" : "QQ空间素材.jpg");
      // QFile::link makes a symbolic link at the output name; it fails if that name already
      // exists.
      ASSERT_TRUE(QFile::link(target, AnsiToQString(output)));
      recorder.messages.clear();
      Generate(animated, Fixture("portrait.jpg"), Fixture(animated ? "animated.gif" : "material.jpg"));
      EXPECT_EQ(Messages(), std::vector<Text>{AnsiFromUtf8("已生成QQ认证空间素材到运行目录！")});
      // After generation the name is a regular file, not a link.
      EXPECT_FALSE(QFileInfo(AnsiToQString(output)).isSymLink());
      EXPECT_EQ(QImageReader(AnsiToQString(output)).size(), QSize(1600, 1000));
      // Removing the file lets the next round create its link.
      RemoveFile(output);
    }
  // The linked-to file keeps its bytes, and the dangling target was never created.
  EXPECT_EQ(FileBytes(QStringToAnsi(other)), ByteArray({'o', 't', 'h', 'e', 'r'}));
  EXPECT_FALSE(QFileInfo::exists(dangling));
}

// ---- help links ------------------------------------------------------------------------------

TEST_F(GenerationTest, HelpButtonsTellTheUserThenOpenTheirPage) {
  struct Link {
    GuiButton& button;
    const char* message;
    Text address;
  } links[] = {
      {w.按钮5, "软件将自动打开意见反馈地址,请不要拦截！", kHome + "/forum.php?mod=viewthread&tid=181&extra="},
      {w.按钮7, "软件将自动打开详细教程地址,请不要拦截！", kHome + "/thread-184-1-1.html"},
  };
  for (Link& link : links) {
    // Each button is clicked twice, and the second click must repeat the first exactly: one
    // message, then one opened address.
    for (int click = 0; click < 2; ++click) {
      recorder.messages.clear();
      recorder.openedAddresses.clear();
      link.button.click();
      ASSERT_EQ(recorder.messages.size(), 1u);
      EXPECT_EQ(recorder.messages[0].text, AnsiFromUtf8(link.message));
      EXPECT_EQ(recorder.messages[0].title, kTitle);
      EXPECT_EQ(recorder.messages[0].style, 64);
      ASSERT_EQ(recorder.openedAddresses.size(), 1u);
      EXPECT_EQ(recorder.openedAddresses[0].address, link.address);
      EXPECT_EQ(recorder.openedAddresses[0].messagesBefore, 1u);
    }
  }
}

// ---- the whole program, as a user uses it ----------------------------------------------------

TEST_F(GenerationTest, AUserFillsTheFormPreviewsAndGeneratesBothSkins) {
  // Pictures chosen through the file choosers, texts typed with an input method, colours picked.
  recorder.fileAnswers = {Fixture("portrait.jpg"), Fixture("material.jpg")};
  // The two recorded answers go, in order, to the two clicks: the portrait, then the material.
  w.按钮1.click();
  w.按钮2.click();
  for (const SampleText& sample : kSampleTexts) {
    GuiEditBox& box = w.EditBoxOf(sample.box);
    box.setFocus();
    // Each sample text is focused and committed as input-method text, not set directly.
    CommitText(box, QString::fromUtf8(sample.utf8));
  }
  // The colour chooser receives this recorded answer, and the picker reads it back unchanged.
  recorder.colourAnswers = {0x000000FFu};
  w.颜色选择器1.click();
  EXPECT_EQ(w.ReadColour(ColourPicker::颜色选择器1), 0x000000FFu);
  EXPECT_EQ(w.ReadEditText(kSampleTexts[2].box), AnsiFromUtf8(kSampleTexts[2].utf8));

  // Preview alone shows no message and writes no still output.
  w.按钮3.click();  // preview
  EXPECT_TRUE(recorder.messages.empty());
  EXPECT_FALSE(FileExists(Output("QQ空间素材.jpg")));
  w.按钮4.click();  // generate the still skin
  QImage still(AnsiToQString(Output("QQ空间素材.jpg")));
  EXPECT_EQ(still.size(), QSize(1600, 1000));
  // A copy of the still skin is saved as PNG under the test output folder.
  still.save(QString(MARVOLI_TEST_OUTPUT) + "/end_to_end_still.png");

  w.单选框2.click();  // animated mode empties both paths
  recorder.fileAnswers = {Fixture("portrait.jpg"), Fixture("animated.gif")};
  w.按钮1.click();
  w.按钮2.click();
  // The last file request, from 按钮2 in the animated mode, offers only .gif files.
  EXPECT_EQ(recorder.fileRequests.back().filter, AnsiFromUtf8("GIF图片(*.gif)|*.gif"));
  w.按钮6.click();  // generate the animated skin
  EXPECT_EQ(QImageReader(AnsiToQString(Output("QQ空间素材.gif"))).imageCount(), 3);

  // One success message per generation, and the second opened address is again the home page.
  EXPECT_EQ(Messages(), std::vector<Text>(2, AnsiFromUtf8("已生成QQ认证空间素材到运行目录！")));
  ASSERT_EQ(recorder.openedAddresses.size(), 2u);
  EXPECT_EQ(recorder.openedAddresses[1].address, kHome);
}

}  // namespace
