// The front end: the maker's logo, the notice plate, the title picture with its
// four-item menu, and the dispatch to the options, key configuration and music
// select screens that the menu opens. Everything runs on the state words of
// game/state/ and is driven once a frame by the main loop while scene is FrontEnd.
#pragma once

// One front-end frame: runs exactly one screen (options, key configuration, music
// select or the title sequence), then counts frontEndFrames up by one. Called by
// the main loop after ReadInput, in every iteration whose scene is FrontEnd.
void UpdateFrontEnd();

// Draws the title mesh, steps it once, then draws the screen that is open. Called
// by the main loop inside the scene on each drawn front-end iteration.
void DrawFrontEnd();

// The title branch of UpdateFrontEnd: logo, notice, title fade-in and the menu.
void UpdateTitleSequence();

// The title branch of DrawFrontEnd: the pictures of the current title phase.
void DrawTitleSequence();

// Puts two pull ripples (titleRipples slots 0 and 1) at the ends of a menu item
// (a TitleMenuItem); any other value changes nothing.
void SpawnTitleCursorRipples(int item);
