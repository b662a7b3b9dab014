// The program's entry: the game library's main() seeds rand from the clock and
// calls the game's start-up routine, whose result is the process exit code.
#pragma once
#include "luna/Win.h"

int RunApplication(HINSTANCE instance);  // defined by the game's shell
