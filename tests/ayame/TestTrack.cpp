// Encoder and reference decoder for the test tracks.
#include "TestTrack.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace TestTrack {

namespace {

// A page comes as two separate buffers, header and body, and they stay valid only until the stream
// is touched again, so both are written at once.
bool WritePage(FILE* file, const ogg_page& page)
{
    return std::fwrite(page.header, 1, page.header_len, file) == static_cast<size_t>(page.header_len) &&
           std::fwrite(page.body, 1, page.body_len, file) == static_cast<size_t>(page.body_len);
}

}  // namespace

bool Write(const std::string& path, int rate, int channels, long frames, const Signal& signal)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    vorbis_info info;
    vorbis_info_init(&info);
    // Nothing but the info exists yet, so a rate or channel count the encoder refuses needs only
    // these two cleanups.
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.5f) != 0) {
        vorbis_info_clear(&info);
        std::fclose(file);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1234);

    // Once a write fails, ok stays false: later pages are still drained from the stream but no
    // longer written.
    bool ok = true;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushing here ends the page early, as Vorbis requires the audio to begin on a fresh page
    // after the three headers.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) ok = ok && WritePage(file, page);

    const long step = 1024;
    long frame = 0;
    for (;;) {
        // For 44100 frames this gives 43 steps of 1024 (44032 frames), then 68, then 0, which
        // takes the branch that ends the stream.
        long count = std::min(step, frames - frame);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (int c = 0; c < channels; ++c)
                for (long i = 0; i < count; ++i) buffer[c][i] = signal(c, frame + i);
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            frame += count;
        } else {
            // A count of zero tells the encoder that the signal is over; it then releases its last
            // blocks and marks the final packet as end of stream.
            vorbis_analysis_wrote(&dsp, 0);
        }
        bool ended = false;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) {
                    ok = ok && WritePage(file, page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        if (ended || count <= 0) break;
    }
    while (ogg_stream_flush(&stream, &page)) ok = ok && WritePage(file, page);

    // The block and the analysis state refer to info, so info is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // fclose comes first so that the file is closed even when ok is false; it also reports
    // buffered data that could not be written.
    return std::fclose(file) == 0 && ok;
}

Signal Tones(double hz, int rate)
{
    // At 441 Hz and rate 44100 a left period is 100 frames, with the peak of 0.5 at frame 25.
    return [hz, rate](int channel, long frame) {
        double f = channel == 0 ? hz : hz * 1.5;
        return static_cast<float>(0.5 * std::sin(2.0 * M_PI * f * static_cast<double>(frame) / rate));
    };
}

std::vector<float> Decode(const std::string& path)
{
    std::vector<float> out;
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return out;
    for (;;) {
        float** pcm = nullptr;
        int link = 0;
        long frames = ov_read_float(&file, &pcm, 1024, &link);
        // OV_HOLE is negative, so it must be tested before the end-or-error check below, which
        // would cut the track short.
        if (frames == OV_HOLE) continue;
        if (frames <= 0) break;
        int channels = ov_info(&file, link)->channels;
        for (long i = 0; i < frames; ++i) {
            out.push_back(pcm[0][i]);
            out.push_back(pcm[channels > 1 ? 1 : 0][i]);
        }
    }
    ov_clear(&file);
    return out;
}

std::string MakeTempFolder(const char* tag)
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/vespra-" + tag + "-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable, terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) return std::string();
    return std::string(name.data());
}

void RemoveFolder(const std::string& folder)
{
    std::error_code ignored;
    // An empty name is what MakeTempFolder returns on failure; removal errors are ignored.
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}

}  // namespace TestTrack
