#pragma once
// A picture box: shows a picture given as image bytes, fitted into its area with its aspect
// ratio kept and centred; a GIF plays its frames. It keeps exactly the bytes last set, also
// when they hold no picture it can show (it then shows nothing).
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QMovie>
#include <QWidget>
#include <memory>

#include "platform/win32/types.h"

class GuiPictureBox : public QWidget {
 public:
  explicit GuiPictureBox(QWidget* parent = nullptr);
  ~GuiPictureBox() override;

  // The box keeps its own copy of the bytes; given as an rvalue, it takes them over.
  void SetPicture(const ByteArray& imageBytes);
  void SetPicture(ByteArray&& imageBytes);
  // The bytes last set, until the next picture is set; empty when the box holds no picture.
  const ByteArray& Picture() const;
  // The frame shown now; a null image when nothing is shown.
  QImage ShownImage() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void StopMovie();

  ByteArray bytes_;
  QImage still_;
  // A GIF plays from bytes_ in place: the movie reads the buffer, which reads movieBytes_, a view
  // of bytes_ without a copy. bytes_ changes only once the movie is stopped.
  QByteArray movieBytes_;
  std::unique_ptr<QBuffer> movieBuffer_;
  std::unique_ptr<QMovie> movie_;
};
