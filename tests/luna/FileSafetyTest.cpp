// Files of the program folder that are not what they should be, and writes that
// must not leave a broken file: anything but a regular file opens as a missing
// file without waiting, a full disk leaves the old file or nothing, screenshots
// never follow or replace anything, and a writer's temporary file never outlives
// the next write or the next start. A write that fails is named on standard
// error with its reason, once until a write to the file succeeds again, and both
// writers leave a folder without write permission alone.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "FifoSupport.h"
#include "LunaTestSupport.h"
#include "luna/File.h"
#include "luna/Pack.h"
#include "luna/Path.h"

namespace {

using namespace LunaTestSupport;

// A temporary folder of the test's own, removed afterwards.
class Folder {
public:
    // mkdtemp overwrites the X's in place, so the pattern has to be a writable array and not a
    // pointer to a literal.
    Folder() {
        char pattern[] = "/tmp/luna-files-XXXXXX";
        if (char* made = mkdtemp(pattern)) path_ = made;
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    // remove_all deletes a link itself and not what it points to, so links to a device or to
    // another test folder are harmless here.
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // An empty name gives the folder with a trailing slash, which the tests use as a prefix:
    // folder / "" followed by "data" names the entry data inside it.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    // The names in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        // The iterator leaves out "." and ".." but returns hidden names and links, in no defined
        // order. Without the sort, comparing against a fixed list would depend on the file system.
        for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string path_;
};

// Returns void because ASSERT_NE leaves the function with a plain return. A failure there ends
// this helper and marks the test failed, but the calling test runs on.
void WriteText(const std::string& path, const std::string& text) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

// A file that cannot be opened gives the text "<missing>", so a comparison can tell it from an
// empty file, which gives "". Links are followed, so a broken link also reads as missing.
std::string ReadText(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return "<missing>";
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    std::fclose(file);
    return text;
}

// lstat looks at the link itself where stat would look at its target, so a link whose target does
// not exist still counts.
bool IsLink(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// A disk that takes no more than `bytes` of any file while in scope, as a full
// one does: writes beyond fail (the signal such a write raises is ignored).
class FullDisk {
public:
    // Lowers only the soft limit. The hard limit stays as it was, which is what lets the
    // destructor raise the soft one again without privileges. With the default action SIGXFSZ
    // would end the test program; once ignored, the write fails with EFBIG instead. With a limit
    // of 64, a 200-byte write can store 64 bytes before the next one fails. Both settings hold for
    // the whole process, not just one thread.
    explicit FullDisk(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back before the signal handler, so there is no moment at which the low limit
    // is in force while the signal could end the process.
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_;
    void (*previous_)(int);
};

TEST(ProgramFolderFiles, OnlyARegularFileOpensAndNothingWaits) {
    Folder folder;
    WriteText(folder / "plain", "1,0,0,2,1,");
    ASSERT_TRUE(FifoSupport::MakeFifo(folder / "fifo"));
    std::filesystem::create_directory(folder / "folder");
    std::filesystem::create_symlink(folder / "plain", folder / "link_to_plain");
    std::filesystem::create_symlink(folder / "fifo", folder / "link_to_fifo");
    std::filesystem::create_symlink("/dev/zero", folder / "link_to_device");
    int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", (folder / "socket").c_str());
    // bind is what creates the socket file in the folder. No listen or accept is needed, since the
    // case only asks what opening that name does.
    ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    struct Case {
        const char* name;
        const char* mode;
        bool opens;
    };
    // The two plain cases show that a link is judged by its target: link_to_plain opens while
    // link_to_fifo does not. The fifo appears for reading and for writing because either kind of
    // open would wait for the other end. "missing" is the outcome that the refused kinds have to
    // match.
    const Case cases[] = {
        {"plain", "r", true},           {"link_to_plain", "rb", true}, {"fifo", "r", false},
        {"link_to_fifo", "r", false},   {"fifo", "wb", false},         {"folder", "r", false},
        {"link_to_device", "r", false}, {"socket", "r", false},        {"missing", "r", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.mode);
        // Given as the game names files, with backslashes.
        std::string path = folder / c.name;
        // Replaces every slash of the absolute path, the leading one included, so the open
        // succeeds only if LunaPath::Open accepts backslashes throughout.
        std::replace(path.begin(), path.end(), '/', '\\');
        FILE* file = nullptr;
        // The FIFO is passed for every case, since it is the file whose other end releases a
        // waiting call, also when reached through link_to_fifo. The lambda writes to file on
        // another thread; that thread is joined before the helper returns, so reading file
        // afterwards is no race.
        EXPECT_TRUE(
            FifoSupport::ReturnsWithoutWaiting(folder / "fifo", [&] { file = LunaPath::Open(path.c_str(), c.mode); }));
        EXPECT_EQ(file != nullptr, c.opens);
        if (file != nullptr) std::fclose(file);
    }
    close(listening);
    EXPECT_EQ(ReadText(folder / "plain"), "1,0,0,2,1,");
}

// The texture goes back to the game library with Finalize.
class ArchiveFileKindTest : public LibraryTest {};

TEST_F(ArchiveFileKindTest, AnArchiveThatIsAFifoIsAnArchiveThatCannotBeRead) {
    Folder folder;
    ASSERT_TRUE(FifoSupport::MakeFifo(folder / "image_p.vsx"));
    const std::string archive = folder / "image_p.vsx";
    // Starts as Ok, the opposite of what is expected, so a call that left the result unset could
    // not pass.
    LunaPack::Result result = LunaPack::Result::Ok;
    std::vector<uint8_t> data;
    EXPECT_TRUE(FifoSupport::ReturnsWithoutWaiting(
        archive, [&] { result = LunaPack::ReadEntry(archive.c_str(), "sword", data); }));
    EXPECT_EQ(result, LunaPack::Result::CannotOpen);
    LTEXTURE texture = nullptr;
    EXPECT_TRUE(FifoSupport::ReturnsWithoutWaiting(
        archive, [&] { texture = LunaTexture::CreateFromPack(archive.c_str(), "sword", 1, nullptr); }));
    EXPECT_FALSE(LunaTest::TextureLoaded(texture));
}

TEST(DataFileWrites, AFullDiskKeepsTheOldFileAndLeavesNothingElse) {
    Folder folder;
    const std::string file = folder / "options.vsx";
    WriteText(file, "0,0,0,2,1,");
    const std::string longer(200, '7');
    {
        // The inner block ends the limit before the second write below. 64 bytes hold the old
        // 10-byte text but not the 200 new ones, so the write breaks off partway; the listing then
        // shows that no partial temporary file stayed behind.
        FullDisk disk(64);
        EXPECT_FALSE(LunaFile::WriteWhole(file.c_str(), longer.data(), longer.size()));
    }
    EXPECT_EQ(ReadText(file), "0,0,0,2,1,");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"options.vsx"});
    EXPECT_TRUE(LunaFile::WriteWhole(file.c_str(), longer.data(), longer.size()));
    EXPECT_EQ(ReadText(file), longer);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"options.vsx"});
}

