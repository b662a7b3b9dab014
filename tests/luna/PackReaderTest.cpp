// The pack reader against archives built here and then broken on purpose: every
// failure is a clear result and an empty entry, never a crash.
#include <cstring>

#include "LunaTestSupport.h"
#include "luna/Pack.h"

namespace {

using namespace LunaTestSupport;
using LunaPack::Result;

// Builds a good archive of three entries in memory, damages a copy at known byte positions, writes
// it to disk and checks what the reader answers. PutU32, GetU32 and EntryAt address the header and
// the table for the edits, Read carries the edited bytes through a file to LunaPack::ReadEntry,
// and the Case tables pair each kind of damage with the entry asked for and the result expected.
// The edits rely on a little-endian layout with the version at byte 8, the entry count at 12, and
// offset, size and checksum at 32, 36 and 40 within a table entry.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

uint32_t GetU32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// Entries have a fixed size and follow the header directly, so EntryAt(3) is the first byte after
// a table of three entries, which the truncation cases use as a cut position.
size_t EntryAt(int i) {
    return LunaPack::kHeaderSize + LunaPack::kEntrySize * size_t(i);
}

std::vector<uint8_t> Bytes(const char* text) {
    return std::vector<uint8_t>(text, text + std::strlen(text));
}

// The middle entry covers a size of zero. The sound has to stay last, because the case with the
// last byte missing expects that entry to be the damaged one.
const std::vector<Item> kItems = {{"systemgraphic", Bytes("first picture")},
                                  {"empty", {}},
                                  {"puu71_b", Bytes("a sound, stored last")}};

Result Read(const std::vector<uint8_t>& archive, const char* entry, std::vector<uint8_t>& data) {
    std::string path = WriteBytes("pack_case.vsx", archive);
    data.assign(7, 0xAA);   // a failed read leaves nothing of this behind
    return LunaPack::ReadEntry(path.c_str(), entry, data);
}

TEST(PackReader, ValidArchiveReadsBackEveryEntry) {
    std::string path = WriteArchive("pack_valid.vsx", kItems);
    for (const Item& item : kItems) {
        std::vector<uint8_t> data;
        EXPECT_EQ(LunaPack::ReadEntry(path.c_str(), item.name.c_str(), data), Result::Ok) << item.name;
        EXPECT_EQ(data, item.bytes) << item.name;
    }
    std::vector<std::vector<char>> names;
    ASSERT_TRUE(LunaPack::ListEntries(path.c_str(), names));
    ASSERT_EQ(names.size(), 3u);
    EXPECT_STREQ(names[0].data(), "systemgraphic");
    EXPECT_STREQ(names[2].data(), "puu71_b");

    // Names are exact, and the game's backslash paths open the same file.
    std::vector<uint8_t> data;
    EXPECT_EQ(LunaPack::ReadEntry(path.c_str(), "SystemGraphic", data), Result::NoSuchEntry);
    // The start of a stored name is not a match either, just as a difference in case alone is not.
    EXPECT_EQ(LunaPack::ReadEntry(path.c_str(), "system", data), Result::NoSuchEntry);
    std::string backslashed = path;
    for (char& c : backslashed)
        if (c == '/') c = '\\';
    EXPECT_EQ(LunaPack::ReadEntry(backslashed.c_str(), "empty", data), Result::Ok);
}

TEST(PackReader, TruncatedArchives) {
    const std::vector<uint8_t> whole = BuildArchive(kItems);
    struct Case {
        const char* what;
        size_t keep;
        const char* entry;
        Result expected;
    };
    // A cut inside the table gives BadHeader even for systemgraphic, whose own record is intact.
    // Once the table is whole, missing data is charged to the entry that was asked for, as
    // BadEntry.
    const Case cases[] = {
        {"empty file", 0, "empty", Result::BadHeader},
        {"half a magic", 4, "empty", Result::BadHeader},
        {"header only", LunaPack::kHeaderSize, "empty", Result::BadHeader},
        {"table cut in its second entry", EntryAt(1) + 10, "systemgraphic", Result::BadHeader},
        {"table whole, no data", EntryAt(3), "systemgraphic", Result::BadEntry},
        {"last byte missing", whole.size() - 1, "puu71_b", Result::BadEntry},
    };
    for (const Case& c : cases) {
        // keep counts bytes from the front: EntryAt(1) + 10 leaves the header, the first record
        // and ten bytes of the second.
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + long(c.keep));
        std::vector<uint8_t> data;
        EXPECT_EQ(Read(cut, c.entry, data), c.expected) << c.what;
        EXPECT_TRUE(data.empty()) << c.what;
    }
}

