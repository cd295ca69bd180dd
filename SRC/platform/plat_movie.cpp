// plat_movie.cpp -- movie reading and writing over libavformat, libavcodec,
// libswscale and libswresample. Files go through our own byte source (a file or memory), so
// libav never opens a path or a URL itself, and only the AVI demuxer is used.
#include "plat_movie.h"
#include "plat_files.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Plays AVI movies from a file or from memory, and writes MJPEG ones with optional mono PCM sound.
// Opening sets up the decoders and decodes the first picture; after that the caller's clock drives
// PlatMovieAdvance, which moves the waiting frame to the shown one and decodes its successor, and
// PlatMoviePicture scales the shown frame to RGBA. Pictures and sound are pulled from one demuxer,
// so packets met while looking for the other kind are kept: sound as converted samples in a queue,
// video as packets in a ring. Writing is a single call that interleaves both streams. Errors while
// opening go to one shared message.
enum {
    IO_BUFFER_BYTES = 32768,
    SOUND_RATE = 44100,
    // Sound at rates outside these is taken as a damaged stream: the
    // resampler's tables grow with the rate (gigabytes at a billion Hz).
    SOUND_RATE_LOWEST = 1000,
    SOUND_RATE_HIGHEST = 384000,
    SOUND_QUEUE_FRAMES = SOUND_RATE * 2,   // decoded sound waiting to be taken
    PACKETS_AHEAD = 128,                   // video packets read ahead for the sound
};
// Times closer than this are the same time (sums of frame times in seconds
// are not exact).
static const double DUE_SLACK = 1e-6;

// Bytes for libav to read or write: a file, or a block of memory.
struct MovieSource {
    // When set, reads, writes and seeks use the file and its own position; otherwise the three
    // fields below describe the memory block.
    FILE *file;
    const unsigned char *data;
    int64_t size;
    int64_t position;
};

// Allocated zeroed, so PlatMovieClose can tell at any stage of a failed open what has been made so
// far.
struct PlatMovie {
    MovieSource source;
    AVIOContext *io;
    AVFormatContext *format;
    AVCodecContext *codec;
    SwsContext *scaler;
    AVPacket *packet;
    AVFrame *next;             // the next decoded frame, not due yet
    AVFrame *shown;            // the last frame that fell due
    int videoIndex;
    int width, height;
    double timeBase;           // seconds a stamp
    double interval;           // seconds a frame
    int64_t firstStamp;
    int haveFirstStamp;
    double nextTime, shownTime, lastDecodedTime;
    int haveNext, haveShown;
    // The end comes in two steps: demuxDone says the file gives no more packets, videoFlushed that
    // the video decoder was told so and is handing out its last frames.
    int demuxDone;
    int videoFlushed;
    int framesDecoded;
    // Video packets read ahead of the pictures while looking for sound, oldest first.
    AVPacket *ahead[PACKETS_AHEAD];
    // Oldest slot and number of queued packets. A slot keeps its AVPacket after use, so it is
    // allocated once and then reused.
    int aheadFirst, aheadCount;
    // The sound stream, when there is one that decodes: decoded and converted
    // to 44,100 Hz 16-bit stereo into a queue the caller takes from.
    int soundIndex;
    AVCodecContext *soundCodec;
    SwrContext *resampler;
    AVFrame *soundFrame;
    int16_t *sound;
    int soundCount;            // frames queued
};

// One message for all movies, cut to fit; both open calls clear it first, so it belongs to the
// latest open.
static char movieError[160];

const char *PlatMovieError(void) { return movieError; }

static void SetError(const char *format, ...) __attribute__((format(printf, 1, 2)));
static void SetError(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(movieError, sizeof(movieError), format, args);
    va_end(args);
}

// ---------------------------------------------------------------- byte source

static int SourceRead(void *opaque, uint8_t *buffer, int size)
{
    MovieSource *s = (MovieSource *)opaque;
    if (size <= 0)
        return 0;
    if (s->file) {
        // A short read is passed on as it is. An empty one must be reported as AVERROR_EOF or an
        // error, since libav does not take 0 to mean the end.
        size_t n = fread(buffer, 1, (size_t)size, s->file);
        if (n == 0)
            return ferror(s->file) ? AVERROR(EIO) : AVERROR_EOF;
        return (int)n;
    }
    int64_t left = s->size - s->position;
    if (left <= 0)
        return AVERROR_EOF;
    int n = left < size ? (int)left : size;
    memcpy(buffer, s->data + s->position, (size_t)n);
    s->position += n;
    return n;
}

