// The seven music tracks: composed by a small sequencer (bass, pads, leads, drums),
// rendered so the end runs straight into the start, encoded to Ogg Vorbis.
#pragma once
#include <cstdint>
#include <vector>

struct TrackSpec {
    const char* file;  // file name in the music folder
    int index;         // which composition
};

const std::vector<TrackSpec>& TrackTable();

// Stereo 16-bit samples, interleaved, exactly one loop long.
std::vector<int16_t> RenderTrack(const TrackSpec& info);
// The track as an Ogg Vorbis file.
std::vector<uint8_t> EncodeTrack(const TrackSpec& info);
