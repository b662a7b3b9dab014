// The pause panel: action C freezes play and opens a panel with the best run's
// stage times beside this run's and a menu to resume, or to quit to the title
// after a confirmation. The entry itself is a step of the play frame.
#pragma once

// The whole play frame while paused: the panel grows, then its rows take Up,
// Down, A, B and C.
void UpdatePause();

// The panel over the play scene, while paused.
void DrawPausePanel();
