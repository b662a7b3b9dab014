// Writes pack archives (image_p.vsx, sound_p.vsx) in the layout the game library
// reads (see luna/Pack.h): magic, version, entry table with CRC-32, then the data.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "luna/Pack.h"

namespace PackWriter {

struct Item {
    std::string name;            // at most 31 characters, unique in the archive
    std::vector<uint8_t> bytes;  // the entry's data, stored as it is
};

// CRC-32 (IEEE 802.3, reflected, as zlib's crc32): the reader's own.
using LunaPack::Crc32;

// The whole archive in memory. False (and error filled) for an empty, duplicate or
// too long name, too many entries or an archive past 4 GiB.
bool BuildPack(const std::vector<Item>& items, std::vector<uint8_t>& out, std::string& error);

// Builds the archive and writes it to path through a temporary file beside it and a
// rename, so a failed write leaves any old archive in place. False with error filled.
bool WritePack(const std::string& path, const std::vector<Item>& items, std::string& error);

// Writes bytes to path the same safe way.
bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

}  // namespace PackWriter
