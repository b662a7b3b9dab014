// Pack archives: the image and sound archives of the game (image_p.vsx, sound_p.vsx).
//
// Layout, all integers little-endian:
//   offset 0   8 bytes   magic "VSXPACK" followed by a zero byte
//   offset 8   uint32    version, 1
//   offset 12  uint32    entry count N (at most 4096)
//   offset 16  N entries of 44 bytes each:
//                char[32]  name, zero-padded (at most 31 characters)
//                uint32    offset of the data from the start of the file
//                uint32    size of the data in bytes
//                uint32    CRC-32 (IEEE 802.3, as zlib's crc32) of the data
//   then the data of the entries, in any order, each inside the file.
// A reader rejects: a wrong magic or version, more than 4096 entries, a table past
// the end of the file or a name without its terminating zero (BadHeader); data
// reaching past the end of the file (BadEntry); data not matching its CRC-32
// (BadChecksum); a name that more than one entry carries (DuplicateName, for that
// name only). Entry names are compared exactly (case-sensitive).
// Images are PNG files, sounds are RIFF WAV files (16-bit PCM). The loaders take
// no picture larger than 2048 on either side and no sound but 8- or 16-bit PCM at
// 8,000 to 192,000 a second in one or two channels (luna/src/ImageLimits.h,
// luna/src/SoundEntry.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace LunaPack {

constexpr char kMagic[8] = {'V', 'S', 'X', 'P', 'A', 'C', 'K', '\0'};
constexpr uint32_t kVersion = 1;
constexpr uint32_t kMaxEntries = 4096;
constexpr size_t kNameSize = 32;
constexpr size_t kHeaderSize = 16;
constexpr size_t kEntrySize = 44;

enum class Result {
    Ok,
    CannotOpen,      // the archive file cannot be read
    BadHeader,       // wrong magic, version or entry count, or a truncated table
    NoSuchEntry,     // no entry of that name
    BadEntry,        // the entry's data lies outside the file
    BadChecksum,     // the data does not match its CRC-32
    DuplicateName,   // more than one entry carries the name asked for
};

uint32_t Crc32(const uint8_t* data, size_t size);

// Reads one entry of the archive at path (a game path, '\' allowed) into data.
// On any failure data is left empty and the reason returned.
Result ReadEntry(const char* path, const char* entry, std::vector<uint8_t>& data);

// The names of every entry, in table order, each with its terminating zero; false
// (and names empty) when the archive or its table is unreadable.
bool ListEntries(const char* path, std::vector<std::vector<char>>& names);

const char* ResultText(Result result);

}  // namespace LunaPack