// A way for a write to fail, for root as well: set up and undone again.
struct FailingWrite {
    const char* label;
    const char* reason;  // as the line on standard error gives it
    void (*fail)(const std::string& folder);
    void (*mend)(const std::string& folder);
};

// Kept outside the table because its functions are plain pointers made from lambdas without
// captures, which cannot carry state. Each fail must be followed by its mend before the next fail,
// or the lowered limit would be saved as the one to restore.
rlimit savedFileSize;

// The first two reasons are the system's texts for EFBIG and ENOTDIR. The two read-only ones are
// the writer's own words: root passes the system's permission checks, so the write fails there
// only if the writer looks at the mode itself.
const FailingWrite kFailingWrites[] = {
    {"full disk", "File too large",
     [](const std::string&) {
         getrlimit(RLIMIT_FSIZE, &savedFileSize);
         signal(SIGXFSZ, SIG_IGN);
         rlimit limit = savedFileSize;
         // Room for the line on standard error, which the test catches in a file.
         limit.rlim_cur = 1000;
         setrlimit(RLIMIT_FSIZE, &limit);
     },
     [](const std::string&) {
         setrlimit(RLIMIT_FSIZE, &savedFileSize);
         signal(SIGXFSZ, SIG_DFL);
     }},
    {"data folder that is a file", "Not a directory",
     [](const std::string& f) {
         // The real folder is moved aside, not deleted, so the old key.vsx is still there to
         // compare after mending. An empty file in its place makes every path through data fail.
         std::filesystem::rename(f + "/data", f + "/away");
         WriteText(f + "/data", "");
     },
     [](const std::string& f) {
         std::filesystem::remove(f + "/data");
         std::filesystem::rename(f + "/away", f + "/data");
     }},
    {"read-only folder", "the folder is read-only", [](const std::string& f) { chmod((f + "/data").c_str(), 0555); },
     [](const std::string& f) { chmod((f + "/data").c_str(), 0755); }},
    {"read-only file", "the file is read-only",
     [](const std::string& f) { chmod((f + "/data/key.vsx").c_str(), 0444); },
     [](const std::string& f) { chmod((f + "/data/key.vsx").c_str(), 0644); }},
};

