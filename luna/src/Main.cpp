// The program's entry: seeds rand once from the clock and runs the game's start-up
// routine, whose result is the exit code.
#include <cstdlib>
#include <ctime>
#include <unistd.h>

#include "luna/Entry.h"

int main(int argc, char** argv) {
    (void)argc;
    // The game resets its meshes on an OpenMP team in every logo frame. Between
    // frames the team's idle threads must sleep, not spin on every core; the
    // runtime reads its wait policy only once, as it loads, so unless the player
    // chose a policy the program starts itself again with the passive one. If that
    // fails it simply goes on with the runtime's default.
    if (std::getenv("OMP_WAIT_POLICY") == nullptr && setenv("OMP_WAIT_POLICY", "passive", 1) == 0) {
        // By its real path, so the process keeps the program's name.
        char self[4096];
        const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
        if (length > 0) {
            self[length] = '\0';
            execv(self, argv);
        }
    }
    std::srand(unsigned(std::time(nullptr)));
    return RunApplication(nullptr);
}
