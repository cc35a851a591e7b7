// Writes GIF89a animations with giflib. Each frame is reduced to its own palette and compressed
// on a worker thread once the frame after it is added (the pixels that stay the same from one
// frame to the next are mapped alike, see platform/imaging/quantiser.h, and the colours that all frames
// share are chosen from the first two); the encoder keeps only the compressed data, and
// SaveToFile writes it out in order through giflib's raw-code calls. The compressed data waits in
// an unnamed temporary file (in memory only when there is none), so that an animation's memory
// does not grow with its length.
#include <gif_lib.h>

#include <QFile>
#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/gif/gif.h"
#include "platform/gif/writing.h"
#include "platform/imaging/image_loading.h"
#include "platform/imaging/quantiser.h"
#include "platform/win32/code_pages.h"
#include "platform/win32/owner.h"
#include "platform/win32/status.h"

namespace {

struct EncodedFrame {
  bool done = false;
  bool ok = false;
  GifFrameInfo placement;  // left, top, width, height, delay and disposal as written
  std::vector<GifColorType> palette;
  ByteArray code;  // the LZW data's sub-blocks (length byte first) and the empty end block
  long spilledAt = -1;  // where the code lies in the spill file, when it was moved there
  size_t spilledSize = 0;
};

void CloseFile(std::FILE* file) { std::fclose(file); }
using SpillFile = Owner<std::FILE*, CloseFile>;

// Moves the frame's code to the end of the spill file; it stays in memory when that fails.
void Spill(std::FILE* spill, EncodedFrame& frame) {
  if (spill == nullptr || std::fseek(spill, 0, SEEK_END) != 0) return;
  const long at = std::ftell(spill);
  if (at < 0 || std::fwrite(frame.code.data(), 1, frame.code.size(), spill) != frame.code.size()) return;
  frame.spilledAt = at;
  frame.spilledSize = frame.code.size();
  ByteArray().swap(frame.code);
}

// The frame's code, read back into buffer when it was spilled; null when it cannot be read.
const ByteArray* CodeOf(std::FILE* spill, const EncodedFrame& frame, ByteArray& buffer) {
  if (frame.spilledAt < 0) return &frame.code;
  buffer.resize(frame.spilledSize);
  if (std::fseek(spill, frame.spilledAt, SEEK_SET) != 0 ||
      std::fread(buffer.data(), 1, buffer.size(), spill) != buffer.size())
    return nullptr;
  return &buffer;
}

struct FrameJob {
  size_t index = 0;
  QImage picture;  // already cut to the frame's size
  float dithering = 0;
  QImage before, after;  // the neighbouring frames' pictures where they have the same place, or null
  std::shared_ptr<const SharedPalette> shared;
};

bool SamePlace(const GifFrameInfo& a, const GifFrameInfo& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

// Quantises the picture and compresses it with giflib into memory, keeping the code blocks that
// follow the image descriptor and the code size byte. The job's pictures are let go of once
// quantised: memory holds only pictures still needed.
Status Encode(FrameJob& job, EncodedFrame& frame) {
  QuantiseOptions options;
  options.dithering = job.dithering;
  const QuantisedImage quantised = QuantiseFrame(job.picture, job.before, job.after, *job.shared, options);
  job.picture = job.before = job.after = QImage();
  if (!quantised.status) return quantised.status;
  ByteArray file;
  std::size_t codeStart = 0;
  const Status written = WriteOneFrameGif(quantised, &file, &codeStart);
  if (!written) return written;
  if (file.size() < codeStart + 2) return Status::Failed("giflib wrote no image data");
  frame.palette = GifPalette(quantised.palette);
  frame.code.assign(file.begin() + static_cast<std::ptrdiff_t>(codeStart), file.end() - 1);  // no trailer
  return Status::Done();
}

bool WriteExtension(GifFileType* gif, int code, const GifByteType* first, int firstLength,
                    const GifByteType* data, size_t length) {
  if (EGifPutExtensionLeader(gif, code) == GIF_ERROR) return false;
  if (first && EGifPutExtensionBlock(gif, firstLength, first) == GIF_ERROR) return false;
  for (size_t at = 0; at < length; at += 255) {
    const int block = static_cast<int>(std::min<size_t>(255, length - at));
    if (EGifPutExtensionBlock(gif, block, data + at) == GIF_ERROR) return false;
  }
  return EGifPutExtensionTrailer(gif) != GIF_ERROR;
}

bool WriteFrame(GifFileType* gif, const EncodedFrame& frame, const ByteArray& code) {
  GraphicsControlBlock control{};
  control.DisposalMode = frame.placement.disposal;
  control.DelayTime = static_cast<int>(frame.placement.delay);
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType controlBytes[4];
  const size_t controlLength = EGifGCBToExtension(&control, controlBytes);
  ColourMap map = MakeColourMap(frame.palette);
  if (!map || EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(controlLength), controlBytes) == GIF_ERROR ||
      EGifPutImageDesc(gif, frame.placement.left, frame.placement.top, frame.placement.width,
                       frame.placement.height, false, map.get()) == GIF_ERROR)
    return false;
  for (size_t at = 0; at < code.size() && code[at] != 0; at += code[at] + 1u) {
    if (EGifPutCodeNext(gif, &code[at]) == GIF_ERROR) return false;
  }
  return EGifPutCodeNext(gif, nullptr) != GIF_ERROR;
}

}  // namespace

