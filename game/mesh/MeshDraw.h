// Drawing the spring meshes as a net of glowing strands, one stretched "sword"
// picture per edge, or the static picture when the background is switched off.
#pragma once

// gameMesh under the camera offset; the first picture of every drawn play frame.
void DrawGameBackground();

// titleMesh and the "waku" overlay at alpha (the title alpha, 0..255); the first
// picture of every drawn front-end frame.
void DrawTitleBackground(int alpha);
