// The two spring meshes: gameMesh behind play, titleMesh behind the front end.
// Both are 60 x 45 nodes whose rim never moves; the interior nodes (columns 1..58,
// rows 1..43) are pushed and pulled by bombs and ripples and relax by springs.
#pragma once

struct Mesh;

// Every node of both meshes back to its rest position with zero velocity.
// Called in every logo fade-in frame and when a new game has loaded its first wave.
void ResetMesh();

// What bombs 0..9 do to gameMesh node (c, r) and ripples 0..9 to titleMesh node
// (c, r), slot by slot, bomb before ripple; each active ripple's life is counted
// down by one call. c is 1..58 and r is 1..43. Both tables are handled whichever
// mesh the caller is stepping.
void CoupleMeshNode(int c, int r);

// One step of titleMesh: every interior node, rows outer and columns inner, first
// coupled, then moved by its springs. Run from the front end's drawing.
void UpdateTitleMesh();

// The spring step of interior node (c, r) of mesh, in place: its left and upper
// neighbours already hold this sweep's positions, its right and lower ones not yet.
void StepMeshNode(Mesh* mesh, int c, int r);
