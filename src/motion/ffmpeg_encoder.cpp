// The part of the animations that links FFmpeg's libraries, built as a module of its own: the
// encoding loop of FFmpeg's examples (make a frame, send it, take the packets, write them; flush
// at the end) into a file given as a descriptor, and the metadata of a WebM or MP4 file. GIFs
// are our own writer's, which keeps each frame's colours exactly as its palette gives them and
// writes only what changed. It only writes: no file is ever opened for reading here, so nothing a
// stranger sends reaches libavformat's demuxers.
#include "motion/ffmpeg_module.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <new>

#include "motion/gif_writer.h"
#include "recipe/animation_text.h"
#include "motion/video_encoder.h"
#include "errors/file_errors.h"

namespace goldspiral {

namespace {

std::string avMessage(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return text;
}

// A write that failed for want of room or of the device is a file error like any other save's,
// and want of memory the program's out of memory.
[[noreturn]] void fail(int error, const std::string& what) {
  if (error == AVERROR(ENOMEM)) throw std::bad_alloc();
  for (int e : {ENOSPC, EIO, EDQUOT, EFBIG, EROFS})
    if (error == AVERROR(e)) throw FileWriteError(e);
  throw VideoError(what + ": " + avMessage(error));
}

// The encoders tell want of memory only in their log (libvpx's open fails as an invalid
// argument); the log prints nothing, and a line that speaks of memory is noted for the thread
// whose call logged it.
thread_local bool memoryWanted = false;

void noteMemoryWanted(void*, int level, const char* format, va_list arguments) {
  if (level > AV_LOG_ERROR) return;
  char line[512];
  std::vsnprintf(line, sizeof line, format, arguments);
  std::string text(line);
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  if (text.find("memory") != std::string::npos || text.find("alloc") != std::string::npos) memoryWanted = true;
}

const char* muxerName(VideoFormat format) {
  switch (format) {
    case VideoFormat::WebM: return "webm";
    case VideoFormat::Mp4: return "mp4";
    case VideoFormat::Gif: return "";  // written by GifWriter
    case VideoFormat::Apng: return "apng";
  }
  return "";
}

AVPixelFormat pixelFormatOf(VideoFormat format, bool alpha) {
  switch (format) {
    case VideoFormat::Apng: return alpha ? AV_PIX_FMT_RGBA : AV_PIX_FMT_RGB24;
    case VideoFormat::WebM: return alpha ? AV_PIX_FMT_YUVA420P : AV_PIX_FMT_YUV420P;
    default: return AV_PIX_FMT_YUV420P;
  }
}

// What the module's functions are handed: an encoder of either kind.
struct Encoder {
  virtual ~Encoder() = default;
  virtual void add(const Picture& frame) = 0;
  virtual void finish() = 0;
};

struct GifEncoder final : Encoder {
  GifEncoder(int size, int fps, int file, bool alpha) : writer(size, fps, file, alpha) {}
  void add(const Picture& frame) override { writer.add(frame); }
  void finish() override { writer.finish(); }
  GifWriter writer;
};

// Frames of more pixels than this keep few of themselves in the encoder. libx264's look-ahead,
// B-frames, second reference, half-pixel planes and second frame thread, and libvpx's lag, each
// hold whole frames: with the encoders' own choices a 4096-pixel video took 2.6 GB (MP4) and
// 2.0 GB (WebM), a 1440-pixel one 390 and 360 MB. Up to this size the encoders keep their
// choices, and the files their bytes.
constexpr long long largestRoomyFrame = 1440LL * 1440;

// The muxer's file, an unnamed one of the caller's given as a descriptor, so that the muxer
// names no file and opens none. Each context over it keeps its own place, as two opens of one
// file would: MP4 reads back what it wrote to move its index to the front.
struct Descriptor {
  int fd;
  std::int64_t at = 0;
};

int writeTo(void* opaque, std::uint8_t* bytes, int size) {
  Descriptor& d = *static_cast<Descriptor*>(opaque);
  for (int done = 0; done < size;) {
    const ssize_t n = pwrite(d.fd, bytes + done, static_cast<std::size_t>(size - done), d.at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return AVERROR(n < 0 ? errno : ENOSPC);
    done += static_cast<int>(n);
    d.at += n;
  }
  return size;
}

int readFrom(void* opaque, std::uint8_t* bytes, int size) {
  Descriptor& d = *static_cast<Descriptor*>(opaque);
  for (;;) {
    const ssize_t n = pread(d.fd, bytes, static_cast<std::size_t>(size), d.at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return AVERROR(errno);
    if (n == 0) return AVERROR_EOF;
    d.at += n;
    return static_cast<int>(n);
  }
}

std::int64_t seekIn(void* opaque, std::int64_t offset, int whence) {
  Descriptor& d = *static_cast<Descriptor*>(opaque);
  struct stat st {};
  const int from = whence & ~AVSEEK_FORCE;
  if ((from == AVSEEK_SIZE || from == SEEK_END) && fstat(d.fd, &st) != 0) return AVERROR(errno);
  if (from == AVSEEK_SIZE) return st.st_size;
  const std::int64_t to = from == SEEK_SET ? offset : from == SEEK_CUR ? d.at + offset : from == SEEK_END ? st.st_size + offset : -1;
  if (to < 0) return AVERROR(EINVAL);
  d.at = to;
  return to;
}

AVIOContext* contextOver(int fd, bool write) {
  constexpr int bufferSize = 32768;  // what FFmpeg gives a file it opens itself
  auto* buffer = static_cast<unsigned char*>(av_malloc(bufferSize));
  auto* descriptor = new (std::nothrow) Descriptor{fd};
  AVIOContext* context = buffer == nullptr || descriptor == nullptr ? nullptr
      : avio_alloc_context(buffer, bufferSize, write ? 1 : 0, descriptor, write ? nullptr : readFrom, write ? writeTo : nullptr, seekIn);
  if (context == nullptr) {
    av_free(buffer);
    delete descriptor;
  }
  return context;
}

void freeContext(AVIOContext** context) {
  if (*context == nullptr) return;
  delete static_cast<Descriptor*>((*context)->opaque);
  av_freep(&(*context)->buffer);
  avio_context_free(context);
}

struct EncoderState final : Encoder {
  VideoFormat format;
  int size;
  int file = -1;
  AVFormatContext* container = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  std::int64_t next = 0;  // the next frame's time, in frames
  bool headerWritten = false;
  bool trailerWritten = false;

  void add(const Picture& frame) override;
  void finish() override;

  ~EncoderState() override {
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    if (container != nullptr) {
      // A video given up half-way (cancelled): the APNG muxer lets go of the packet it holds
      // back only in the trailer, which goes to the scratch file dropped with it. (The GIF
      // writer holds nothing that its own destructor does not free.)
      if (headerWritten && !trailerWritten) av_write_trailer(container);
      freeContext(&container->pb);
      avformat_free_context(container);
    }
  }

  // Takes every packet the encoder has ready and writes it.
  void drain() {
    for (;;) {
      const int got = avcodec_receive_packet(codec, packet);
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
      if (got < 0) fail(got, "the encoder failed");
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      const int written = av_interleaved_write_frame(container, packet);
      if (written < 0) fail(written, "the file could not be written");
    }
  }

  void send(AVFrame* f) {
    const int sent = avcodec_send_frame(codec, f);
    if (sent < 0) fail(sent, "the encoder refused a frame");
    drain();
  }
};

// The muxer's only other opening, for its second pass over what it wrote: the same file again,
// whatever name it asks for.
int openAgain(AVFormatContext* container, AVIOContext** context, const char*, int flags, AVDictionary**) {
  *context = contextOver(static_cast<EncoderState*>(container->opaque)->file, (flags & AVIO_FLAG_WRITE) != 0);
  return *context != nullptr ? 0 : AVERROR(ENOMEM);
}

int closeAgain(AVFormatContext*, AVIOContext* context) {
  if (context->write_flag) avio_flush(context);
  const int error = context->error;
  freeContext(&context);
  return error;
}

void* openEncoder(VideoFormat format, int size, int fps, const std::string& metadata, int file, bool alpha) {
  // A GIF is written by our own writer; without a background its unpainted pixels take a
  // transparent index.
  if (format == VideoFormat::Gif) return static_cast<Encoder*>(new GifEncoder(size, fps, file, alpha));
  // Failures reach the user as our own messages; the libraries' chatter would only hide them.
  av_log_set_level(AV_LOG_QUIET);
  av_log_set_callback(noteMemoryWanted);
  auto state = std::make_unique<EncoderState>();
  EncoderState& s = *state;
  s.format = format;
  s.size = size;
  s.file = file;
  const AVCodec* encoder = avcodec_find_encoder_by_name(encoderNameOf(format));
  if (encoder == nullptr)
    throw VideoError(std::string("this system's libavcodec has no ") + encoderNameOf(format) + " encoder");
  int done = avformat_alloc_output_context2(&s.container, nullptr, muxerName(format), nullptr);
  if (done < 0 || s.container == nullptr) throw VideoError(std::string("no ") + muxerName(format) + " muxer");
  s.container->opaque = &s;
  s.container->io_open = openAgain;
  s.container->io_close2 = closeAgain;
  s.stream = avformat_new_stream(s.container, nullptr);
  s.codec = avcodec_alloc_context3(encoder);
  s.frame = av_frame_alloc();
  s.packet = av_packet_alloc();
  if (s.stream == nullptr || s.codec == nullptr || s.frame == nullptr || s.packet == nullptr) throw std::bad_alloc();

  AVCodecContext* c = s.codec;
  c->width = size;
  c->height = size;
  c->time_base = AVRational{1, fps};
  c->framerate = AVRational{fps, 1};
  c->pix_fmt = pixelFormatOf(format, alpha);
  const bool bounded = static_cast<long long>(size) * size > largestRoomyFrame;
  c->thread_count = format == VideoFormat::Mp4 && bounded ? 1 : 2;
  AVDictionary* codecOptions = nullptr;
  if (format == VideoFormat::WebM || format == VideoFormat::Mp4) {
    // sRGB pictures turned to limited-range BT.601 by swscale's default matrix, and said so.
    c->colorspace = AVCOL_SPC_SMPTE170M;
    c->color_range = AVCOL_RANGE_MPEG;
    c->color_primaries = AVCOL_PRI_BT709;
    c->color_trc = AVCOL_TRC_IEC61966_2_1;
    c->gop_size = 2 * fps;
  }
  if (format == VideoFormat::WebM) {
    av_dict_set(&codecOptions, "crf", "20", 0);
    av_dict_set(&codecOptions, "b", "0", 0);
    av_dict_set(&codecOptions, "deadline", "realtime", 0);
    av_dict_set(&codecOptions, "cpu-used", "8", 0);
    av_dict_set(&codecOptions, "row-mt", "1", 0);
    // Each frame of lag is a frame held. (libvpx's token buffer, 48 bytes a pixel whatever the
    // settings, is most of what is left: 800 MB at 4096 pixels.)
    if (bounded) av_dict_set(&codecOptions, "lag-in-frames", "0", 0);
  } else if (format == VideoFormat::Mp4) {
    av_dict_set(&codecOptions, "crf", "18", 0);
    av_dict_set(&codecOptions, "preset", "fast", 0);
    av_dict_set(&codecOptions, "profile", "high", 0);
    // One frame in the making and one reference, without half-pixel planes (a quarter of each
    // reference's memory): 420 MB at 4096 pixels, the pictures being drawn included.
    if (bounded) av_dict_set(&codecOptions, "x264-params", "rc-lookahead=0:sync-lookahead=0:bframes=0:ref=1:subme=0", 0);
  }
  if (s.container->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  memoryWanted = false;
  done = avcodec_open2(c, encoder, &codecOptions);
  av_dict_free(&codecOptions);
  if (done < 0 && memoryWanted) throw std::bad_alloc();
  if (done < 0) fail(done, std::string("the ") + encoderNameOf(format) + " encoder did not open");
  done = avcodec_parameters_from_context(s.stream->codecpar, c);
  if (done < 0) fail(done, "the stream could not be set up");
  s.stream->time_base = c->time_base;
  s.stream->avg_frame_rate = c->framerate;

  AVDictionary* muxOptions = nullptr;
  if (format == VideoFormat::WebM || format == VideoFormat::Mp4)
    av_dict_set(&s.container->metadata, animationTag, metadata.c_str(), 0);
  // The WebM muxer marks a track whose blocks carry the alpha plane only when told.
  if (c->pix_fmt == AV_PIX_FMT_YUVA420P) av_dict_set(&s.stream->metadata, "alpha_mode", "1", 0);
  if (format == VideoFormat::Mp4) av_dict_set(&muxOptions, "movflags", "+use_metadata_tags+faststart", 0);
  if (format == VideoFormat::Apng) av_dict_set(&muxOptions, "plays", "0", 0);
  s.container->pb = contextOver(file, true);
  if (s.container->pb == nullptr) {
    av_dict_free(&muxOptions);
    throw std::bad_alloc();
  }
  done = avformat_write_header(s.container, &muxOptions);
  av_dict_free(&muxOptions);
  if (done < 0) fail(done, "the file's header could not be written");
  s.headerWritten = true;

  s.frame->format = c->pix_fmt;
  s.frame->width = size;
  s.frame->height = size;
  done = av_frame_get_buffer(s.frame, 0);
  if (done < 0) throw std::bad_alloc();
  if (c->pix_fmt == AV_PIX_FMT_YUV420P || c->pix_fmt == AV_PIX_FMT_YUVA420P) {
    s.scaler = sws_getContext(size, size, AV_PIX_FMT_BGRA, size, size, c->pix_fmt,
                              SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP, nullptr, nullptr, nullptr);
    if (s.scaler == nullptr) throw VideoError("no conversion to YUV 4:2:0");
  }
  return static_cast<Encoder*>(state.release());
}

void EncoderState::add(const Picture& picture) {
  EncoderState& s = *this;
  AVFrame* f = s.frame;
  // The encoder may still hold the last frame's buffers.
  if (av_frame_make_writable(f) < 0) throw std::bad_alloc();
  switch (s.format) {
    case VideoFormat::WebM:
    case VideoFormat::Mp4: {
      // 0xFFRRGGBB in memory order is B, G, R, A.
      const std::uint8_t* source[1] = {reinterpret_cast<const std::uint8_t*>(picture.pixels.data())};
      const int stride[1] = {picture.width * 4};
      sws_scale(s.scaler, source, stride, 0, s.size, f->data, f->linesize);
      break;
    }
    case VideoFormat::Apng:
      if (s.codec->pix_fmt == AV_PIX_FMT_RGBA) {
        for (int y = 0; y < s.size; ++y) {
          const std::uint32_t* in = picture.row(y);
          std::uint8_t* out = f->data[0] + static_cast<std::ptrdiff_t>(y) * f->linesize[0];
          for (int x = 0; x < s.size; ++x, out += 4) {
            out[0] = static_cast<std::uint8_t>(in[x] >> 16);
            out[1] = static_cast<std::uint8_t>(in[x] >> 8);
            out[2] = static_cast<std::uint8_t>(in[x]);
            out[3] = static_cast<std::uint8_t>(in[x] >> 24);
          }
        }
        break;
      }
      for (int y = 0; y < s.size; ++y) {
        const std::uint32_t* in = picture.row(y);
        std::uint8_t* out = f->data[0] + static_cast<std::ptrdiff_t>(y) * f->linesize[0];
        for (int x = 0; x < s.size; ++x, out += 3) {
          out[0] = static_cast<std::uint8_t>(in[x] >> 16);
          out[1] = static_cast<std::uint8_t>(in[x] >> 8);
          out[2] = static_cast<std::uint8_t>(in[x]);
        }
      }
      break;
    case VideoFormat::Gif: break;  // GifEncoder's
  }
  f->pts = s.next++;
  s.send(f);
}

void EncoderState::finish() {
  EncoderState& s = *this;
  s.send(nullptr);
  const int done = av_write_trailer(s.container);
  s.trailerWritten = true;
  if (done < 0) fail(done, "the file could not be completed");
  avio_flush(s.container->pb);
  const int error = s.container->pb->error;
  if (error < 0) fail(error, "the file could not be written");
  freeContext(&s.container->pb);
}

void addFrame(void* encoder, const Picture& picture) { static_cast<Encoder*>(encoder)->add(picture); }
void finishEncoder(void* encoder) { static_cast<Encoder*>(encoder)->finish(); }
void closeEncoder(void* encoder) { delete static_cast<Encoder*>(encoder); }

}  // namespace

}  // namespace goldspiral

extern "C" const goldspiral::FfmpegModule* goldspiral_ffmpeg_module() {
  static const goldspiral::FfmpegModule module{goldspiral::openEncoder, goldspiral::addFrame, goldspiral::finishEncoder,
                                               goldspiral::closeEncoder};
  return &module;
}
