// libFuzzer target for the pack reader: any bytes as an archive, listed, then read
// by names from its table and by a few fixed ones. The reader must only ever answer
// with a result, never read out of bounds. An odd first byte fixes up each
// entry's checksum first, so the search also reaches the data paths. The archive
// is served from memory: a file rewritten for every input would make the disk,
// not the reader, the measure of the run.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "luna/LunaTest.h"
#include "luna/Pack.h"

namespace {

constexpr char kArchive[] = ".\\image\\fuzz_p.vsx";
constexpr size_t kNamesRead = 8;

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
    LunaTest::ServeFileFromMemory(kArchive, archive.data(), archive.size());

    std::vector<std::vector<char>> names;
    std::vector<uint8_t> entry;
    if (LunaPack::ListEntries(kArchive, names)) {
        // Each read opens the archive and checks its whole table again: the first
        // few names and the last one reach every path, all of them would make a
        // 4 KB input cost a hundred reads.
        for (size_t i = 0; i < names.size(); ++i) {
            if (i >= kNamesRead && i + 1 != names.size()) continue;
            LunaPack::Result r = LunaPack::ReadEntry(kArchive, names[i].data(), entry);
            if (r != LunaPack::Result::Ok && !entry.empty()) __builtin_trap();  // a failure leaves nothing
        }
    }
    for (const char* name : {"systemgraphic", "", "puu71_b"}) LunaPack::ReadEntry(kArchive, name, entry);
    return 0;
}
