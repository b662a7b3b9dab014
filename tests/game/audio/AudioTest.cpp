// Music control: the binding of the music library with its three failure boxes,
// the track paths, PlayMusic and QuitGame, against stand-in libraries that log every
// call, and once against the real library with real (small) tracks.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "TestTrack.h"
#include "ayame/Ayame.h"
#include "game/audio/Audio.h"
#include "game/state/GameState.h"
#include "luna/Luna.h"
#include "luna/LunaTest.h"

namespace {

const char* const kTrackFiles[MusicTrack::Count] = {
    "let_me_space.ogg", "black_out.ogg", "rest_room.ogg", "lost_space.ogg",
    "product_line.ogg", "logic.ogg", "city.ogg",
};

std::vector<std::string> boxes;  // "caption|text" of every box shown

void RecordBox(const char* caption, const char* text)
{
    boxes.push_back(std::string(caption) + "|" + text);
}

// A program folder of its own, the current directory while the test runs, with
// `library` (a path, or "" for none) as its libAyame.so and a music folder.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGameState();
        LunaTest::ResetSettings();
        LunaTest::SetMessageBoxHook(RecordBox);
        boxes.clear();
        ASSERT_NE(getcwd(previousFolder, sizeof previousFolder), nullptr);
        folder = TestTrack::MakeTempFolder("audio");
        ASSERT_FALSE(folder.empty());
        ASSERT_EQ(chdir(folder.c_str()), 0);
        ASSERT_EQ(mkdir("music", 0755), 0);
    }
    void TearDown() override
    {
        QuitGame();  // unloads whatever library a test left loaded
        // QuitGame asks the library to close; the close it posted must not reach
        // the next test's window.
        Luna::Finalize();
        LunaTest::ResetSettings();
        ASSERT_EQ(chdir(previousFolder), 0);
        TestTrack::RemoveFolder(folder);
    }

    void UseLibrary(const std::string& library)
    {
        // symlink fails if the name already exists, so a test that binds several libraries in turn
        // has to unlink the old link first.
        ASSERT_EQ(symlink(library.c_str(), (folder + "/libAyame.so").c_str()), 0);
    }
    static std::string Fake(const char* variant)
    {
        return std::string(FAKE_AYAME_DIR) + "/libfake_ayame_" + variant + ".so";
    }
    // Empty track files: the stand-in library only looks for the file.
    void MakeTrackFiles()
    {
        for (const char* name : kTrackFiles) std::ofstream(folder + "/music/" + name).put('x');
    }
    bool LibraryStillLoaded(const std::string& library)
    {
        // RTLD_NOLOAD loads nothing and gives a handle only if the library is already in the
        // process. That handle counts as one more reference, so without the dlclose the check
        // itself would keep the library loaded.
        void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (handle) dlclose(handle);
        return handle != nullptr;
    }
    // The stand-in's calls, one a line, since the test began.
    std::vector<std::string> Calls()
    {
        std::vector<std::string> lines;
        std::ifstream log(folder + "/fake_ayame.log");
        for (std::string line; std::getline(log, line);) lines.push_back(line);
        return lines;
    }
    std::vector<std::string> CallsSince(size_t from)
    {
        std::vector<std::string> all = Calls();
        // The start is capped at the number of lines, so a log that is shorter than expected gives
        // an empty list instead of an iterator past the end.
        return std::vector<std::string>(all.begin() + static_cast<long>(std::min(from, all.size())), all.end());
    }

    char previousFolder[4096];
    std::string folder;
};

using Lines = std::vector<std::string>;

TEST_F(AudioTest, MissingLibraryShowsTheLoadBoxAndEndsTheGame)
{
    EXPECT_FALSE(BindAudioLibrary());
    EXPECT_EQ(boxes, Lines{"ERROR|Ayame.dll failed to load..."});
    EXPECT_EQ(ayameModule, nullptr);
    EXPECT_EQ(quitting, 0);  // nothing else is done
    EXPECT_EQ(Luna::GetQuitFlag(), 0);
}

