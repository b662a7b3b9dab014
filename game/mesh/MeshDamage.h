// Mesh damage: the pressure each enemy gathered from the mesh this frame becomes
// lost hit points, with a beep and debris; deaths are marked and drop life orbs.
#pragma once

// For every enemy in play, slot 0 up: a pressure above 100 costs that many hit
// points ("pi29", one Debris particle per 30 of pressure); a GiantBoss instead
// loses 100 a frame while a fully merged MergeBlob lies within 92 pixels, whatever
// the pressure. Boss children take no damage, but in frames whose gameFrames is
// a multiple of 5 one whose leader (or, for a ring's head, whose boss) is gone
// dies. An enemy dies below 0 hit points (0 survives): it is marked dying, bursts
// in the next enemy frame, and drops one life orb now. Called by the play update
// right after the game-mesh step.
void ApplyMeshDamage();
