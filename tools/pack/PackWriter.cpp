// Pack archive writer: lays out the header, the 44-byte entries and the data,
// and replaces the target file only once the new one is completely on disk.
#include "PackWriter.h"

#include <cstdio>
#include <cstring>
#include <set>

namespace PackWriter {
namespace {

using LunaPack::kEntrySize;
using LunaPack::kHeaderSize;
using LunaPack::kMagic;
using LunaPack::kMaxEntries;
using LunaPack::kNameSize;
using LunaPack::kVersion;

// Stores v lowest byte first whatever the host's byte order, so 4096 (0x1000) becomes 00 10 00 00.
// There is no bounds check: out must already reach at + 4.
void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at + 0] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
    out[at + 2] = uint8_t(v >> 16);
    out[at + 3] = uint8_t(v >> 24);
}

}  // namespace

// Works in two passes: the first checks the items and adds up the size, the second fills a buffer
// that never grows. A failed check leaves out empty.
bool BuildPack(const std::vector<Item>& items, std::vector<uint8_t>& out, std::string& error) {
    out.clear();
    if (items.size() > kMaxEntries) {
        error = "too many entries (at most 4096)";
        return false;
    }
    std::set<std::string> seen;
    // Kept in 64 bits so that the sum can pass 4 GiB and still be compared below, even where
    // size_t is 32 bits.
    uint64_t total = kHeaderSize + kEntrySize * items.size();
    for (const Item& item : items) {
        // A name shorter than kNameSize leaves room for a terminating zero, and an embedded zero
        // would end the name early.
        if (item.name.empty() || item.name.size() >= kNameSize ||
            item.name.find('\0') != std::string::npos) {
            error = "bad entry name \"" + item.name + "\" (1 to 31 characters)";
            return false;
        }
        if (!seen.insert(item.name).second) {
            error = "duplicate entry name \"" + item.name + "\"";
            return false;
        }
        total += item.bytes.size();
    }
    // Past this check every offset and size fits in 32 bits, so the casts below lose nothing.
    if (total > 0xFFFFFFFFull) {
        error = "archive larger than 4 GiB";
        return false;
    }
    // The zero fill also pads the names, as only their own characters are copied in.
    out.assign(size_t(total), 0);
    std::memcpy(out.data(), kMagic, sizeof kMagic);
    PutU32(out, 8, kVersion);
    PutU32(out, 12, uint32_t(items.size()));
    // Offsets count from the start of the archive and data is packed without gaps: after a 10-byte
    // item, the next starts 10 further on.
    size_t dataAt = kHeaderSize + kEntrySize * items.size();
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        size_t at = kHeaderSize + kEntrySize * i;
        std::memcpy(&out[at], item.name.data(), item.name.size());
        PutU32(out, at + 32, uint32_t(dataAt));
        PutU32(out, at + 36, uint32_t(item.bytes.size()));
        PutU32(out, at + 40, Crc32(item.bytes.data(), item.bytes.size()));
        // For an empty last item dataAt equals out.size(), so out[dataAt] must not be touched.
        if (!item.bytes.empty()) std::memcpy(&out[dataAt], item.bytes.data(), item.bytes.size());
        dataAt += item.bytes.size();
    }
    return true;
}

bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    std::string temp = path + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        error = "cannot create " + temp;
        return false;
    }
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The call stands before && ok so that it runs even after a short write; likewise fclose,
    // which must release the handle. Buffered data may fail only at this point.
    ok = (std::fflush(f) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        std::remove(temp.c_str());
        error = "cannot write " + temp;
        return false;
    }
    // Reached only once the temporary file is fully written and closed.
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        error = "cannot rename " + temp + " to " + path;
        return false;
    }
    return true;
}

bool WritePack(const std::string& path, const std::vector<Item>& items, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!BuildPack(items, bytes, error)) return false;
    return WriteFileAtomic(path, bytes, error);
}

}  // namespace PackWriter
