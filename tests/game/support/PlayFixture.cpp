// The play-test fixture: one game library per process, one scratch folder, and
// a reset of every table and word before each test.
#include "PlayFixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/audio/Audio.h"
#include "luna/Luna.h"

namespace {

// Filled in once by the environment below. The fixture's file helpers build their paths from it,
// so they find the folder even if a test changes the current directory.
std::string scratch;
bool started = false;

// The textures are made on the first call only, but the handles are assigned on every call, so
// each test starts with the same thirteen whatever the reset or an earlier test left in them.
void CreateImages()
{
    const char* archive = ".\\image\\image_p.vsx";
    struct {
        LTEXTURE* handle;
        const char* entry;
    } const images[] = {
        {&imgSystemGraphic, "systemgraphic"}, {&imgSystemGraphic2, "systemgraphic2"}, {&imgSword, "sword"},
        {&imgNuvelta, "nuvelta"},             {&imgEnemy, "enemy"},                   {&imgEffect, "effect"},
        {&imgWaku, "waku"},                   {&imgGameOptions, "game-options"},      {&imgEnding1, "ending1"},
        {&imgEnding2, "ending2"},             {&imgCredits, "credits"},               {&imgZulogo, "zulogo"},
        {&imgStaticBg, "staticbg"},
    };
    // The size, the loop bound and the number of rows in the table must stay equal; a new picture
    // means changing all three.
    static LTEXTURE made[13];
    static bool once = false;
    for (int i = 0; i < 13; ++i) {
        if (!once) made[i] = LunaTexture::CreateFromPack(archive, images[i].entry, 1, nullptr);
        *images[i].handle = made[i];
    }
    once = true;
}

class PlayEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char folder[] = "/tmp/vespra-play-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        scratch = folder;
        std::filesystem::current_path(scratch);
        std::filesystem::create_directory("data");
        started = Luna::Initialize() != 0;
        ASSERT_TRUE(started);
    }
    void TearDown() override
    {
        if (started) Luna::Finalize();
        std::error_code ignored;
        // The process steps out of the folder before deleting it.
        std::filesystem::current_path("/", ignored);
        std::filesystem::remove_all(scratch, ignored);
    }
};

// Registered during static initialization, so it is in place before the tests run. GoogleTest
// takes ownership of the object, so nothing here deletes it.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new PlayEnvironment);

}  // namespace

void PlayTest::SetUp()
{
    // The reset has to come first: the handles, music paths and options set after it would
    // otherwise be exposed to it.
    ResetGameState();
    CreateImages();
    LoadMusicPaths();
    options.musicOff = 1;
    options.soundOff = 1;
    LunaTest::SetScriptedInput(true);
    LunaTest::ReleaseAllKeys();
    LunaTest::SetDrawLog(true);
    LunaTest::SetDrawPixels(false);
    LunaTest::ClearDrawLog();
    std::error_code ignored;
    // Files a previous test left in data/ would otherwise be read back as this test's own output.
    for (auto& entry : std::filesystem::directory_iterator(scratch + "/data", ignored))
        std::filesystem::remove(entry.path(), ignored);
}

void PlayTest::TearDown()
{
    LunaTest::SetDrawLog(false);
    LunaTest::ClearDrawLog();
    ResetGameState();
}

std::vector<LunaTest::DrawRecord> PlayTest::TakeDrawLog()
{
    const LunaTest::DrawRecord* log = LunaTest::DrawLog();
    // The records are copied before the clear, because the pointer refers to the log itself.
    std::vector<LunaTest::DrawRecord> records(log, log + LunaTest::DrawLogCount());
    LunaTest::ClearDrawLog();
    return records;
}

std::vector<EnemyShot> PlayTest::Shots()
{
    std::vector<EnemyShot> made;
    for (const EnemyShot& s : enemyShots)
        if (s.active == 1) made.push_back(s);
    return made;
}

std::string PlayTest::ReadFile(const std::string& relative) const
{
    std::ifstream in(scratch + "/" + relative, std::ios::binary);
    // A marker instead of an empty string lets a test tell an absent file from an empty one.
    if (!in) return "<missing>";
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void PlayTest::WriteFile(const std::string& relative, const std::string& text) const
{
    // The temporary stream closes at the end of the statement, so the text can be read back at
    // once.
    std::ofstream(scratch + "/" + relative, std::ios::binary) << text;
}

void ExpectPictures(const std::vector<LunaTest::DrawRecord>& log, const std::vector<ExpectedPicture>& expected)
{
    // A different count ends this helper before the loop could index past the log, but the calling
    // test carries on.
    ASSERT_EQ(log.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("picture " + std::to_string(i));
        const LunaTest::DrawRecord& r = log[i];
        const ExpectedPicture& e = expected[i];
        EXPECT_STREQ(r.entry, e.entry);
        EXPECT_EQ(r.src.left, e.src.left);
        EXPECT_EQ(r.src.top, e.src.top);
        EXPECT_EQ(r.src.right, e.src.right);
        EXPECT_EQ(r.src.bottom, e.src.bottom);
        EXPECT_EQ(r.dst.left, e.dst.left);
        EXPECT_EQ(r.dst.top, e.dst.top);
        EXPECT_EQ(r.dst.right, e.dst.right);
        EXPECT_EQ(r.dst.bottom, e.dst.bottom);
        EXPECT_EQ(r.angle, e.angle);
        EXPECT_EQ(r.argb, e.argb);
        EXPECT_EQ(r.blend, e.blend);
        EXPECT_EQ(r.z, 0.0f);
    }
}
