// The chained link's turn, nudge and placing, in float throughout.
#include "game/bosses/ChainLink.h"

#include <cmath>

LeaderLine TurnAndNudge(Enemy& link, const Enemy& leader)
{
    const float dx = leader.x - link.x;
    const float dy = leader.y - link.y;
    const float d = sqrtf(dx * dx + dy * dy);
    const float a = atan2f(dy, dx);
    link.heading = a;
    // The nudge has length 0.2 and angle 2a minus the leader's heading: a = 0.5 and heading 0.2
    // give 0.8.
    link.vx = (link.vx - leader.vx / 100.0f) + cosf(a + a - leader.heading) / 5.0f;
    link.vy = (link.vy - leader.vy / 100.0f) + sinf(a + a - leader.heading) / 5.0f;
    return LeaderLine{d, a};
}

void PlaceBehindLeader(Enemy& link, const LeaderLine& line)
{
    // At distance 50 the link moves 20 towards the leader; at 10 it moves 20 away.
    link.x += cosf(line.direction) * (line.distance - 30.0f);
    link.y += sinf(line.direction) * (line.distance - 30.0f);
}