struct GifEncoderState {
  bool created = false;
  GifImageInfo image;

  std::mutex mutex;
  std::condition_variable changed;
  std::deque<FrameJob> queue;
  std::vector<EncodedFrame> frames;
  // The last frame added waits here for the next one (or SaveToFile) before it is queued.
  std::optional<FrameJob> waiting;
  std::shared_ptr<const SharedPalette> shared;  // chosen when the first frame is queued
  SpillFile spill;  // made with the workers, at the first frame
  int busy = 0;
  bool stopping = false;
  std::vector<std::thread> workers;

  ~GifEncoderState() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    changed.notify_all();
    for (std::thread& worker : workers) worker.join();
  }

  void Work() {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return stopping || !queue.empty(); });
      if (stopping) return;
      EncodeFirstQueued(lock);
    }
  }

  // Takes the first frame from the queue and encodes it, with the lock released meanwhile.
  void EncodeFirstQueued(std::unique_lock<std::mutex>& lock) {
    FrameJob job = std::move(queue.front());
    queue.pop_front();
    ++busy;
    EncodedFrame encoded;
    encoded.placement = frames[job.index].placement;
    lock.unlock();
    encoded.ok = static_cast<bool>(Encode(job, encoded));
    lock.lock();
    if (encoded.ok) Spill(spill.get(), encoded);
    encoded.done = true;
    frames[job.index] = std::move(encoded);
    --busy;
    changed.notify_all();
  }

  // Queues the waiting frame, after as the frame after it (null for none), once the queue is
  // empty: the pictures waiting are what memory holds beyond the compressed frames, and one
  // queued is enough to keep the workers fed, since the drawing is faster than a worker.
  void QueueWaiting(std::unique_lock<std::mutex>& lock, const QImage& after) {
    if (!waiting) return;
    FrameJob job = std::move(*waiting);
    waiting.reset();
    job.after = after;
    if (!shared) {
      lock.unlock();  // the workers go on meanwhile
      shared = std::make_shared<const SharedPalette>(ChooseSharedPalette(job.picture, after));
      lock.lock();
    }
    job.shared = shared;
    changed.wait(lock, [&] { return queue.empty(); });
    queue.push_back(std::move(job));
    changed.notify_all();
  }

  // One worker per core but one, for the caller drawing the next frame meanwhile, so that the
  // drawing stays the only serial part.
  void StartWorkers() {
    if (!workers.empty()) return;
    spill.reset(std::tmpfile());
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    const int count = std::max(cores - 1, 1);
    for (int i = 0; i < count; ++i) workers.emplace_back([this] { Work(); });
  }
};

GifEncoder::GifEncoder() : state_(std::make_unique<GifEncoderState>()) {}
GifEncoder::~GifEncoder() = default;

GifStatus GifEncoder::Create(const GifImageInfo& info) {
  Close();
  if (info.width == 0 || info.height == 0) return GifStatus::InvalidParameter;
  state_->image = info;
  state_->created = true;
  return GifStatus::Ok;
}

GifStatus GifEncoder::AddFrame(const GifFrameInfo& info, const ByteArray& picture) {
  return AddFrame(info, QuantiseOptions{}.dithering, picture);
}