TEST(DataFileWrites, AFailedWriteIsNamedOnceWithItsReasonUntilAWriteSucceeds) {
    // Both texts exceed the 1000-byte limit of the full disk case. They differ in content, so
    // reading the file back tells which write reached it.
    const std::string longer(4000, '7');
    const std::string other(4000, '5');
    for (const FailingWrite& c : kFailingWrites) {
        SCOPED_TRACE(c.label);
        Folder folder;
        const std::string root = folder / "";
        std::filesystem::create_directory(root + "data");
        const std::string key = root + "data/key.vsx";
        const std::string options = root + "data/options.vsx";
        WriteText(key, "0,1,2,");
        // The line must repeat the path exactly as it was passed to WriteWhole.
        const std::string line = "luna: " + key + " was not saved: " + c.reason + "\n";

        c.fail(root);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(LunaFile::WriteWhole(key.c_str(), longer.data(), longer.size()));
        const std::string first = testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(LunaFile::WriteWhole(key.c_str(), longer.data(), longer.size()));
        const std::string again = testing::internal::GetCapturedStderr();
        // Mending comes before the checks: while data is a plain file, key.vsx cannot be reached
        // under its own path, and a failure report should not run into the lowered file limit.
        c.mend(root);
        EXPECT_EQ(first, line);
        EXPECT_EQ(again, "") << "a file is named once";
        EXPECT_EQ(ReadText(key), "0,1,2,");
        // Lists the root and not the inside of data. It shows that the folder moved to "away" is
        // back in place.
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"data"});

        testing::internal::CaptureStderr();
        // This success has to be silent, and it also sets up the next step: it ends the run of
        // failures, so the same line is expected again below.
        EXPECT_TRUE(LunaFile::WriteWhole(key.c_str(), longer.data(), longer.size()));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

        // After a write that succeeded, the next failure is named again; another
        // file failing meanwhile is named on its own line.
        c.fail(root);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(LunaFile::WriteWhole(key.c_str(), other.data(), other.size()));
        const std::string later = testing::internal::GetCapturedStderr();
        c.mend(root);
        EXPECT_EQ(later, line);
        // The file holds the sevens of the last successful write, not the fives of the one that
        // just failed.
        EXPECT_EQ(ReadText(key), longer);
        // That case makes only key.vsx read-only, so a write to options.vsx would succeed and
        // there would be no line to compare.
        if (std::string(c.label) != "read-only file") {
            c.fail(root);
            testing::internal::CaptureStderr();
            EXPECT_FALSE(LunaFile::WriteWhole(options.c_str(), longer.data(), longer.size()));
            const std::string said = testing::internal::GetCapturedStderr();
            c.mend(root);
            EXPECT_EQ(said, "luna: " + options + " was not saved: " + c.reason + "\n");
        }
        // A write that succeeds leaves no reason behind for the file.
        testing::internal::CaptureStderr();
        EXPECT_TRUE(LunaFile::WriteWhole(key.c_str(), "0,1,2,", 6));
        EXPECT_TRUE(LunaFile::WriteWhole(options.c_str(), "0,0,0,2,1,", 10));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

