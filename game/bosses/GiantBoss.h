// The GiantBoss family: a huge boss that the mesh cannot hurt, holding its spawn
// point and firing Missiles and a spiral, and four blobs in the field's corners
// that creep to Lure bombs and to each other and merge into one that hurts it.
#pragma once

// The 4 blobs of the GiantBoss row in bossSlot, from childCursor on: at rest in
// the top left, bottom left, top right and bottom right corners, of mass 1, each
// following the boss.
void LayOutMergeBlobs(int bossSlot);

// The boss's step (from age 101) and a blob's step (every frame).
void UpdateGiantBoss(int slot);
void UpdateMergeBlob(int slot);