#if LIBAVFORMAT_VERSION_MAJOR >= 61
static int SourceWrite(void *opaque, const uint8_t *buffer, int size)
#else
static int SourceWrite(void *opaque, uint8_t *buffer, int size)
#endif
{
    MovieSource *s = (MovieSource *)opaque;
    // A memory source cannot be written, and a partial write counts as a failure.
    if (!s->file || size < 0 || fwrite(buffer, 1, (size_t)size, s->file) != (size_t)size)
        return AVERROR(EIO);
    return size;
}

// Finds a file's size by seeking to its end and back, and measures afresh on each call because a
// file being written grows.
static int64_t SourceSize(MovieSource *s)
{
    if (!s->file)
        return s->size;
    off_t here = ftello(s->file);
    if (here < 0 || fseeko(s->file, 0, SEEK_END) != 0)
        return AVERROR(EIO);
    off_t end = ftello(s->file);
    if (fseeko(s->file, here, SEEK_SET) != 0)
        return AVERROR(EIO);
    return end;
}

static int64_t SourceSeek(void *opaque, int64_t offset, int whence)
{
    MovieSource *s = (MovieSource *)opaque;
    // AVSEEK_FORCE is a flag added to whence; left in, it would match none of the comparisons
    // below.
    whence &= ~AVSEEK_FORCE;
    int64_t size = SourceSize(s);
    if (size < 0)
        return size;
    // AVSEEK_SIZE is a question and not a move, so the position stays where it was.
    if (whence == AVSEEK_SIZE)
        return size;
    int64_t base;
    if (whence == SEEK_SET)
        base = 0;
    else if (whence == SEEK_CUR)
        base = s->file ? (int64_t)ftello(s->file) : s->position;
    else if (whence == SEEK_END)
        base = size;
    else
        return AVERROR(EINVAL);
    // With 1000 bytes in memory, SEEK_END and -100 give 900; SEEK_END and 1 give 1001, which is
    // refused, while 1000 itself is allowed and reads as the end.
    int64_t target;
    // a writer may seek anywhere in its file; a reader stays within its bytes
    if (base < 0 || __builtin_add_overflow(base, offset, &target) || target < 0 || (!s->file && target > size))
        return AVERROR(EINVAL);
    if (s->file) {
        if (fseeko(s->file, (off_t)target, SEEK_SET) != 0)
            return AVERROR(EIO);
    } else {
        s->position = target;
    }
    return target;
}

// ---------------------------------------------------------------- reading

void PlatMovieClose(PlatMovie *movie)
{
    // Also cleans up after an open that failed halfway; the libav calls below accept what is still
    // null.
    if (!movie)
        return;
    sws_freeContext(movie->scaler);
    av_frame_free(&movie->next);
    av_frame_free(&movie->shown);
    av_packet_free(&movie->packet);
    // Goes over every slot and not just the queued ones, because used slots still own their empty
    // packets.
    for (int i = 0; i < PACKETS_AHEAD; i++)
        av_packet_free(&movie->ahead[i]);
    avcodec_free_context(&movie->codec);
    avcodec_free_context(&movie->soundCodec);
    swr_free(&movie->resampler);
    av_frame_free(&movie->soundFrame);
    free(movie->sound);
    // The format context still refers to io, so it is closed first. With the custom IO flag set it
    // leaves io to be freed here.
    avformat_close_input(&movie->format);
    if (movie->io) {
        // Freed through io and not through the pointer first allocated, since libav may have
        // replaced the buffer with another.
        av_freep(&movie->io->buffer);
        avio_context_free(&movie->io);
    }
    if (movie->source.file)
        fclose(movie->source.file);
    free(movie);
}

