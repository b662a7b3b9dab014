// The step shared by the links of the chained boss families (snake, ring and
// spray chains): a link turns to its leader, sheds a hundredth of the leader's
// velocity, is nudged along the mirror of the leader's heading, and is put 30
// pixels from the leader along the line between them.
#pragma once

#include "game/state/GameState.h"

// Where the leader lies from the link, before the link is placed.
struct LeaderLine {
    float distance;   // from the link to the leader
    float direction;  // radians, from the link to the leader
};

// Sets the link's heading towards its leader and nudges its velocity; the link
// itself is not moved yet.
LeaderLine TurnAndNudge(Enemy& link, const Enemy& leader);

// Moves the link along the line to 30 pixels from the leader: pulled in when
// farther, pushed out when nearer.
void PlaceBehindLeader(Enemy& link, const LeaderLine& line);
