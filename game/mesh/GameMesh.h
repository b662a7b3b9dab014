// The game mesh's step: every interior node once a frame, dragged by the body,
// pushed and pulled by the bombs, opened by the respawn blast, coupled to the
// enemies (which gather pressure from it) and to the life orbs, then moved by its
// springs.
#pragma once

// One step of gameMesh, the play update's mesh step. It clears every enemy's mesh
// pressure and impulse, then sweeps rows 1..43, columns 1..58, in place. Enemies
// and orbs do not move during the sweep, so each node visits only those filed
// under its position, in slot order: the same float operations in the same order
// as UpdateGameMeshLiteral, hence the same bits.
void UpdateGameMesh();

// The same step visiting all 300 enemy slots and all 100 orb slots at every node.
// UpdateGameMesh falls back on it when the filing cannot hold a frame's objects.
void UpdateGameMeshLiteral();