TEST(PackReader, BrokenHeadersAndTables) {
    const std::vector<uint8_t> whole = BuildArchive(kItems);
    struct Case {
        const char* what;
        void (*edit)(std::vector<uint8_t>&);
        const char* entry;
        Result expected;
    };
    // BadHeader is expected for damage to the header or to a name, BadEntry when offset and size
    // do not fit the file, and BadChecksum when the range fits but the bytes and the stored sum
    // disagree.
    const Case cases[] = {
        {"wrong magic", [](std::vector<uint8_t>& b) { b[0] = 'W'; }, "empty", Result::BadHeader},
        {"version 2", [](std::vector<uint8_t>& b) { PutU32(b, 8, 2); }, "empty", Result::BadHeader},
        {"4097 entries", [](std::vector<uint8_t>& b) { PutU32(b, 12, 4097); }, "empty", Result::BadHeader},
        {"count past the file", [](std::vector<uint8_t>& b) { PutU32(b, 12, 4000); }, "empty", Result::BadHeader},
        {"name without its zero",
         [](std::vector<uint8_t>& b) { std::memset(&b[EntryAt(1)], 'x', LunaPack::kNameSize); }, "empty",
         Result::BadHeader},
        {"data flipped", [](std::vector<uint8_t>& b) { b[GetU32(b, EntryAt(0) + 32)] ^= 0x01; }, "systemgraphic",
         Result::BadChecksum},
        {"checksum changed",
         [](std::vector<uint8_t>& b) { PutU32(b, EntryAt(2) + 40, GetU32(b, EntryAt(2) + 40) + 1); },
         "puu71_b", Result::BadChecksum},
        {"offset past the end", [](std::vector<uint8_t>& b) { PutU32(b, EntryAt(0) + 32, uint32_t(b.size())); },
         "systemgraphic", Result::BadEntry},
        {"size past the end", [](std::vector<uint8_t>& b) { PutU32(b, EntryAt(2) + 36, 1000); }, "puu71_b",
         Result::BadEntry},
        {"offset plus size wraps 32 bits",
         [](std::vector<uint8_t>& b) {
             // 0xFFFFFFF0 + 0x20 is 0x100000010, which 32 bits cut down to 0x10, a position inside
             // the file. A bounds check that adds in 32 bits would accept this range.
             PutU32(b, EntryAt(0) + 32, 0xFFFFFFF0u);
             PutU32(b, EntryAt(0) + 36, 0x20);
         },
         "systemgraphic", Result::BadEntry},
        {"giant size", [](std::vector<uint8_t>& b) { PutU32(b, EntryAt(0) + 36, 0xFFFFFFFFu); }, "systemgraphic",
         Result::BadEntry},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps damage from adding up.
        std::vector<uint8_t> broken = whole;
        c.edit(broken);
        std::vector<uint8_t> data;
        EXPECT_EQ(Read(broken, c.entry, data), c.expected) << c.what;
        EXPECT_TRUE(data.empty()) << c.what;
    }

    // A bad entry leaves the good ones of the same archive readable.
    std::vector<uint8_t> broken = whole;
    broken[GetU32(broken, EntryAt(0) + 32)] ^= 0x01;
    std::vector<uint8_t> data;
    EXPECT_EQ(Read(broken, "puu71_b", data), Result::Ok);
    EXPECT_EQ(data, kItems[2].bytes);
}

TEST(PackReader, DuplicateNamesAreAmbiguous) {
    std::vector<uint8_t> archive = BuildArchive(kItems);
    // Eight bytes are the seven letters and the ending zero.
    std::memcpy(&archive[EntryAt(1)], "puu71_b", 8);   // "empty" renamed onto the third entry's name
    std::vector<uint8_t> data;
    // The reader must not settle for the first match; a name that occurs once stays readable in
    // the same archive.
    EXPECT_EQ(Read(archive, "puu71_b", data), Result::DuplicateName);
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(Read(archive, "systemgraphic", data), Result::Ok);
}

TEST(PackReader, MissingArchiveAndResultTexts) {
    // Starts with three bytes so that the check below proves the vector is cleared even when the
    // archive cannot be opened.
    std::vector<uint8_t> data(3, 1);
    EXPECT_EQ(LunaPack::ReadEntry((testing::TempDir() + "no_such.vsx").c_str(), "x", data), Result::CannotOpen);
    EXPECT_TRUE(data.empty());
    // On Linux fopen can open a folder for reading and the failure comes only with the read, so
    // any failure is accepted here.
    EXPECT_NE(LunaPack::ReadEntry(testing::TempDir().c_str(), "x", data), Result::Ok) << "a folder";
    EXPECT_TRUE(data.empty());
    std::vector<std::vector<char>> names;
    EXPECT_FALSE(LunaPack::ListEntries((testing::TempDir() + "no_such.vsx").c_str(), names));
    for (Result r : {Result::Ok, Result::CannotOpen, Result::BadHeader, Result::NoSuchEntry, Result::BadEntry,
                     Result::BadChecksum, Result::DuplicateName})
        EXPECT_GT(std::strlen(LunaPack::ResultText(r)), 1u);
}

TEST(PackReader, Crc32MatchesTheStandardCheckValue) {
    const char* text = "123456789";
    EXPECT_EQ(LunaPack::Crc32(reinterpret_cast<const uint8_t*>(text), 9), 0xCBF43926u);
    // An empty std::vector may hand out a null data pointer, so null with length zero has to be
    // valid input.
    EXPECT_EQ(LunaPack::Crc32(nullptr, 0), 0u);
}

}  // namespace
