// The game library on a dummy display, a scratch program folder, and helpers to
// feed input and read back files and the draw log.
#include "FrontEndSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/frontend/FrontEnd.h"
#include "luna/Luna.h"
#include "luna/Path.h"
#include "shell/Shell.h"

namespace {

// Absolute, so clean-up does not depend on the current directory. Empty until the environment has
// created the folder.
std::string scratchFolder;

// Results are ignored because a file that was never written is no error. A test that writes any
// other file into data has to remove it itself, or the folder stays behind at the end.
void RemoveDataFiles()
{
    for (const char* name : {"key.vsx", "music.vsx", "options.vsx", "time.vsx"}) {
        std::remove((scratchFolder + "/data/" + name).c_str());
    }
}

// The images the front end draws, as named textures; the archive does not exist,
// so they draw nothing, but every draw is logged under the entry name.
void CreateImages()
{
    const char* archive = ".\\image\\image_p.vsx";
    imgSystemGraphic = LunaTexture::CreateFromPack(archive, "systemgraphic", 1, nullptr);
    imgSystemGraphic2 = LunaTexture::CreateFromPack(archive, "systemgraphic2", 1, nullptr);
    imgSword = LunaTexture::CreateFromPack(archive, "sword", 1, nullptr);
    imgWaku = LunaTexture::CreateFromPack(archive, "waku", 1, nullptr);
    imgGameOptions = LunaTexture::CreateFromPack(archive, "game-options", 1, nullptr);
    imgZulogo = LunaTexture::CreateFromPack(archive, "zulogo", 1, nullptr);
    imgStaticBg = LunaTexture::CreateFromPack(archive, "staticbg", 1, nullptr);
}

// The textures are created once per process. These copies let each test's SetUp refill the img
// globals after ResetGameState; the index order must be the same in both places.
LTEXTURE images[7];

class LibraryEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // A writable array, since mkdtemp replaces the Xs in place.
        char folder[] = "/tmp/vespra-frontend-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        scratchFolder = folder;
        // The game opens its files by relative path, so from here on they land in the scratch
        // folder.
        ASSERT_EQ(chdir(folder), 0);
        mkdir("data", 0755);
        // A result of 0 means failure; the ASSERT then leaves before a texture is created.
        ASSERT_NE(Luna::Initialize(), 0);
        CreateImages();
        images[0] = imgSystemGraphic;
        images[1] = imgSystemGraphic2;
        images[2] = imgSword;
        images[3] = imgWaku;
        images[4] = imgGameOptions;
        images[5] = imgZulogo;
        images[6] = imgStaticBg;
    }
    void TearDown() override
    {
        Luna::Finalize();
        RemoveDataFiles();
        // rmdir takes only empty folders: first the files, then data, then the folder around it.
        rmdir((scratchFolder + "/data").c_str());
        rmdir(scratchFolder.c_str());
    }
};

}  // namespace

void FrontEndTest::SetUp()
{
    // Comes first, as everything below fills in state on top of the cleared words.
    ResetGameState();
    imgSystemGraphic = images[0];
    imgSystemGraphic2 = images[1];
    imgSword = images[2];
    imgWaku = images[3];
    imgGameOptions = images[4];
    imgZulogo = images[5];
    imgStaticBg = images[6];
    // Sized by the track count: a path too many does not compile, while one too few would leave a
    // null pointer for the copy below.
    const char* const paths[MusicTrack::Count] = {
        "music\\let_me_space.ogg", "music\\black_out.ogg", "music\\rest_room.ogg", "music\\lost_space.ogg",
        "music\\product_line.ogg", "music\\logic.ogg",     "music\\city.ogg",
    };
    for (int track = 0; track < MusicTrack::Count; ++track) {
        std::snprintf(musicPaths[track], sizeof musicPaths[track], "%s", paths[track]);
    }
    // No music instances in these tests: the options and menus only need the
    // track path that PlayMusic takes.
    options.musicOff = 1;
    keyMap = KeyMap{{0, 1, 2}};

    LunaTest::SetScriptedInput(true);
    LunaTest::ReleaseAllKeys();
    LunaTest::SetJoystick(nullptr);
    LunaTest::SetPacing(false);
    LunaTest::SetDrawLog(false);
    LunaTest::ClearDrawLog();
    // Samples the input after keys and pad are released, so nothing held in an earlier test
    // carries over. Tests may call this SetUp again in mid-test to start over.
    LunaInput::Refresh();
    RemoveDataFiles();
}