// The time of a decoded frame, in seconds after the first one. Frames never
// go back in time; a frame without a stamp follows the one before it.
static double FrameTime(PlatMovie *m, const AVFrame *frame)
{
    double t;
    int64_t stamp = frame->best_effort_timestamp;
    if (stamp == AV_NOPTS_VALUE) {
        // framesDecoded already includes this frame, so the first one gets 0 and a later one the
        // previous time plus one interval.
        t = m->framesDecoded > 1 ? m->lastDecodedTime + m->interval : 0.0;
    } else {
        if (!m->haveFirstStamp) {
            m->firstStamp = stamp;
            m->haveFirstStamp = 1;
        }
        // With a time base of 0.04 and a first stamp of 2, stamp 5 gives (5 - 2) * 0.04 = 0.12
        // seconds.
        t = ((double)stamp - (double)m->firstStamp) * m->timeBase;
    }
    // Written as a negated comparison so that NaN fails it too. A stamp that runs backwards
    // repeats the last time, which makes the frame due at once.
    if (!(t >= m->lastDecodedTime) || !isfinite(t))
        t = m->lastDecodedTime;
    m->lastDecodedTime = t;
    return t;
}

// One decoded sound frame onto the queue. When nobody takes the sound and the
// queue is full, the rest is dropped.
static void QueueSound(PlatMovie *m, const AVFrame *frame)
{
    int space = SOUND_QUEUE_FRAMES - m->soundCount;
    if (space <= 0 || frame->nb_samples <= 0)
        return;
    // A frame is two 16-bit samples, left and right, hence the factor 2 on the sample pointer.
    uint8_t *out = (uint8_t *)(m->sound + 2 * m->soundCount);
    int n = swr_convert(m->resampler, &out, space, (const uint8_t **)frame->extended_data, frame->nb_samples);
    if (n > 0)
        m->soundCount += n < space ? n : space;
}

// Sends a sound packet (null at the end) to the sound decoder and queues what comes out.
static void DecodeSound(PlatMovie *m, const AVPacket *packet)
{
    if (avcodec_send_packet(m->soundCodec, packet) < 0)
        return;
    // Takes all the frames that are ready, as a decoder with output waiting may refuse the next
    // packet.
    while (avcodec_receive_frame(m->soundCodec, m->soundFrame) == 0) {
        QueueSound(m, m->soundFrame);
        av_frame_unref(m->soundFrame);
    }
}

// Reads the next packet of the file: sound goes to the sound decoder, other
// streams are dropped. 1 when a video packet is left in m->packet, 0 when
// not, -1 at the end of the file (or a read error, which ends it too).
static int ReadPacket(PlatMovie *m)
{
    if (av_read_frame(m->format, m->packet) < 0) {
        // Both callers check this flag before reading again, so the sound decoder gets its closing
        // null packet once.
        m->demuxDone = 1;
        if (m->soundCodec)
            DecodeSound(m, nullptr);
        return -1;
    }
    if (m->packet->stream_index == m->videoIndex)
        return 1;
    if (m->soundCodec && m->packet->stream_index == m->soundIndex)
        DecodeSound(m, m->packet);
    av_packet_unref(m->packet);
    return 0;
}

// Decodes the next video frame into m->next. 1, or 0 when the stream is over
// (its end, or an error that stops decoding).
static int DecodeNext(PlatMovie *m)
{
    // Asks the decoder first and feeds it only when it wants more: from the ring, then from the
    // file. Ring packets were read earlier than anything still in the file, so taking the file
    // first would hand the decoder pictures out of order.
    for (;;) {
        int r = avcodec_receive_frame(m->codec, m->next);
        if (r == 0) {
            m->framesDecoded++;
            m->nextTime = FrameTime(m, m->next);
            return 1;
        }
        // EAGAIN means the decoder needs another packet; other results, the end of the stream
        // among them, stop decoding.
        if (r != AVERROR(EAGAIN))
            return 0;
        if (m->aheadCount) {
            AVPacket *packet = m->ahead[m->aheadFirst];
            m->aheadFirst = (m->aheadFirst + 1) % PACKETS_AHEAD;
            m->aheadCount--;
            avcodec_send_packet(m->codec, packet);   // a packet that does not decode is dropped
            av_packet_unref(packet);
            continue;
        }
        // Reached with the ring empty and the file at its end. The null packet goes in once; the
        // loop then collects the held frames until the decoder reports its end.
        if (m->demuxDone) {
            if (m->videoFlushed)
                return 0;
            m->videoFlushed = 1;
            avcodec_send_packet(m->codec, nullptr);   // drain what the decoder holds
            continue;
        }
        // On 0 or -1 there is nothing to send; the next turn reads on or finds demuxDone set.
        if (ReadPacket(m) == 1) {
            avcodec_send_packet(m->codec, m->packet);
            av_packet_unref(m->packet);
        }
    }
}