// Any one missing export is enough to refuse the library, even GetLastError, which the game binds
// without calling. The old link and log are removed for each variant so that its calls are counted
// from zero.
TEST_F(AudioTest, LibraryWithoutOneExportShowsTheBindBoxAndIsUnloaded)
{
    for (const char* variant : {"no_initialize", "no_uninitialize", "no_create", "no_getlasterror"}) {
        SCOPED_TRACE(variant);
        ResetGameState();
        boxes.clear();
        unlink((folder + "/libAyame.so").c_str());
        unlink((folder + "/fake_ayame.log").c_str());
        UseLibrary(Fake(variant));
        EXPECT_FALSE(BindAudioLibrary());
        EXPECT_EQ(boxes, Lines{"ERROR|Ayame.dll didn't load properly..."});
        EXPECT_EQ(quitting, 1);
        EXPECT_EQ(ayameModule, nullptr);
        EXPECT_FALSE(LibraryStillLoaded(Fake(variant)));
        EXPECT_EQ(Luna::GetQuitFlag(), 0);  // the game returns; no close is asked for
        EXPECT_EQ(Calls(), Lines{"Unloaded"});  // nothing was called
    }
}

// Unlike the two failures above, this one returns true: loading carries on and the close request
// ends the game afterwards. Uninitialize is called even though Initialize failed, and before the
// unload.
TEST_F(AudioTest, FailedInitializeShowsTheInitBoxShutsDownAndAsksToClose)
{
    UseLibrary(Fake("init_fails"));
    EXPECT_TRUE(BindAudioLibrary());  // loading goes on
    EXPECT_EQ(boxes, Lines{"ERROR|Ayame.dll didn't initialize properly..."});
    EXPECT_EQ(quitting, 1);
    EXPECT_EQ(ayameModule, nullptr);
    EXPECT_FALSE(LibraryStillLoaded(Fake("init_fails")));
    EXPECT_EQ(Luna::GetQuitFlag(), 1);
    EXPECT_EQ(Calls(), (Lines{"Initialize null null null", "Uninitialize", "Unloaded"}));

    // Loading then sets currentMusic to null; music calls do nothing without the library.
    LoadMusicPaths();
    PlayMusic(MusicTrack::Title);
    EXPECT_EQ(currentMusic, nullptr);
}

TEST_F(AudioTest, GoodLibraryIsBoundAndInitialisedOnce)
{
    UseLibrary(Fake("full"));
    EXPECT_TRUE(BindAudioLibrary());
    EXPECT_TRUE(boxes.empty());
    EXPECT_NE(ayameModule, nullptr);
    EXPECT_TRUE(LibraryStillLoaded(Fake("full")));
    EXPECT_EQ(quitting, 0);
    EXPECT_EQ(Luna::GetQuitFlag(), 0);
    EXPECT_EQ(Calls(), Lines{"Initialize null null null"});  // GetLastError is bound, never called
}

TEST_F(AudioTest, MusicPathsAreTheSevenTracks)
{
    LoadMusicPaths();
    const char* expected[MusicTrack::Count] = {
        "music\\let_me_space.ogg", "music\\black_out.ogg", "music\\rest_room.ogg", "music\\lost_space.ogg",
        "music\\product_line.ogg", "music\\logic.ogg",     "music\\city.ogg",
    };
    for (int track = 0; track < MusicTrack::Count; ++track) EXPECT_STREQ(musicPaths[track], expected[track]);
    EXPECT_STREQ(currentMusicPath, "music\\let_me_space.ogg");
}

TEST_F(AudioTest, PlayMusicStartsTheTrackAndReleasesTheOneItReplaces)
{
    MakeTrackFiles();
    UseLibrary(Fake("full"));
    ASSERT_TRUE(BindAudioLibrary());
    LoadMusicPaths();
    size_t start = Calls().size();

    PlayMusic(MusicTrack::Title);
    EXPECT_NE(currentMusic, nullptr);
    PlayMusic(MusicTrack::StageA);
    EXPECT_STREQ(currentMusicPath, "music\\black_out.ogg");
    EXPECT_EQ(CallsSince(start), (Lines{
                                     "Create music\\let_me_space.ogg 1", "SetVolume 100.0 #1", "PlayLoop #1",
                                     "Stop #1", "Release #1", "Create music\\black_out.ogg 1",
                                     "SetVolume 100.0 #2", "PlayLoop #2",
                                 }));
}

