// The CircleBoss family: a boss pulled to the middle of the screen, facing the
// player's head, that now and then blows a hole into the mesh on that side and,
// below half its hit points, fires spreads of three slowing shots; about it a
// circle of 50 guards, each holding its own spot.
#pragma once

// The 50 guards of the CircleBoss row in bossSlot, from childCursor on, on their
// spots of a circle of radius 220 about the screen centre; guard 0 follows the
// boss and each further guard the one before it.
void LayOutCircleGuards(int bossSlot);

// The boss's step (from age 101) and a guard's step (every frame).
void UpdateCircleBoss(int slot);
void UpdateCircleGuard(int slot);
