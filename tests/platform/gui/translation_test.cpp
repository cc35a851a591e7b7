// The run time's own dialogs in the window's language, with Qt's Chinese translation installed
// as the program's start-up installs it. A test program of its own: the translation stays
// installed for the rest of the process.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "platform/gui/app.h"
#include "platform/gui/interactions.h"
#include "platform/win32/code_pages.h"

namespace {

QStringList TextsOf(const QWidget& widget) {
  QStringList texts;
  for (const QAbstractButton* button : widget.findChildren<QAbstractButton*>()) texts << button->text();
  for (const QLabel* label : widget.findChildren<QLabel*>()) texts << label->text();
  return texts;
}

TEST(QtTranslation, TheRunTimesDialogsAndButtonsSpeakChinese) {
  ASSERT_TRUE(InstallQtTranslation());

  QMessageBox box(QMessageBox::Information, QStringLiteral("t"), QStringLiteral("x"), QMessageBox::Ok);
  EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QString::fromUtf8("确定"));

  QFileDialog files;
  PrepareOpenFileDialog(files, AnsiFromUtf8("JPG图片（*.jpg）|*.jpg"), Text());
  const QStringList fileTexts = TextsOf(files);
  EXPECT_TRUE(fileTexts.contains(QString::fromUtf8("取消"))) << fileTexts.join(u'|').toStdString();
  EXPECT_FALSE(fileTexts.contains(QStringLiteral("Cancel")));

  QColorDialog colours;
  colours.setOption(QColorDialog::DontUseNativeDialog);
  const QStringList colourTexts = TextsOf(colours);
  EXPECT_TRUE(colourTexts.contains(QString::fromUtf8("取消"))) << colourTexts.join(u'|').toStdString();
  EXPECT_FALSE(colourTexts.contains(QStringLiteral("&Basic colors")));
}

// The form's filters name their pattern themselves; the dialog shows each exactly as given.
TEST(OpenFileDialog, ShowsEachFiltersDescriptionAlone) {
  for (const char* filter : {"JPG图片（*.jpg）|*.jpg", "GIF图片(*.gif)|*.gif"}) {
    QFileDialog dialog;
    PrepareOpenFileDialog(dialog, AnsiFromUtf8(filter), Text());
    const QComboBox* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->count(), 1);
    EXPECT_EQ(types->itemText(0), QString::fromUtf8(filter).section(u'|', 0, 0));
    EXPECT_EQ(dialog.nameFilters(), QStringList{QtFileFilter(AnsiFromUtf8(filter))}) << "the pattern still filters";
  }
}

}  // namespace