GifStatus GifEncoder::AddFrame(const GifFrameInfo& info, float dithering, const ByteArray& picture) {
  GifEncoderState& s = *state_;
  if (!s.created) return GifStatus::WrongState;
  const QImage decoded = DecodeImage(picture.data(), picture.size());
  if (decoded.isNull()) return GifStatus::InvalidParameter;
  const int width = std::min({info.width ? int{info.width} : decoded.width(), decoded.width(), int{s.image.width}});
  const int height = std::min({info.height ? int{info.height} : decoded.height(), decoded.height(), int{s.image.height}});
  EncodedFrame placeholder;
  placeholder.placement.left = static_cast<std::uint16_t>(std::min(int{info.left}, s.image.width - width));
  placeholder.placement.top = static_cast<std::uint16_t>(std::min(int{info.top}, s.image.height - height));
  placeholder.placement.width = static_cast<std::uint16_t>(width);
  placeholder.placement.height = static_cast<std::uint16_t>(height);
  placeholder.placement.delay = std::min<std::uint32_t>((info.delay + 5) / 10, 65535);  // hundredths
  placeholder.placement.disposal = info.disposal <= DISPOSE_PREVIOUS ? info.disposal : DISPOSAL_UNSPECIFIED;
  // A frame of the whole picture shares the decoded pixels instead of copying them.
  const bool whole = width == decoded.width() && height == decoded.height();
  FrameJob job;
  job.picture = (whole ? decoded : decoded.copy(0, 0, width, height)).convertToFormat(QImage::Format_RGB32);
  job.dithering = dithering;
  if (job.picture.isNull()) return GifStatus::InvalidParameter;

  s.StartWorkers();
  std::unique_lock lock(s.mutex);
  const bool neighbours = s.waiting && SamePlace(s.frames.back().placement, placeholder.placement);
  if (neighbours) job.before = s.waiting->picture;
  s.QueueWaiting(lock, neighbours ? job.picture : QImage());
  job.index = s.frames.size();
  s.frames.push_back(std::move(placeholder));
  s.waiting = std::move(job);
  return GifStatus::Ok;
}

GifStatus GifEncoder::SaveToFile(const Text& path) {
  GifEncoderState& s = *state_;
  if (!s.created) return GifStatus::WrongState;
  std::unique_lock lock(s.mutex);
  s.QueueWaiting(lock, QImage());
  // The caller has no more frames to draw: it encodes the last one itself when every worker is
  // busy, rather than waiting for one to finish.
  while (!s.queue.empty()) s.EncodeFirstQueued(lock);
  s.changed.wait(lock, [&] { return s.busy == 0; });
  if (std::any_of(s.frames.begin(), s.frames.end(), [](const EncodedFrame& f) { return !f.ok; }))
    return GifStatus::WriteFailed;
  if (s.frames.empty()) return GifStatus::NoFrames;
  if (path.empty()) return GifStatus::WriteFailed;

  const QByteArray target = QFile::encodeName(AnsiToQString(path));
  QByteArray temporary = target + ".XXXXXX";
  FileDescriptor fd(mkstemp(temporary.data()));
  if (!fd) return GifStatus::WriteFailed;
  TemporaryFile unfinished{std::string(temporary.constData())};
  int error = 0;
  GifWriter gif(EGifOpenFileHandle(fd.get(), &error));
  if (!gif) return GifStatus::WriteFailed;
  fd.release();  // giflib closes it now
  EGifSetGifVersion(gif.get(), true);
  bool ok = EGifPutScreenDesc(gif.get(), s.image.width, s.image.height, 8, 0, nullptr) != GIF_ERROR;
  if (ok && s.image.loopExtension) {
    const GifByteType loop[3] = {1, static_cast<GifByteType>(s.image.loopCount & 0xFF),
                                 static_cast<GifByteType>(s.image.loopCount >> 8)};
    ok = WriteExtension(gif.get(), APPLICATION_EXT_FUNC_CODE, reinterpret_cast<const GifByteType*>("NETSCAPE2.0"),
                        11, loop, sizeof loop);
  }
  if (ok && !s.image.comment.empty())
    ok = WriteExtension(gif.get(), COMMENT_EXT_FUNC_CODE, nullptr, 0,
                        reinterpret_cast<const GifByteType*>(s.image.comment.data()), s.image.comment.size());
  ByteArray buffer;
  for (size_t i = 0; ok && i < s.frames.size(); ++i) {
    const ByteArray* code = CodeOf(s.spill.get(), s.frames[i], buffer);
    ok = code != nullptr && WriteFrame(gif.get(), s.frames[i], *code);
  }
  ok = EGifCloseFile(gif.release(), &error) != GIF_ERROR && ok;
  if (!ok || std::rename(temporary.constData(), target.constData()) != 0) return GifStatus::WriteFailed;
  unfinished.release();  // it is the target now
  return GifStatus::Ok;
}

GifStatus GifEncoder::Close() {
  state_ = std::make_unique<GifEncoderState>();
  return GifStatus::Ok;
}