TEST(DataFileWrites, WhatAKilledWriterLeftIsTakenOverByTheNextWrite) {
    struct Case {
        const char* label;
        void (*leave)(const std::string& temporary, const std::string& elsewhere);
    };
    // Each case leaves something different under the temporary name. With either kind of link,
    // opening that name and truncating it would change the file elsewhere, since a second name
    // shares its contents with the first.
    const Case cases[] = {
        {"half-written file", [](const std::string& t, const std::string&) { WriteText(t, "1,1,"); }},
        {"read-only file",
         [](const std::string& t, const std::string&) {
             WriteText(t, "1,1,");
             chmod(t.c_str(), 0444);
         }},
        {"link to a file elsewhere",
         [](const std::string& t, const std::string& e) {
             WriteText(e, "elsewhere");
             symlink(e.c_str(), t.c_str());
         }},
        {"second name of a file elsewhere",
         [](const std::string& t, const std::string& e) {
             WriteText(e, "elsewhere");
             link(e.c_str(), t.c_str());
         }},
        {"fifo", [](const std::string& t, const std::string&) { FifoSupport::MakeFifo(t); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Folder folder, other;
        const std::string file = folder / "key.vsx";
        WriteText(file, "0,1,2,");
        // The leftover is given the file's name plus ".tmp", and the file a link leads to lies in
        // a second folder, so the listing of the first one stays exact.
        c.leave(file + ".tmp", other / "victim");
        EXPECT_TRUE(LunaFile::WriteWhole(file.c_str(), "5,3,9,", 6));
        EXPECT_EQ(ReadText(file), "5,3,9,");
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"key.vsx"});
        // Only the two link cases create the victim. For them the old name must be dropped or
        // replaced without writing through it.
        if (std::filesystem::exists(other / "victim")) {
            EXPECT_EQ(ReadText(other / "victim"), "elsewhere");
        }
    }
}

TEST(DataFileWrites, AStartRemovesLeftoversButNotAFileAWriterHolds) {
    Folder folder;
    for (const char* name : {"options.vsx", "options.vsx.tmp", "key.vsx.tmp4242", "music.vsx", "notes.txt",
                             "time.vsx.tmp", ".tmp", "held.vsx.tmp", "a.tmpx"})
        WriteText(folder / name, "x");
    std::filesystem::create_directory(folder / "folder.tmp");
    std::filesystem::create_symlink(folder / "music.vsx", folder / "link.tmp");
    // Another copy of the game in the middle of a save holds its temporary file.
    const int held = open((folder / "held.vsx.tmp").c_str(), O_RDONLY);
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    std::string game = folder / "";
    std::replace(game.begin(), game.end(), '/', '\\');
    LunaFile::RemoveLeftovers(game.c_str());
    // Closing releases the lock, so it has to wait until RemoveLeftovers has run.
    close(held);

    // Three of the eleven entries go: options.vsx.tmp, time.vsx.tmp and key.vsx.tmp4242, whose
    // suffix ends in digits. The bare ".tmp", "a.tmpx", the folder and the link stay although
    // their names look similar, and held.vsx.tmp stays because of its lock.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{".tmp", "a.tmpx", "folder.tmp", "held.vsx.tmp", "link.tmp",
                                                        "music.vsx", "notes.txt", "options.vsx"}));
    EXPECT_EQ(ReadText(folder / "music.vsx"), "x");
}

class ScreenshotFileTest : public LibraryTest {
protected:
    // Must be declared before shot, whose initializer uses it; members are initialized in the
    // order of their declaration.
    Folder folder;
    std::string shot = folder / "vespra_ss0.bmp";
};

TEST_F(ScreenshotFileTest, AFullDiskLeavesNoCutOffPictureAndNoEmptyFile) {
    // The three limits stop the save at its first byte, partway, and one byte short of the full
    // 921654. The first catches a file that was created but stayed empty, the last a failure that
    // shows only at the very end.
    for (rlim_t room : {rlim_t(0), rlim_t(65536), rlim_t(921653)}) {
        SCOPED_TRACE(room);
        // Built anew in each round, so the old limit is back before the next round saves it, and
        // before the full save after the loop.
        FullDisk disk(room);
        LunaGraphics::SaveScreenShot(shot.c_str());
        EXPECT_EQ(folder.Names(), std::vector<std::string>{});
    }
    LunaGraphics::SaveScreenShot(shot.c_str());
    EXPECT_EQ(ReadText(shot).size(), 921654u);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"vespra_ss0.bmp"});
}

