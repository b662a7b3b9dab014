// The pack writer: the archive it lays out is the one described in luna/Pack.h,
// bad entry lists are refused, and a failed write leaves the old archive alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "PackWriter.h"
#include "luna/Pack.h"

namespace {

// Exercises PackWriter from three sides: the bytes BuildPack returns in memory, the entry lists it
// turns down, and what WritePack leaves on disk. GetU32 and Bytes turn raw archive bytes and text
// literals into values that can be compared, so the layout is checked without going through a
// reader. The tests share no state, and the two archives written to the temporary folder have
// different names. Where HAVE_LUNA_READER is defined, LunaPack's own functions also read those
// archives back.
uint32_t GetU32(const std::vector<uint8_t>& b, size_t at) {
    // Low byte first, whatever the host's byte order: 03 00 00 00 gives 3. Nothing checks at + 3
    // against the size, so callers must.
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

std::vector<uint8_t> Bytes(const char* text) {
    // strlen leaves out the terminator, so "hello" becomes exactly 5 bytes.
    return std::vector<uint8_t>(text, text + std::strlen(text));
}

TEST(PackWriter, Crc32MatchesTheStandardCheckValue) {
    const char* check = "123456789";
    EXPECT_EQ(PackWriter::Crc32(reinterpret_cast<const uint8_t*>(check), 9), 0xCBF43926u);
    EXPECT_EQ(PackWriter::Crc32(nullptr, 0), 0u);
}

TEST(PackWriter, LaysOutHeaderTableAndData) {
    // The middle entry covers size 0 between two entries with data; 5 + 0 + 3 makes the 8 data
    // bytes in the size check below.
    std::vector<PackWriter::Item> items = {{"first", Bytes("hello")}, {"second", {}}, {"third", Bytes("xyz")}};
    std::vector<uint8_t> out;
    std::string error;
    ASSERT_TRUE(PackWriter::BuildPack(items, out, error)) << error;
    // Must be an ASSERT: the reads below index the table without bounds checks.
    ASSERT_GE(out.size(), LunaPack::kHeaderSize + 3 * LunaPack::kEntrySize + 8);
    EXPECT_EQ(std::memcmp(out.data(), LunaPack::kMagic, 8), 0);
    EXPECT_EQ(GetU32(out, 8), LunaPack::kVersion);
    EXPECT_EQ(GetU32(out, 12), 3u);
    for (size_t i = 0; i < items.size(); ++i) {
        size_t at = LunaPack::kHeaderSize + LunaPack::kEntrySize * i;
        std::string name(reinterpret_cast<const char*>(&out[at]));
        EXPECT_EQ(name, items[i].name);
        for (size_t k = name.size(); k < LunaPack::kNameSize; ++k) EXPECT_EQ(out[at + k], 0) << "name padding";
        uint32_t offset = GetU32(out, at + 32), size = GetU32(out, at + 36);
        ASSERT_EQ(size, items[i].bytes.size());
        // Guards the iterator range on the next line, which would be undefined past the end of
        // out.
        ASSERT_LE(size_t(offset) + size, out.size());
        EXPECT_EQ(std::vector<uint8_t>(out.begin() + offset, out.begin() + offset + size), items[i].bytes);
        EXPECT_EQ(GetU32(out, at + 40), PackWriter::Crc32(items[i].bytes.data(), size));
    }
}

TEST(PackWriter, RefusesBadEntryLists) {
    // The offset sits 32 bytes into an entry, so a 31-character name just leaves room for its
    // closing zero.
    std::string longest(31, 'n'), tooLong(32, 'n');
    struct Case {
        const char* what;
        std::vector<PackWriter::Item> items;
        bool ok;
    } cases[] = {
        {"empty archive", {}, true},
        {"31-character name", {{longest, Bytes("a")}}, true},
        {"32-character name", {{tooLong, Bytes("a")}}, false},
        {"empty name", {{"", Bytes("a")}}, false},
        {"duplicate name", {{"a", Bytes("1")}, {"a", Bytes("2")}}, false},
        {"name with a zero byte", {{std::string("a\0b", 3), Bytes("1")}}, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out;
        std::string error;
        EXPECT_EQ(PackWriter::BuildPack(c.items, out, error), c.ok) << c.what;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.what;
        }
    }
    // Distinct names e0 to e4096 leave the count as the only ground for refusal; after pop_back
    // the 4096 that remain must pass.
    std::vector<PackWriter::Item> many(4097);
    for (size_t i = 0; i < many.size(); ++i) many[i].name = "e" + std::to_string(i);
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_FALSE(PackWriter::BuildPack(many, out, error));
    many.pop_back();
    EXPECT_TRUE(PackWriter::BuildPack(many, out, error));
}

TEST(PackWriter, FailedWriteKeepsTheOldArchive) {
    std::string path = testing::TempDir() + "packwriter_keep.vsx";
    std::string error;
    ASSERT_TRUE(PackWriter::WritePack(path, {{"old", Bytes("old data")}}, error)) << error;
    // The duplicate name makes this write fail while a good archive already stands at path.
    EXPECT_FALSE(PackWriter::WritePack(path, {{"a", {}}, {"a", {}}}, error));
    std::vector<uint8_t> data;
#ifdef HAVE_LUNA_READER
    ASSERT_EQ(LunaPack::ReadEntry(path.c_str(), "old", data), LunaPack::Result::Ok);
    EXPECT_EQ(data, Bytes("old data"));
#endif
    FILE* f = std::fopen((path + ".tmp").c_str(), "rb");
    EXPECT_EQ(f, nullptr) << "temporary file left behind";
    if (f) std::fclose(f);
    // An empty list is valid in itself, so the failure has to come from the missing folders.
    EXPECT_FALSE(PackWriter::WritePack(testing::TempDir() + "no/such/folder/x.vsx", {}, error));
    std::remove(path.c_str());
}

#ifdef HAVE_LUNA_READER
TEST(PackWriter, ArchiveReadsBackThroughTheGameLibrary) {
    std::string path = testing::TempDir() + "packwriter_roundtrip.vsx";
    std::vector<uint8_t> big(100000);
    // The i >> 8 term makes neighbouring 256-byte blocks differ: index 0 holds 0 and index 256
    // holds 1, so a shifted block shows up.
    for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i * 7 + (i >> 8));
    std::vector<PackWriter::Item> items = {{"small", Bytes("abc")}, {"big", big}, {"empty", {}}};
    std::string error;
    ASSERT_TRUE(PackWriter::WritePack(path, items, error)) << error;
    for (const auto& item : items) {
        std::vector<uint8_t> data;
        ASSERT_EQ(LunaPack::ReadEntry(path.c_str(), item.name.c_str(), data), LunaPack::Result::Ok) << item.name;
        EXPECT_EQ(data, item.bytes) << item.name;
    }
    std::vector<std::vector<char>> names;
    ASSERT_TRUE(LunaPack::ListEntries(path.c_str(), names));
    ASSERT_EQ(names.size(), 3u);
    // Listing keeps the order of writing: "big" was the second item.
    EXPECT_STREQ(names[1].data(), "big");
    std::remove(path.c_str());
}
#endif

}  // namespace