TEST_F(AudioTest, WithMusicOffTheStoppedInstanceStaysCurrent)
{
    MakeTrackFiles();
    UseLibrary(Fake("full"));
    ASSERT_TRUE(BindAudioLibrary());
    LoadMusicPaths();
    PlayMusic(MusicTrack::Title);
    AyameInstance* playing = currentMusic;
    size_t start = Calls().size();

    options.musicOff = 1;
    PlayMusic(MusicTrack::StageB);
    PlayMusic(MusicTrack::Boss);
    EXPECT_EQ(currentMusic, playing);
    EXPECT_STREQ(currentMusicPath, "music\\product_line.ogg");
    // Music on again: the next PlayMusic starts its track at once.
    options.musicOff = 0;
    PlayMusic(MusicTrack::Title);
    EXPECT_NE(currentMusic, nullptr);
    // Each of the three PlayMusic calls stops instance 1, but only the last, with music on,
    // releases it. The new instance is number 2, which shows that none was created while music was
    // off.
    EXPECT_EQ(CallsSince(start), (Lines{
                                     "Stop #1", "Stop #1", "Stop #1", "Release #1",
                                     "Create music\\let_me_space.ogg 1", "SetVolume 100.0 #2", "PlayLoop #2",
                                 }));
}

// Only a music-off word of exactly 1 silences: any other value plays.
TEST_F(AudioTest, OnlyAMusicOffOf1Silences)
{
    MakeTrackFiles();
    UseLibrary(Fake("full"));
    ASSERT_TRUE(BindAudioLibrary());
    LoadMusicPaths();
    for (int word : {2, -1, 0}) {
        SCOPED_TRACE(word);
        options.musicOff = word;
        const size_t start = Calls().size();
        PlayMusic(MusicTrack::Boss);
        EXPECT_NE(currentMusic, nullptr);
        int created = 0;
        // rfind with position 0 matches only at the start of the line, and the comparison adds 1
        // for a match and 0 otherwise.
        for (const std::string& call : CallsSince(start)) created += call.rfind("Create ", 0) == 0;
        EXPECT_EQ(created, 1);
    }
}

// Choices 0 to 2 map to the three stage tracks and the other values tried give kNoTrack. PlayMusic
// then leaves currentMusicPath alone and plays that path again from a new instance, even though
// the same track was already playing.
TEST_F(AudioTest, NoTrackRestartsTheTrackLastStarted)
{
    EXPECT_EQ(StageMusicTrack(0), MusicTrack::StageA);
    EXPECT_EQ(StageMusicTrack(1), MusicTrack::StageB);
    EXPECT_EQ(StageMusicTrack(2), MusicTrack::StageC);
    for (int outside : {-1, 3, 4, 1000}) EXPECT_EQ(StageMusicTrack(outside), kNoTrack) << outside;

    MakeTrackFiles();
    UseLibrary(Fake("full"));
    ASSERT_TRUE(BindAudioLibrary());
    LoadMusicPaths();
    PlayMusic(MusicTrack::Title);
    size_t start = Calls().size();
    // A run started with a music file holding 3 restarts the title track.
    musicChoice = 3;
    PlayMusic(StageMusicTrack(musicChoice));
    EXPECT_STREQ(currentMusicPath, "music\\let_me_space.ogg");
    EXPECT_EQ(CallsSince(start), (Lines{
                                     "Stop #1", "Release #1", "Create music\\let_me_space.ogg 1",
                                     "SetVolume 100.0 #2", "PlayLoop #2",
                                 }));
}

TEST_F(AudioTest, MissingTrackGivesNoMusicAndTheGameGoesOn)
{
    MakeTrackFiles();
    unlink((folder + "/music/rest_room.ogg").c_str());
    UseLibrary(Fake("full"));
    ASSERT_TRUE(BindAudioLibrary());
    LoadMusicPaths();
    PlayMusic(MusicTrack::Title);
    size_t start = Calls().size();

    PlayMusic(MusicTrack::StageB);
    EXPECT_EQ(currentMusic, nullptr);
    StopMusic();            // nothing to stop
    PlayMusic(kNoTrack);    // the missing track again
    EXPECT_EQ(currentMusic, nullptr);
    PlayMusic(MusicTrack::Boss);
    EXPECT_NE(currentMusic, nullptr);
    // A failed Create is followed by no volume or play call, and StopMusic logs nothing while
    // there is no instance. The path still names the missing file, so kNoTrack asks for it a
    // second time. Failed attempts use up no number, hence #2 for the boss track.
    EXPECT_EQ(CallsSince(start), (Lines{
                                     "Stop #1", "Release #1", "Create music\\rest_room.ogg 1",
                                     "Create music\\rest_room.ogg 1", "Create music\\product_line.ogg 1",
                                     "SetVolume 100.0 #2", "PlayLoop #2",
                                 }));
}

