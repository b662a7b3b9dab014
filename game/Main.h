// The game's main routine: loading, then the frame loop, one iteration a frame,
// until the window closes. Everything runs on the main thread.
#pragma once

// Loads, then runs RunFrame until it returns false. Both arguments are ignored;
// returns 0.
int GameMain(int argc, char** argv);

// The loading frame, the window icon, the images and sound effects, the music
// paths, the key file and the music library, then the first SyncFrame. False
// when the game must end before its first iteration.
bool LoadAssets();

// One iteration of the frame loop: input, scene update, present, and unless the
// frame skip leaves it undrawn the scene's drawing with an optional screenshot;
// then the game library's message pump and pacing. False once the window closed.
bool RunFrame();

