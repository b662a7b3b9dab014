// libFuzzer target for the pack reader: any bytes as an archive, read by every
// name in its table and by a few fixed ones. The reader must only ever answer
// with a result, never read out of bounds. An odd first byte fixes up each
// entry's checksum first, so the search also reaches the data paths.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "luna/Pack.h"

namespace {

// The scratch archive of this run, removed when the run ends.
struct Scratch {
    std::string path = "/tmp/luna_pack_fuzz_" + std::to_string(getpid()) + ".vsx";
    ~Scratch() { std::remove(path.c_str()); }
};
Scratch scratch;

const std::string& ArchivePath() {
    return scratch.path;
}

uint32_t GetU32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

void FixChecksums(std::vector<uint8_t>& b) {
    if (b.size() < LunaPack::kHeaderSize) return;
    uint32_t count = GetU32(b, 12);
    for (uint32_t i = 0; i < count && i < LunaPack::kMaxEntries; ++i) {
        size_t at = LunaPack::kHeaderSize + size_t(i) * LunaPack::kEntrySize;
        if (at + LunaPack::kEntrySize > b.size()) return;
        uint64_t offset = GetU32(b, at + 32), size = GetU32(b, at + 36);
        if (offset + size > b.size()) continue;
        uint32_t crc = LunaPack::Crc32(b.data() + offset, size_t(size));
        for (int k = 0; k < 4; ++k) b[at + 40 + size_t(k)] = uint8_t(crc >> (8 * k));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::vector<uint8_t> archive(data + 1, data + size);
    if ((data[0] & 1) != 0) FixChecksums(archive);
    FILE* f = std::fopen(ArchivePath().c_str(), "wb");
    if (f == nullptr) return 0;
    if (!archive.empty()) std::fwrite(archive.data(), 1, archive.size(), f);
    std::fclose(f);

    std::vector<std::vector<char>> names;
    std::vector<uint8_t> entry;
    if (LunaPack::ListEntries(ArchivePath().c_str(), names)) {
        for (const std::vector<char>& name : names) {
            LunaPack::Result r = LunaPack::ReadEntry(ArchivePath().c_str(), name.data(), entry);
            if (r != LunaPack::Result::Ok && !entry.empty()) __builtin_trap();   // a failure leaves nothing
        }
    }
    for (const char* name : {"systemgraphic", "", "puu71_b"}) LunaPack::ReadEntry(ArchivePath().c_str(), name, entry);
    return 0;
}