// What the game looked like at each of the library's calls during QuitGame.
std::vector<std::string> quitSteps;

void RecordQuitStep(const char* event)
{
    char state[128];
    // Runs inside the library's own calls, so it catches the globals halfway through QuitGame,
    // which the checks after its return can't see.
    std::snprintf(state, sizeof state, " quitting=%d loaded=%d closing=%d", quitting, ayameModule != nullptr,
                  Luna::GetQuitFlag());
    quitSteps.push_back(std::string(event) + state);
}

TEST_F(AudioTest, QuitGameReleasesShutsDownUnloadsThenAsksToClose)
{
    MakeTrackFiles();
    UseLibrary(Fake("full"));
    ASSERT_TRUE(BindAudioLibrary());
    LoadMusicPaths();
    PlayMusic(MusicTrack::Title);
    // The setter is looked up in the copy the game has loaded, since each loaded library keeps its
    // own recorder. It is set after PlayMusic, so only the steps of quitting are noted.
    auto setRecorder = reinterpret_cast<void (*)(void (*)(const char*))>(
        dlsym(reinterpret_cast<void*>(ayameModule), "FakeAyame_SetRecorder"));
    ASSERT_NE(setRecorder, nullptr);
    quitSteps.clear();
    setRecorder(RecordQuitStep);

    QuitGame();
    // quitting is already 1 at the first step, the module pointer is cleared only after the
    // unload, and the close is asked for last, when the library is gone.
    EXPECT_EQ(quitSteps, (Lines{
                             "Release #1 quitting=1 loaded=1 closing=0",
                             "Uninitialize quitting=1 loaded=1 closing=0",
                             "Unloaded quitting=1 loaded=1 closing=0",
                         }));
    EXPECT_EQ(currentMusic, nullptr);
    EXPECT_EQ(ayameModule, nullptr);
    EXPECT_EQ(Luna::GetQuitFlag(), 1);
    EXPECT_TRUE(boxes.empty());

    // A second quit (Esc pressed again before the window closed) touches nothing.
    QuitGame();
    EXPECT_EQ(quitSteps.size(), 3u);
}

TEST_F(AudioTest, QuitGameWithoutMusicOrLibrary)
{
    QuitGame();
    EXPECT_EQ(quitting, 1);
    EXPECT_EQ(Luna::GetQuitFlag(), 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(AudioTest, RealLibraryPlaysTheTracksOfTheMusicFolder)
{
    for (int track : {MusicTrack::Title, MusicTrack::StageA}) {
        std::string path = folder + "/music/" + kTrackFiles[track];
        ASSERT_TRUE(TestTrack::Write(path, 44100, 2, 22050, TestTrack::Tones(440.0, 44100)));
    }
    UseLibrary(REAL_AYAME);
    ASSERT_TRUE(BindAudioLibrary());
    EXPECT_TRUE(boxes.empty());
    LoadMusicPaths();

    PlayMusic(MusicTrack::Title);
    EXPECT_NE(currentMusic, nullptr);
    PlayMusic(MusicTrack::StageB);  // no such file here
    EXPECT_EQ(currentMusic, nullptr);
    // Both files exist, so each round replaces a playing instance of the real library with a new
    // one. The last round has i = 49 and leaves StageA current.
    for (int i = 0; i < 50; ++i) PlayMusic(i % 2 ? MusicTrack::StageA : MusicTrack::Title);
    EXPECT_NE(currentMusic, nullptr);
    StopMusic();
    StopMusic();
    EXPECT_TRUE(LibraryStillLoaded(REAL_AYAME));

    QuitGame();
    EXPECT_EQ(ayameModule, nullptr);
    EXPECT_FALSE(LibraryStillLoaded(REAL_AYAME));
}

}  // namespace
