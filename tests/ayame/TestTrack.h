// Small Ogg Vorbis tracks made on the spot for the music tests and benchmark, and a
// plain reference decoding of a track to compare the library's output with.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace TestTrack {

// Sample of `channel` at `frame`, in -1..1.
using Signal = std::function<float(int channel, long frame)>;

// Encodes frames frames of signal at rate into path; false when it cannot be written.
bool Write(const std::string& path, int rate, int channels, long frames, const Signal& signal);

// A sine of hz on the left and 1.5 * hz on the right, at amplitude 0.5.
Signal Tones(double hz, int rate);

// The whole track decoded as interleaved stereo floats (mono on both sides), as the
// library hands it to the output at the track's own rate; empty when unreadable.
std::vector<float> Decode(const std::string& path);

// A fresh empty folder under the system's temporary folder.
std::string MakeTempFolder(const char* tag);
// Removes a folder and everything in it.
void RemoveFolder(const std::string& folder);

}  // namespace TestTrack
