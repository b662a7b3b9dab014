// The program's entry: seeds rand once from the clock and runs the game's start-up
// routine, whose result is the exit code.
#include <cstdlib>
#include <ctime>

#include "luna/Entry.h"

int main() {
    std::srand(unsigned(std::time(nullptr)));
    return RunApplication(nullptr);
}
