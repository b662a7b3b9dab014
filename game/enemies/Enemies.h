// The enemy frame: the appearance of a loaded wave's enemies, their fade-in, each
// kind's behaviour step, and what every kind shares (drag, motion, the walls,
// death with its burst, the age count); and the drawing of every enemy by kind.
#pragma once

// One frame of all 300 enemy slots in slot order. A pending enemy counts its
// delay and appears ("puu21") when it has run out; an enemy in play fades in by 2
// up to its 128th frame, runs its kind's behaviour (wave kinds and bosses only
// while age is above 100, boss children every frame), slows by 0.98, moves,
// is held inside x 16..624 and y 16..464, bursts into 100 sparks ("power36")
// when the mesh marked it dying, and ages by one. Called by the play update after
// the bombs.
void UpdateEnemies();

// Every enemy in play, slot 0 up, added over the world at the camera's offset:
// its picture by kind, the GiantBoss's glow, and while young the spawn flash.
void DrawEnemies();