// A picture that cannot be saved is named with the reason; each press of the key
// saves under a new name, so each one that fails is named.
TEST_F(ScreenshotFileTest, APictureThatCannotBeSavedIsNamedWithItsReason) {
    struct Case {
        const char* label;
        std::string shot;
        const char* reason;
    };
    Folder elsewhere;
    // The link points to a file that does not exist. A save that followed it would create
    // target.bmp in the other folder, which the last check rules out.
    symlink((elsewhere / "target.bmp").c_str(), (folder / "taken.bmp").c_str());
    const Case cases[] = {
        {"no ss folder", folder / "ss/vespra_ss0.bmp", "No such file or directory"},
        {"name taken", folder / "taken.bmp", "the name is taken"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testing::internal::CaptureStderr();
        LunaGraphics::SaveScreenShot(c.shot.c_str());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "luna: " + c.shot + " was not saved: " + c.reason + "\n");
    }
    EXPECT_EQ(elsewhere.Names(), std::vector<std::string>{});
}

// The rule of the data files: a folder without write permission gets no new
// file, also for a user whom the system would let write there.
TEST_F(ScreenshotFileTest, AReadOnlyFolderGetsNoPicture) {
    const std::string ss = folder / "ss";
    ASSERT_EQ(mkdir(ss.c_str(), 0555), 0);
    const std::string inside = ss + "/vespra_ss0.bmp";
    testing::internal::CaptureStderr();
    LunaGraphics::SaveScreenShot(inside.c_str());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(std::filesystem::exists(inside));
    EXPECT_EQ(err, "luna: " + inside + " was not saved: the folder is read-only\n");
    // Makes the folder writable for the second save, which must succeed under the same name. It
    // also lets the Folder destructor delete the picture, which needs write permission on ss for
    // an ordinary user.
    chmod(ss.c_str(), 0755);
    LunaGraphics::SaveScreenShot(inside.c_str());
    EXPECT_EQ(ReadText(inside).size(), 921654u);
}

TEST_F(ScreenshotFileTest, ANameTakenByAnythingIsLeftAsItIs) {
    Folder elsewhere;
    struct Case {
        const char* label;
        void (*take)(const std::string& shot, const std::string& elsewhere);
    };
    const Case cases[] = {
        {"broken link",
         [](const std::string& s, const std::string& e) { symlink((e + "/target.bmp").c_str(), s.c_str()); }},
        {"link to a file",
         [](const std::string& s, const std::string& e) {
             WriteText(e + "/target.bmp", "kept");
             symlink((e + "/target.bmp").c_str(), s.c_str());
         }},
        {"earlier picture", [](const std::string& s, const std::string&) { WriteText(s, "kept"); }},
        {"folder", [](const std::string& s, const std::string&) { mkdir(s.c_str(), 0755); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::error_code ignored;
        // Clears what the case before left. Removing shot takes away a link but not its target, so
        // target.bmp has to be removed separately.
        std::filesystem::remove_all(shot, ignored);
        std::filesystem::remove_all(elsewhere / "target.bmp", ignored);
        c.take(shot, elsewhere / "");
        const bool link = IsLink(shot);
        // For the broken link this is "<missing>" and for the link to a file "kept". Comparing
        // with the state before the save covers both: the target may be neither created nor
        // changed.
        const std::string before = ReadText(elsewhere / "target.bmp");
        LunaGraphics::SaveScreenShot(shot.c_str());
        EXPECT_EQ(IsLink(shot), link);
        EXPECT_EQ(ReadText(elsewhere / "target.bmp"), before);
        // Exactly the one taken name may remain, so the save must not have put a picture or a
        // temporary file beside it.
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"vespra_ss0.bmp"});
        if (std::string(c.label) == "earlier picture") {
            EXPECT_EQ(ReadText(shot), "kept");
        }
    }
}

}  // namespace
