// The theme library: a shared object of its own, loaded by the program at run time, that
// applies a theme file's style sheet and palette to the whole application.
#include "platform/theme/skin_attach.h"

#include <QApplication>
#include <QStyle>
#include <QThread>
#include <type_traits>

#include "platform/theme/theme_format.h"

extern "C" __attribute__((visibility("default"))) int SkinH_AttachRes(
    const unsigned char* data, int size, const char* /*password*/, int, int, int) {
  if (data == nullptr || size <= 0) return kThemeNoData;
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (app == nullptr || QThread::currentThread() != app->thread()) return kThemeNoApplication;

  Theme theme;
  if (!ParseTheme({data, static_cast<std::size_t>(size)}, &theme)) return kThemeMalformed;
  // The palette first: the style sheet's palette(...) colours resolve against it.
  QApplication::setPalette(ThemePalette(theme, QApplication::style()->standardPalette()));
  app->setStyleSheet(theme.styleSheet);
  return kThemeApplied;
}

static_assert(std::is_same_v<decltype(&SkinH_AttachRes), SkinAttachFunction>);
