// The player's bombs: a Blast (action A) flies, bounces and explodes after 200
// frames, kicking the mesh outward and leaving rings; a Lure (action B) pulls the
// mesh in for its whole flight and ticks every 30 frames.
#pragma once

// A press of action A throws a Blast, then a press of action B a Lure, each into
// the first free bomb slot (none free: nothing, no sound), from the head along its
// heading at 30 pixels a frame. Presses before gameFrames 6 are lost. Runs in the
// play update's alive block, after the contacts.
void ThrowBomb();

// One frame of every bomb in flight, slot 0 up: drag, bounces off the field's
// edge, the fuse, the Blast's explosion (sound and 100 rings) at 200 and the
// Lure's ticks; a finished bomb moves once more and is freed.
void UpdateBombs();

// Every bomb in flight, growing from 4 to 32 pixels over its first 8 frames,
// added over the world at the camera's offset.
void DrawBombs();
