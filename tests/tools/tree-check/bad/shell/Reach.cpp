// A shell unit that reaches for SDL and for the game above it.
#include <SDL.h>
#include "../game/Main.h"
#include "game/state/GameState.h"
