/*
 * Shows image bytes in a widget. SetPicture keeps the bytes and then either plays a GIF through a
 * QMovie that reads them in place or decodes any other picture once into a still. paintEvent draws
 * whichever of the two is shown, scaled to fit and centred.
 */
#include "platform/gui_picture_box.h"

#include <QPainter>
#include <algorithm>
#include <utility>

#include "platform/image_loading.h"

namespace {

// Compares the six-byte GIF header; fewer than six bytes never counts as a GIF.
bool IsGif(const ByteArray& bytes) {
  return bytes.size() >= 6 && (std::equal(bytes.begin(), bytes.begin() + 6, "GIF87a") ||
                               std::equal(bytes.begin(), bytes.begin() + 6, "GIF89a"));
}

}  // namespace

GuiPictureBox::GuiPictureBox(QWidget* parent) : QWidget(parent) {}

GuiPictureBox::~GuiPictureBox() { StopMovie(); }

void GuiPictureBox::StopMovie() {
  movie_.reset();  // before the buffer it reads
  movieBuffer_.reset();
  movieBytes_.clear();
}

void GuiPictureBox::SetPicture(const ByteArray& imageBytes) { SetPicture(ByteArray(imageBytes)); }

void GuiPictureBox::SetPicture(ByteArray&& imageBytes) {
  // The movie must be stopped before bytes_ is replaced, since movieBytes_ views bytes_'s storage
  // without a copy.
  StopMovie();
  still_ = QImage();
  bytes_ = std::move(imageBytes);
  if (IsGif(bytes_)) {
    movieBytes_ = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes_.data()),
                                          static_cast<qsizetype>(bytes_.size()));
    movieBuffer_ = std::make_unique<QBuffer>(&movieBytes_);
    movieBuffer_->open(QIODevice::ReadOnly);
    movie_ = std::make_unique<QMovie>(movieBuffer_.get(), QByteArray("gif"));
    // With CacheNone, frames are decoded as they play instead of all being kept in memory.
    movie_->setCacheMode(QMovie::CacheNone);
    if (movie_->isValid()) {
      connect(movie_.get(), &QMovie::frameChanged, this, [this] { update(); });
      movie_->start();
    } else {
      // A GIF that the movie cannot read falls through to DecodeImage below.
      StopMovie();
    }
  }
  // This runs for non-GIF bytes and for a refused GIF; bytes that cannot be decoded leave still_
  // null, so paintEvent draws nothing.
  if (!movie_) still_ = DecodeImage(bytes_.data(), bytes_.size());
  update();
}

const ByteArray& GuiPictureBox::Picture() const { return bytes_; }

QImage GuiPictureBox::ShownImage() const { return movie_ ? movie_->currentImage() : still_; }

void GuiPictureBox::paintEvent(QPaintEvent*) {
  const QImage image = ShownImage();
  if (image.isNull() || width() <= 0 || height() <= 0) return;
  // For example, a 200x100 image in a 100x100 box scales to 100x50, and the target below places it
  // at x 0, y 25.
  const QSize fitted = image.size().scaled(size(), Qt::KeepAspectRatio);
  const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, image);
}
