// Saves killed at random moments: a child process saves the four data files in a loop
// and is killed a few hundred times, each time at another point of its writes.
// After every kill each file is whole, holding either of the two sets of values;
// a kill leaves at most the one temporary file of the file being written, and the
// next start leaves none.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "luna/File.h"
#include "tests/game/support/ScratchFolder.h"

extern char** environ;

namespace {

struct DataFile {
    const char* name;
    const char* first;  // as the first set of values writes it
    const char* second;
};

const DataFile kFiles[] = {
    {"options.vsx", "1,0,0,2,1,", "0,1,1,9,0,"},
    {"key.vsx", "0,1,2,", "5,6,7,"},
    {"music.vsx", "0", "2"},
    {"time.vsx", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n36\r\n",
     "10\r\n20\r\n30\r\n40\r\n50\r\n60\r\n70\r\n80\r\n360\r\n"},
};
constexpr int kFileCount = static_cast<int>(sizeof kFiles / sizeof kFiles[0]);

// Starts the save loop in the folder and waits until its first turn is saved;
// the child's id, or -1.
pid_t StartSaving(const std::string& folder)
{
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>(VESPRA_SAVE_LOOP), const_cast<char*>(folder.c_str()), nullptr};
    pid_t child = -1;
    if (posix_spawn(&child, VESPRA_SAVE_LOOP, &actions, nullptr, argv, environ) != 0) child = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    pollfd ready{out[0], POLLIN, 0};
    char line[16];
    if (child > 0 && (poll(&ready, 1, 20000) != 1 || read(out[0], line, sizeof line) <= 0)) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        child = -1;
    }
    close(out[0]);
    return child;
}

TEST(SaveKill, EveryFileIsWholeAfterEachKillAndAStartLeavesNoTemporaryFile)
{
    ScratchFolder folder;
    for (const DataFile& f : kFiles) folder.Write(std::string("data/") + f.name, f.first);
    std::mt19937 random(16);
    // Microseconds into the loop: a turn of four saves takes a few milliseconds.
    std::uniform_int_distribution<int> delay(0, 20000);
    std::set<std::string> seen[kFileCount];
    int kills = 0;
    int midWrite = 0;  // kills that left a temporary file: the child was writing
    for (int round = 0; round < 300; ++round) {
        const pid_t child = StartSaving(folder.Path());
        ASSERT_GT(child, 0) << "the save loop did not start";
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        kills += WIFSIGNALED(status) ? 1 : 0;

        for (int i = 0; i < kFileCount; ++i) {
            const std::string text = folder.Read(std::string("data/") + kFiles[i].name);
            ASSERT_TRUE(text == kFiles[i].first || text == kFiles[i].second)
                << kFiles[i].name << " holds '" << text << "' after kill " << round;
            seen[i].insert(text);
        }
        // Nothing but the data files and, for a file being written, its one
        // temporary file, which the next save of it takes over.
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path() + "/data")) {
            const std::string name = entry.path().filename();
            bool expected = false;
            for (const DataFile& f : kFiles)
                expected = expected || name == f.name || name == std::string(f.name) + ".tmp";
            ASSERT_TRUE(expected) << "left after kill " << round << ": " << name;
            midWrite += name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(kills, 300);
    EXPECT_GT(midWrite, 0) << "no kill came in the middle of a write";
    RecordProperty("kills_in_the_middle_of_a_write", midWrite);
    for (int i = 0; i < kFileCount; ++i) EXPECT_EQ(seen[i].size(), 2u) << kFiles[i].name << " was never rewritten";

    // The next start.
    LunaFile::RemoveLeftovers(".\\data");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path() + "/data"))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"key.vsx", "music.vsx", "options.vsx", "time.vsx"}));
}

}  // namespace