int PlatMovieHasSound(const PlatMovie *movie) { return movie && movie->soundCodec; }

// Copies out up to the asked number of 44,100 Hz stereo frames and returns how many it gave. That
// is fewer when the file ends or when the ring of video packets fills up, which happens if the
// pictures are not advanced alongside the sound.
int PlatMovieSound(PlatMovie *movie, int16_t *out, int frames)
{
    if (!movie || !movie->soundCodec || !out || frames <= 0)
        return 0;
    // read ahead until the sound is there, keeping the video packets met on the way
    while (movie->soundCount < frames && !movie->demuxDone && movie->aheadCount < PACKETS_AHEAD) {
        if (ReadPacket(movie) != 1)
            continue;
        // Wraps round the ring: first 126 with 3 queued gives 129 % 128 = slot 1.
        int slot = (movie->aheadFirst + movie->aheadCount) % PACKETS_AHEAD;
        if (!movie->ahead[slot] && !(movie->ahead[slot] = av_packet_alloc())) {
            av_packet_unref(movie->packet);
            break;
        }
        // Moves the data without copying it and leaves movie->packet blank for the next read.
        av_packet_move_ref(movie->ahead[slot], movie->packet);
        movie->aheadCount++;
    }
    int n = movie->soundCount < frames ? movie->soundCount : frames;
    memcpy(out, movie->sound, (size_t)n * 4);
    // Closes the gap at the front so the queue always begins at index 0; source and target can
    // overlap, hence memmove. A frame is 4 bytes.
    memmove(movie->sound, movie->sound + 2 * n, (size_t)(movie->soundCount - n) * 4);
    movie->soundCount -= n;
    return n;
}

int PlatMoviePicture(PlatMovie *movie, unsigned char *rgba, int width, int height, int stride)
{
    if (!movie || !movie->haveShown || !rgba || width <= 0 || height <= 0 || width > PLAT_MOVIE_MAX_SIDE ||
        height > PLAT_MOVIE_MAX_SIDE || stride < width * 4)
        return 0;
    const AVFrame *f = movie->shown;
    // The frame is checked as well as the header, because a stream can change its picture size or
    // format midway.
    if (f->width <= 0 || f->height <= 0 || f->width > PLAT_MOVIE_MAX_SIDE || f->height > PLAT_MOVIE_MAX_SIDE ||
        f->format < 0 || !sws_isSupportedInput((AVPixelFormat)f->format))
        return 0;
    // Keeps the scaler while sizes and format stay the same and replaces it when one of them
    // changes.
    movie->scaler = sws_getCachedContext(movie->scaler, f->width, f->height, (AVPixelFormat)f->format, width, height,
                                         AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!movie->scaler)
        return 0;
    uint8_t *planes[4] = {rgba, nullptr, nullptr, nullptr};
    int strides[4] = {stride, 0, 0, 0};
    return sws_scale(movie->scaler, f->data, f->linesize, 0, f->height, planes, strides) > 0;
}

// The sound stream that goes with the video, when one decodes and converts:
// its index, else -1 (the movie then plays silent).
static int OpenSound(PlatMovie *m)
{
    const AVCodec *decoder = nullptr;
    // Passing the video stream makes libav prefer sound that belongs with it.
    int index = av_find_best_stream(m->format, AVMEDIA_TYPE_AUDIO, -1, m->videoIndex, &decoder, 0);
    if (index < 0 || !decoder)
        return -1;
    AVCodecContext *codec = avcodec_alloc_context3(decoder);
    int ok = codec && avcodec_parameters_to_context(codec, m->format->streams[index]->codecpar) >= 0;
    if (ok) {
        codec->thread_count = 1;
        ok = avcodec_open2(codec, decoder, nullptr) >= 0 && codec->ch_layout.nb_channels > 0;
    }
    if (ok && (codec->sample_rate < SOUND_RATE_LOWEST || codec->sample_rate > SOUND_RATE_HIGHEST)) {
        fprintf(stderr, "platform: movie sound at %d Hz refused, the movie plays silent\n", codec->sample_rate);
        ok = 0;
    }
    AVChannelLayout in, stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (ok) {
        // Such a stream gives a channel count without saying which speakers they are. The
        // resampler needs a layout, so the usual one for the count is assumed, stereo for 2.
        if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&in, codec->ch_layout.nb_channels);
        else
            ok = av_channel_layout_copy(&in, &codec->ch_layout) >= 0;
    }
    if (ok) {
        // Whatever the stream's rate and sample format, the queue receives 16-bit stereo at
        // SOUND_RATE.
        ok = swr_alloc_set_opts2(&m->resampler, &stereo, AV_SAMPLE_FMT_S16, SOUND_RATE, &in, codec->sample_fmt,
                                 codec->sample_rate, 0, nullptr) >= 0 &&
             swr_init(m->resampler) >= 0;
        av_channel_layout_uninit(&in);
    }
    m->soundFrame = ok ? av_frame_alloc() : nullptr;
    m->sound = ok ? (int16_t *)malloc((size_t)SOUND_QUEUE_FRAMES * 4) : nullptr;
    // One exit for all the failures above: when an earlier step cleared ok, both pointers are null
    // here.
    if (!m->soundFrame || !m->sound) {
        avcodec_free_context(&codec);
        swr_free(&m->resampler);
        av_frame_free(&m->soundFrame);
        free(m->sound);
        m->sound = nullptr;
        return -1;
    }
    // Set last, because the other methods take a non-null soundCodec as proof that the resampler,
    // frame and queue exist.
    m->soundCodec = codec;
    return index;
}