void FrontEndTest::TearDown()
{
    LunaTest::SetDrawLog(false);
    LunaTest::ClearDrawLog();
    RemoveDataFiles();
}

void RunFrontEndFrame(const std::vector<int>& keys, const std::vector<int>& buttons)
{
    // Only what is passed is down in this frame. To hold a key over several frames, pass it in
    // each of them.
    LunaTest::ReleaseAllKeys();
    for (int key : keys) LunaTest::SetKey(key, true);
    // A pad is attached even when no button is given. Pressed is 0x80, the high bit, as in
    // DirectInput.
    LunaJoystickState pad{};
    for (int button : buttons) pad.buttons[button] = 0x80;
    LunaTest::SetJoystick(&pad);
    LunaInput::Refresh();
    // The previous input goes in as well, which is how a new press is told from a held one.
    input = ReadInput(&keyMap, input);
    UpdateFrontEnd();
}

void SetPressed(std::initializer_list<int> signals)
{
    // Bypasses ReadInput, so scripted keys and keyMap have no part in it.
    input = InputState{};
    for (int signal : signals) input.pair[signal].now = 1;
}

std::string ReadGameFile(const char* path)
{
    // Binary mode, so that line ends are compared exactly as written.
    FILE* file = LunaPath::Open(path, "rb");
    // Keeps a file that is absent apart from one that is empty, which gives an empty string.
    if (!file) return "<missing>";
    std::string text;
    char buffer[256];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    std::fclose(file);
    return text;
}

void WriteGameFile(const char* path, const std::string& text)
{
    FILE* file = LunaPath::Open(path, "wb");
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

void MarkRipple(int slot)
{
    titleRipples[slot] = MeshRipple{7, 7, 7, 7, -1.0f, -1.0f, -1.0f, -1.0f};
}

bool RippleMarked(int slot)
{
    const MeshRipple& r = titleRipples[slot];
    // False as soon as one of these five fields has changed.
    return r.active == 7 && r.kind == 7 && r.life == 7 && r.x == -1.0f && r.y == -1.0f;
}

std::vector<LunaTest::DrawRecord> TakeDrawLog()
{
    const LunaTest::DrawRecord* log = LunaTest::DrawLog();
    // Copied before the clear, so the records outlive the library's log.
    std::vector<LunaTest::DrawRecord> records(log, log + LunaTest::DrawLogCount());
    LunaTest::ClearDrawLog();
    return records;
}

namespace {

std::string Describe(const char* entry, const LunaRect& src, const LunaRect& dst, uint32_t argb, int blend)
{
    // Both sides are compared as text, so a mismatch prints all fields of the picture at once.
    char text[200];
    std::snprintf(text, sizeof text, "%s src(%d,%d,%d,%d) dst(%d,%d,%d,%d) argb %08X blend %d", entry, src.left,
                  src.top, src.right, src.bottom, dst.left, dst.top, dst.right, dst.bottom, argb, blend);
    return text;
}

}  // namespace

void ExpectPictures(const std::vector<LunaTest::DrawRecord>& log, const std::vector<Expected>& expected)
{
    // Stops on a different count, because the loop uses one index for both lists.
    ASSERT_EQ(log.size(), expected.size());
    for (size_t i = 0; i < log.size(); ++i) {
        const LunaTest::DrawRecord& r = log[i];
        const Expected& e = expected[i];
        EXPECT_EQ(Describe(r.entry, r.src, r.dst, r.argb, r.blend), Describe(e.entry, e.src, e.dst, e.argb, e.blend))
            << "picture " << i;
        EXPECT_EQ(r.z, 0.0f) << "picture " << i;
        EXPECT_EQ(r.angle, 0) << "picture " << i;
    }
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new LibraryEnvironment);
    // The environment's SetUp and TearDown run inside this call, around all tests. GoogleTest owns
    // the environment object and deletes it.
    return RUN_ALL_TESTS();
}
