// The pack archive reader: every bound and the checksum are checked, so a broken
// archive only makes the entries asked of it fail to load.
#include "luna/Pack.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "luna/Path.h"

namespace LunaPack {

namespace {

// Filled on the first call of Crc32.
uint32_t crcTable[256];
bool crcTableReady = false;

void BuildCrcTable() {
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        // Runs one byte value through eight steps of the bit-reversed CRC-32 polynomial. For i =
        // 128, seven shifts bring c down to 1 and the eighth step gives 0xEDB88320.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        crcTable[i] = c;
    }
    crcTableReady = true;
}

// The archive's integers are stored least significant byte first; assembling them by bytes works
// on any host and at any alignment.
uint32_t GetU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

struct Entry {
    char name[kNameSize];
    uint32_t offset;
    uint32_t size;
    uint32_t crc;
};

// An open archive with its table checked against the file's size.
struct Archive {
    FILE* file = nullptr;
    uint64_t fileSize = 0;
    std::vector<Entry> entries;
    // Closes the file on every way out of the functions that hold an Archive, including the early
    // returns. The struct must not be copied, or two objects would close the same file.
    ~Archive() {
        if (file != nullptr) std::fclose(file);
    }
};

// Fills the caller's archive and leaves its file open for reading entry data. On failure the
// archive may be partly filled, and its destructor still cleans up.
Result OpenArchive(const char* path, Archive& archive) {
    archive.file = LunaPath::Open(path, "rb");
    if (archive.file == nullptr) return Result::CannotOpen;
    // The file's length is found by seeking to its end, then the position goes back to 0 for the
    // header.
    if (std::fseek(archive.file, 0, SEEK_END) != 0) return Result::CannotOpen;
    long end = std::ftell(archive.file);
    if (end < 0 || std::fseek(archive.file, 0, SEEK_SET) != 0) return Result::CannotOpen;
    archive.fileSize = uint64_t(end);

    uint8_t header[kHeaderSize];
    if (archive.fileSize < kHeaderSize || std::fread(header, 1, kHeaderSize, archive.file) != kHeaderSize)
        return Result::BadHeader;
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0) return Result::BadHeader;
    if (GetU32(header + 8) != kVersion) return Result::BadHeader;
    uint32_t count = GetU32(header + 12);
    // The count comes from the file, so it is bounded here, and the table's end is compared with
    // the file size, before any memory is reserved for it.
    if (count > kMaxEntries) return Result::BadHeader;
    uint64_t tableEnd = kHeaderSize + uint64_t(count) * kEntrySize;
    if (tableEnd > archive.fileSize) return Result::BadHeader;

    std::vector<uint8_t> table(size_t(count) * kEntrySize);
    if (count > 0 && std::fread(table.data(), 1, table.size(), archive.file) != table.size())
        return Result::BadHeader;
    archive.entries.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* p = table.data() + size_t(i) * kEntrySize;
        Entry& e = archive.entries[i];
        std::memcpy(e.name, p, kNameSize);
        // The name needs a terminator within its field because strcmp and strlen are used on it
        // later. One name without it rejects the whole archive.
        if (std::memchr(e.name, '\0', kNameSize) == nullptr) return Result::BadHeader;
        // Offset and size are taken as they stand; ReadEntry checks them for the entry it is asked
        // for, so one bad range does not block the others.
        e.offset = GetU32(p + kNameSize);
        e.size = GetU32(p + kNameSize + 4);
        e.crc = GetU32(p + kNameSize + 8);
    }
    return Result::Ok;
}

}  // namespace

uint32_t Crc32(const uint8_t* data, size_t size) {
    if (!crcTableReady) BuildCrcTable();
    // The register starts as all ones and is inverted at the end. With no data the two cancel, so
    // an empty entry must carry a checksum of 0.
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = crcTable[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

Result ReadEntry(const char* path, const char* entry, std::vector<uint8_t>& data) {
    // The output is emptied first and filled by the swap at the end, so any result other than Ok
    // leaves it empty.
    data.clear();
    if (path == nullptr || entry == nullptr) return Result::CannotOpen;
    Archive archive;
    Result opened = OpenArchive(path, archive);
    if (opened != Result::Ok) return opened;

    const Entry* found = nullptr;
    for (const Entry& e : archive.entries) {
        if (std::strcmp(e.name, entry) != 0) continue;
        // The search runs on after a match to catch a second entry of the same name, which is
        // refused rather than picked by order.
        if (found != nullptr) return Result::DuplicateName;
        found = &e;
    }
    if (found == nullptr) return Result::NoSuchEntry;
    // The sum is made in 64 bits. An offset of 0xFFFFFFF0 with a size of 0x20 gives 0x100000010,
    // where 32 bits would wrap to 0x10 and pass.
    if (uint64_t(found->offset) + found->size > archive.fileSize) return Result::BadEntry;

    // The size is bounded by the file's, but a sparse file can still declare more
    // than there is memory for: such an entry fails like one outside the file.
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(found->size);
    } catch (const std::bad_alloc&) {
        return Result::BadEntry;
    }
    if (std::fseek(archive.file, long(found->offset), SEEK_SET) != 0) return Result::BadEntry;
    if (found->size > 0 && std::fread(bytes.data(), 1, bytes.size(), archive.file) != bytes.size())
        return Result::BadEntry;
    if (Crc32(bytes.data(), bytes.size()) != found->crc) return Result::BadChecksum;
    data.swap(bytes);
    return Result::Ok;
}

bool ListEntries(const char* path, std::vector<std::vector<char>>& names) {
    names.clear();
    if (path == nullptr) return false;
    Archive archive;
    if (OpenArchive(path, archive) != Result::Ok) return false;
    // Each name is copied with its terminator, so data() of an element works as a C string. Names
    // keep the table's order, duplicates included.
    for (const Entry& e : archive.entries) names.emplace_back(e.name, e.name + std::strlen(e.name) + 1);
    return true;
}

const char* ResultText(Result result) {
    switch (result) {
    case Result::Ok: return "ok";
    case Result::CannotOpen: return "the archive cannot be read";
    case Result::BadHeader: return "not a valid pack archive (header or entry table)";
    case Result::NoSuchEntry: return "no entry of that name";
    case Result::BadEntry: return "the entry's data lies outside the archive";
    case Result::BadChecksum: return "the entry's data does not match its checksum";
    case Result::DuplicateName: return "more than one entry has that name";
    }
    return "unknown result";
}

}  // namespace LunaPack