// Builds the reader step by step. A failure sets the message and returns 0, leaving the cleanup to
// PlatMovieClose through OpenSource.
static int OpenStream(PlatMovie *m)
{
    av_log_set_level(AV_LOG_QUIET);
    unsigned char *buffer = (unsigned char *)av_malloc(IO_BUFFER_BYTES);
    m->io = buffer ? avio_alloc_context(buffer, IO_BUFFER_BYTES, 0, &m->source, SourceRead, nullptr, SourceSeek) : nullptr;
    m->format = m->io ? avformat_alloc_context() : nullptr;
    if (!m->format) {
        // PlatMovieClose reaches the buffer through io, so without an io it has to be freed here.
        if (!m->io)
            av_free(buffer);
        SetError("out of memory");
        return 0;
    }
    m->format->pb = m->io;
    m->format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // On failure libav frees the format context and sets the pointer to null, so the later close
    // does not free it twice.
    if (avformat_open_input(&m->format, nullptr, av_find_input_format("avi"), nullptr) < 0) {
        SetError("not an AVI file");
        return 0;
    }
    if (avformat_find_stream_info(m->format, nullptr) < 0) {
        SetError("the streams cannot be read");
        return 0;
    }
    const AVCodec *decoder = nullptr;
    m->videoIndex = av_find_best_stream(m->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (m->videoIndex < 0 || !decoder) {
        SetError("no video stream that can be decoded");
        return 0;
    }
    // Must come before the first DecodeNext, whose reading already passes sound packets to the
    // decoder, and before the loop below, which needs the index.
    m->soundIndex = OpenSound(m);
    // Has the demuxer skip the streams nobody uses. When soundIndex is -1 this covers the sound as
    // well.
    for (unsigned i = 0; i < m->format->nb_streams; i++)
        if ((int)i != m->videoIndex && (int)i != m->soundIndex)
            m->format->streams[i]->discard = AVDISCARD_ALL;
    AVStream *stream = m->format->streams[m->videoIndex];
    const AVCodecParameters *par = stream->codecpar;
    if (par->width <= 0 || par->height <= 0 || par->width > PLAT_MOVIE_MAX_SIDE || par->height > PLAT_MOVIE_MAX_SIDE) {
        SetError("picture size %d x %d refused", par->width, par->height);
        return 0;
    }
    m->width = par->width;
    m->height = par->height;
    m->codec = avcodec_alloc_context3(decoder);
    if (!m->codec || avcodec_parameters_to_context(m->codec, par) < 0) {
        SetError("out of memory");
        return 0;
    }
    m->codec->thread_count = 1;   // one thread: the same frames every run
    if (avcodec_open2(m->codec, decoder, nullptr) < 0) {
        SetError("the %s decoder did not open", decoder->name);
        return 0;
    }
    AVRational rate = av_guess_frame_rate(m->format, stream, nullptr);
    // The interval is the rate turned over: 25 frames a second give 0.04. That value also stands
    // in for a missing rate and for intervals outside 0.001 to 10 seconds.
    m->interval = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 0.04;
    if (!(m->interval >= 0.001 && m->interval <= 10.0))
        m->interval = 0.04;
    m->timeBase = av_q2d(stream->time_base);
    if (!(m->timeBase > 0.0) || !isfinite(m->timeBase))
        m->timeBase = m->interval;
    m->packet = av_packet_alloc();
    m->next = av_frame_alloc();
    m->shown = av_frame_alloc();
    if (!m->packet || !m->next || !m->shown) {
        SetError("out of memory");
        return 0;
    }
    // Decoding one picture here means an open that succeeds has something to show. It waits in
    // next, and nothing is shown until PlatMovieAdvance is called.
    m->haveNext = DecodeNext(m);
    if (!m->haveNext) {
        SetError("no picture decodes");
        return 0;
    }
    return 1;
}

// Takes over the source's file: it is closed on failure here, and by PlatMovieClose otherwise.
static PlatMovie *OpenSource(const MovieSource &source)
{
    PlatMovie *m = (PlatMovie *)calloc(1, sizeof(PlatMovie));
    if (!m) {
        if (source.file)
            fclose(source.file);
        SetError("out of memory");
        return nullptr;
    }
    // Copied before OpenStream, which gives libav the address of this copy for the movie's whole
    // life.
    m->source = source;
    if (!OpenStream(m)) {
        PlatMovieClose(m);
        return nullptr;
    }
    return m;
}

PlatMovie *PlatMovieOpen(const char *path)
{
    movieError[0] = 0;
    FILE *f = path ? PlatFileOpen(path, "rb") : nullptr;
    if (!f) {
        SetError("the file cannot be opened");
        return nullptr;
    }
    MovieSource source = {f, nullptr, 0, 0};
    return OpenSource(source);
}

// The bytes are not copied, so they must stay valid and unchanged until PlatMovieClose.
PlatMovie *PlatMovieOpenMemory(const unsigned char *data, long size)
{
    movieError[0] = 0;
    if (!data || size <= 0) {
        SetError("no bytes");
        return nullptr;
    }
    MovieSource source = {nullptr, data, size, 0};
    return OpenSource(source);
}

void PlatMovieSize(const PlatMovie *movie, int *width, int *height)
{
    if (width)
        *width = movie ? movie->width : 0;
    if (height)
        *height = movie ? movie->height : 0;
}

// Shows the latest frame due at the given time and returns 1 if it changed. With frames at 0,
// 0.04, 0.08 and 0.12, a first call at 0.1 decodes past the first two, shows 0.08 and returns 1; a
// second call at 0.1 returns 0. An earlier time does not go back.
int PlatMovieAdvance(PlatMovie *movie, double seconds)
{
    if (!movie)
        return 0;
    int newer = 0;
    while (movie->haveNext && movie->nextTime <= seconds + DUE_SLACK) {
        // av_frame_move_ref overwrites its target without releasing it, so the old picture would
        // leak without this.
        av_frame_unref(movie->shown);
        av_frame_move_ref(movie->shown, movie->next);
        movie->shownTime = movie->nextTime;
        movie->haveShown = 1;
        newer = 1;
        movie->haveNext = DecodeNext(movie);
    }
    return newer;
}

int PlatMovieEnded(const PlatMovie *movie, double seconds)
{
    if (!movie)
        return 1;
    // The last frame stays up for one interval: shown at 3.96 with 0.04 a frame, the movie ends at
    // 4.0.
    return !movie->haveNext && (!movie->haveShown || seconds + DUE_SLACK >= movie->shownTime + movie->interval);
}

double PlatMovieTimeToNext(const PlatMovie *movie, double seconds)
{
    if (!movie)
        return 0.0;
    // After the last frame this counts down to the end of the movie instead; a moment already
    // reached gives 0.
    double due = movie->haveNext ? movie->nextTime : movie->shownTime + movie->interval;
    return due > seconds + DUE_SLACK ? due - seconds : 0.0;
}

// Includes the frame waiting in next, so it is 1 straight after opening.
int PlatMovieFramesDecoded(const PlatMovie *movie) { return movie ? movie->framesDecoded : 0; }

// ---------------------------------------------------------------- writing

// Sends one picture (or null to flush) to the encoder and writes every packet it gives.
static int EncodeAndWrite(AVCodecContext *codec, AVFormatContext *format, AVStream *stream, const AVFrame *frame,
                          AVPacket *packet)
{
    if (avcodec_send_frame(codec, frame) < 0)
        return 0;
    for (;;) {
        int r = avcodec_receive_packet(codec, packet);
        // Neither is an error: the encoder wants another picture first, or it has been flushed.
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            return 1;
        if (r < 0)
            return 0;
        // The encoder counts in its own time base, while the muxer may choose another for the
        // stream when the header is written.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        r = av_interleaved_write_frame(format, packet);
        av_packet_unref(packet);
        if (r < 0)
            return 0;
    }
}

// The sound stream of a movie being written: 16-bit mono PCM.
static AVStream *AddSoundStream(AVFormatContext *format, AVCodecContext **codec, int rate)
{
    // The encoder context goes to the caller through codec even when a later step fails, and the
    // caller frees it.
    const AVCodec *encoder = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    *codec = encoder ? avcodec_alloc_context3(encoder) : nullptr;
    if (!*codec)
        return nullptr;
    AVCodecContext *c = *codec;
    c->sample_fmt = AV_SAMPLE_FMT_S16;
    c->sample_rate = rate;
    av_channel_layout_default(&c->ch_layout, 1);
    // One tick a sample, so WriteSound can use a sample's index as its time.
    c->time_base = AVRational{1, rate};
    c->flags |= AV_CODEC_FLAG_BITEXACT;
    AVStream *stream = avcodec_open2(c, encoder, nullptr) >= 0 ? avformat_new_stream(format, nullptr) : nullptr;
    if (!stream || avcodec_parameters_from_context(stream->codecpar, c) < 0)
        return nullptr;
    stream->time_base = c->time_base;
    return stream;
}

// Samples first..first+count of the sound as one frame to its encoder.
static int WriteSound(AVCodecContext *codec, AVFormatContext *format, AVStream *stream, AVPacket *packet,
                      const int16_t *sound, int first, int count)
{
    // Having nothing to write counts as success.
    if (count <= 0)
        return 1;
    AVFrame *frame = av_frame_alloc();
    int ok = frame != nullptr;
    if (ok) {
        frame->format = AV_SAMPLE_FMT_S16;
        frame->sample_rate = codec->sample_rate;
        frame->nb_samples = count;
        ok = av_channel_layout_copy(&frame->ch_layout, &codec->ch_layout) >= 0 && av_frame_get_buffer(frame, 0) >= 0;
    }
    if (ok) {
        // The sound is mono, so a sample is 2 bytes and the index needs no channel factor.
        memcpy(frame->data[0], sound + first, (size_t)count * 2);
        frame->pts = first;
        ok = EncodeAndWrite(codec, format, stream, frame, packet);
    }
    av_frame_free(&frame);
    return ok;
}

int PlatMovieWrite(const char *path, int width, int height, int fps, int frameCount,
                   const unsigned char *const *frames, const int16_t *sound, int soundSamples, int soundRate)
{
    int withSound = sound && soundSamples > 0;
    if (!path || width <= 0 || height <= 0 || width > PLAT_MOVIE_MAX_SIDE || height > PLAT_MOVIE_MAX_SIDE ||
        fps <= 0 || fps > 1000 || frameCount <= 0 || !frames || (withSound && (soundRate < 1000 || soundRate > 192000))) {
        fprintf(stderr, "platform: movie %s: nothing sensible to write\n", path ? path : "(null)");
        return 0;
    }
    av_log_set_level(AV_LOG_QUIET);
    // Lives on the stack while io holds its address, which is why io is freed before returning.
    MovieSource source = {PlatFileOpen(path, "wb"), nullptr, 0, 0};
    if (!source.file) {
        fprintf(stderr, "platform: movie %s cannot be created\n", path);
        return 0;
    }
    int ok = 0;
    unsigned char *buffer = (unsigned char *)av_malloc(IO_BUFFER_BYTES);
    AVIOContext *io = buffer ? avio_alloc_context(buffer, IO_BUFFER_BYTES, 1, &source, nullptr, SourceWrite, SourceSeek)
                             : nullptr;
    AVFormatContext *format = nullptr;
    const AVCodec *encoder = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    AVCodecContext *codec = encoder ? avcodec_alloc_context3(encoder) : nullptr;
    AVFrame *frame = av_frame_alloc();
    AVPacket *packet = av_packet_alloc();
    // Both sizes are equal; the scaler just turns RGBA into the full-range YUV that the MJPEG
    // encoder takes.
    SwsContext *scaler = sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_YUVJ420P,
                                        SWS_BILINEAR, nullptr, nullptr, nullptr);
    AVStream *stream = nullptr, *soundStream = nullptr;
    AVCodecContext *soundCodec = nullptr;
    if (io && codec && frame && packet && scaler && avformat_alloc_output_context2(&format, nullptr, "avi", nullptr) >= 0) {
        format->pb = io;
        format->flags |= AVFMT_FLAG_CUSTOM_IO | AVFMT_FLAG_BITEXACT;
        codec->width = width;
        codec->height = height;
        codec->time_base = AVRational{1, fps};
        codec->framerate = AVRational{fps, 1};
        codec->pix_fmt = AV_PIX_FMT_YUVJ420P;
        codec->color_range = AVCOL_RANGE_JPEG;
        // QSCALE makes the encoder use the fixed quantiser 2 set below instead of aiming at a bit
        // rate. The bit-exact flags keep library version strings out of the file.
        codec->flags |= AV_CODEC_FLAG_BITEXACT | AV_CODEC_FLAG_QSCALE;
        codec->global_quality = FF_QP2LAMBDA * 2;
        codec->thread_count = 1;
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        stream = avcodec_open2(codec, encoder, nullptr) >= 0 ? avformat_new_stream(format, nullptr) : nullptr;
        // A movie asked for with sound is not written without it: clearing stream skips the
        // writing and leads to the cleanup.
        if (stream && withSound && !(soundStream = AddSoundStream(format, &soundCodec, soundRate)))
            stream = nullptr;
    }
    if (stream && avcodec_parameters_from_context(stream->codecpar, codec) >= 0) {
        stream->time_base = codec->time_base;
        frame->format = AV_PIX_FMT_YUVJ420P;
        frame->width = width;
        frame->height = height;
        ok = av_frame_get_buffer(frame, 0) >= 0 && avformat_write_header(format, nullptr) >= 0;
        for (int i = 0; ok && i < frameCount; i++) {
            // The encoder may still hold a reference to the previous picture's buffer, so the
            // frame gets its own copy before being overwritten.
            ok = frames[i] && av_frame_make_writable(frame) >= 0;
            if (!ok)
                break;
            const uint8_t *planes[4] = {frames[i], nullptr, nullptr, nullptr};
            int strides[4] = {width * 4, 0, 0, 0};
            sws_scale(scaler, planes, strides, 0, height, frame->data, frame->linesize);
            frame->pts = i;
            ok = EncodeAndWrite(codec, format, stream, frame, packet);
            if (ok && withSound) {
                // the sound of this frame's time; the last frame takes the rest
                int first = (int)((int64_t)i * soundRate / fps);
                // Bounds are worked out from the start each time, so rounding does not add up. At
                // 22050 Hz and 12 frames a second a frame lasts 1837.5 samples: frame 0 takes 0 to
                // 1837, frame 1 takes 1837 to 3675, with no gap or overlap.
                int end = i + 1 < frameCount ? (int)((int64_t)(i + 1) * soundRate / fps) : soundSamples;
                if (end > soundSamples)
                    end = soundSamples;
                // Sound shorter than the pictures runs out early, and the later frames then have
                // none to write.
                ok = first >= end || WriteSound(soundCodec, format, soundStream, packet, sound, first, end - first);
            }
        }
        // Both encoders are flushed before the trailer, because the packets they still hold must
        // be in the file when it is finished.
        ok = ok && EncodeAndWrite(codec, format, stream, nullptr, packet) &&
             (!withSound || EncodeAndWrite(soundCodec, format, soundStream, nullptr, packet)) &&
             av_write_trailer(format) >= 0;
    }
    // Up to IO_BUFFER_BYTES may still sit in io, and freeing it would lose them.
    if (io)
        avio_flush(io);
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    avcodec_free_context(&soundCodec);
    // Leaves pb alone, so io is still there to be freed below.
    avformat_free_context(format);
    if (io) {
        av_freep(&io->buffer);
        avio_context_free(&io);
    } else {
        av_free(buffer);
    }
    // The C library may write its last buffered bytes here, so a full disk can show up as late as
    // this.
    if (fclose(source.file) != 0)
        ok = 0;
    if (!ok)
        fprintf(stderr, "platform: movie %s was not written\n", path);
    return ok;
}
