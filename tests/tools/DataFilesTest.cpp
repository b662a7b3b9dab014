// The default data files shipped with the game hold exactly the bytes the game
// writes itself (the time file's lines end in CR LF; no trailing bytes anywhere).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string ReadAll(const std::string& path) {
    std::string text;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "<missing>";
    int c;
    while ((c = std::fgetc(f)) != EOF) text.push_back(char(c));
    std::fclose(f);
    return text;
}

TEST(DefaultData, FilesHoldTheDefaults) {
    std::string stage = "12000\r\n";
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"options.vsx", "1,0,0,0,0,"},
        {"key.vsx", "0,1,2,"},
        {"music.vsx", "0"},
        {"time.vsx", stage + stage + stage + stage + stage + stage + stage + stage + "96000\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadAll(std::string(VESPRA_SOURCE_DIR) + "/data/" + c.name), c.bytes) << c.name;
        // The program folder holds a copy unless a player's own file is already there.
        EXPECT_NE(ReadAll(std::string(VESPRA_DIR) + "/data/" + c.name), "<missing>") << c.name;
    }
}

}  // namespace
