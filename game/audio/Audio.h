// Music control: the music library bound by name while loading, the seven tracks,
// the one way a track is started, and the shutdown of the library when the game quits.
#pragma once

#include "luna/Luna.h"

// A track argument that names no track: PlayMusic restarts the track last started.
constexpr int kNoTrack = -1;

// The audio step of loading: opens libAyame.so in the program folder, binds its four
// exports and initialises it, with an error box for each failure. False when the
// library or one of its exports is missing (the game then ends at once); true
// otherwise, also when the initialisation failed (the window is then asked to close).
bool BindAudioLibrary();

// The loading step that fills musicPaths with the seven tracks and points
// currentMusicPath at the title track.
void LoadMusicPaths();

// Stops the current music and, unless musicOff is 1, starts `track` (a MusicTrack)
// looped; a track outside the MusicTrack range restarts the track last started.
// The instance a new one replaces is released.
void PlayMusic(int track);

// The stage music for a musicChoice: MusicTrack::StageA + choice for 0 to 2, no track
// for any other value.
int StageMusicTrack(int choice);

// Stops the current music, if any, without starting another.
void StopMusic();

// quitting = 1, the current music released, the library shut down and unloaded,
// and the window asked to close (Esc and the title menu's Exit).
void QuitGame();

// Plays a sound effect from its beginning, unless soundOff is 1. Returns at once.
void PlayEffect(LSOUND sound);
