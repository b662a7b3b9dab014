// Music control in the running game: Esc during the frame loop shuts the music
// library down and unloads it while the window still exists; and the program
// itself, run in a folder of its own, shows each binding failure and exits with 0.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TestTrack.h"
#include "game/Main.h"
#include "game/audio/Audio.h"
#include "game/state/GameState.h"
#include "luna/Luna.h"
#include "luna/LunaTest.h"
#include "app/App.h"
#include "shell/Shell.h"

namespace {

std::string FakeLibrary(const char* variant)
{
    return std::string(FAKE_AYAME_DIR) + "/libfake_ayame_" + variant + ".so";
}

// What the window and the game looked like at each of the library's calls.
std::vector<std::string> steps;

void RecordStep(const char* event)
{
    char state[128];
    std::snprintf(state, sizeof state, " window=%d quitting=%d", Luna::GetWindowHandle() != nullptr, quitting);
    steps.push_back(std::string(event) + state);
}

void IgnoreBox(const char*, const char*) {}

class EscTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGameState();
        LunaTest::ResetSettings();
        LunaTest::SetScriptedInput(true);
        LunaTest::SetPacing(false);
        LunaTest::SetMessageBoxHook(IgnoreBox);
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        folder = TestTrack::MakeTempFolder("esc");
        ASSERT_EQ(chdir(folder.c_str()), 0);
        mkdir("data", 0755);
        mkdir("music", 0755);
        ASSERT_TRUE(TestTrack::Write("music/let_me_space.ogg", 44100, 2, 4410, TestTrack::Tones(440.0, 44100)));
    }
    void TearDown() override
    {
        if (opened) Luna::Finalize();
        LunaTest::ResetSettings();
        ResetGameState();
        ASSERT_EQ(chdir(previous), 0);
        TestTrack::RemoveFolder(folder);
    }
    void Start(const std::string& library)
    {
        ASSERT_EQ(symlink(library.c_str(), "libAyame.so"), 0);
        GameInit();
        ASSERT_TRUE(OpenMainWindow());
        ASSERT_NE(Luna::Initialize(), 0);
        opened = true;
        ASSERT_TRUE(LoadAssets());
    }

    char previous[4096];
    std::string folder;
    bool opened = false;
};

TEST_F(EscTest, EscReleasesTheMusicAndUnloadsTheLibraryBeforeTheWindowCloses)
{
    Start(FakeLibrary("full"));
    ASSERT_NE(ayameModule, nullptr);
    PlayMusic(MusicTrack::Title);
    ASSERT_NE(currentMusic, nullptr);
    auto setRecorder = reinterpret_cast<void (*)(void (*)(const char*))>(
        dlsym(reinterpret_cast<void*>(ayameModule), "FakeAyame_SetRecorder"));
    ASSERT_NE(setRecorder, nullptr);
    steps.clear();
    setRecorder(RecordStep);

    LunaTest::PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(RunFrame());  // the close asked for is taken in the same pump
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "Release #1 window=1 quitting=1",
                         "Uninitialize window=1 quitting=1",
                         "Unloaded window=1 quitting=1",
                     }));
    EXPECT_EQ(ayameModule, nullptr);
    EXPECT_EQ(currentMusic, nullptr);
}

TEST_F(EscTest, EscWithTheRealLibraryWhileMusicPlays)
{
    Start(REAL_AYAME);
    PlayMusic(MusicTrack::Title);
    ASSERT_NE(currentMusic, nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(RunFrame());
    LunaTest::PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(RunFrame());
    EXPECT_EQ(ayameModule, nullptr);
    void* still = dlopen(REAL_AYAME, RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(still, nullptr);
    if (still) dlclose(still);
}

// The window closed from its caption while music plays: no QuitGame, the game
// library shuts down and the process ends with the music library still loaded and
// initialised. It must end normally, with no hang and no abort.
void CloseFromTheCaptionAndExit(const std::string& folder)
{
    if (chdir(folder.c_str()) != 0) std::_Exit(2);
    if (symlink(REAL_AYAME, "libAyame.so") != 0) std::_Exit(3);
    LunaTest::SetPacing(false);
    LunaTest::SetMessageBoxHook(IgnoreBox);
    GameInit();
    if (!OpenMainWindow() || Luna::Initialize() == 0 || !LoadAssets()) std::_Exit(4);
    PlayMusic(MusicTrack::Title);
    if (currentMusic == nullptr) std::_Exit(5);
    RunFrame();
    LunaTest::PostMessage(WM_CLOSE, 0, 0);
    if (RunFrame()) std::_Exit(6);
    Luna::Finalize();
    std::exit(0);
}

TEST(CloseTest, ClosingFromTheCaptionWhileMusicPlaysEndsTheProcessCleanly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string folder = TestTrack::MakeTempFolder("close");
    ASSERT_FALSE(folder.empty());
    mkdir((folder + "/music").c_str(), 0755);
    ASSERT_TRUE(TestTrack::Write(folder + "/music/let_me_space.ogg", 44100, 2, 44100, TestTrack::Tones(440.0, 44100)));
    EXPECT_EXIT(CloseFromTheCaptionAndExit(folder), testing::ExitedWithCode(0), "");
    TestTrack::RemoveFolder(folder);
}

// The program copied into a folder of its own (it finds its folder from its own
// file), with `library` as its music library ("" for none). Returns the exit
// status and what it wrote on standard error.
struct Outcome {
    int status;
    std::string errors;
};

Outcome RunProgram(const std::string& folder, const std::string& library)
{
    namespace fs = std::filesystem;
    fs::create_directories(folder + "/data");
    // The copy the last case ran may stay busy for a moment after its process ended
    // (the kernel lets go of a many-threaded program's file late): a new file, not
    // one written over.
    fs::remove(folder + "/vespra");
    fs::copy_file(VESPRA_PROGRAM, folder + "/vespra");
    fs::remove(folder + "/libAyame.so");
    if (!library.empty()) fs::create_symlink(library, folder + "/libAyame.so");
    // A runtime folder of its own keeps the single-instance lock apart from any
    // other copy of the game running meanwhile.
    std::string command = "cd '" + folder + "' && XDG_RUNTIME_DIR='" + folder +
                          "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./vespra 2> errors.txt";
    int status = std::system(command.c_str());
    Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ""};
    if (FILE* file = std::fopen((folder + "/errors.txt").c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) outcome.errors.append(buffer, n);
        std::fclose(file);
    }
    return outcome;
}

TEST(ProgramTest, EachBindingFailureShowsItsTextAndTheProgramExitsWithZero)
{
    struct Case {
        const char* variant;  // "" for no library at all
        const char* text;
    };
    const Case cases[] = {
        {"", "ERROR: Ayame.dll failed to load..."},
        {"no_create", "ERROR: Ayame.dll didn't load properly..."},
        {"no_getlasterror", "ERROR: Ayame.dll didn't load properly..."},
        {"init_fails", "ERROR: Ayame.dll didn't initialize properly..."},
    };
    std::string folder = TestTrack::MakeTempFolder("program");
    ASSERT_FALSE(folder.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        Outcome outcome = RunProgram(folder, *c.variant ? FakeLibrary(c.variant) : "");
        EXPECT_EQ(outcome.status, 0);
        EXPECT_NE(outcome.errors.find(c.text), std::string::npos) << outcome.errors;
    }
    TestTrack::RemoveFolder(folder);
}

}  // namespace
