// The player's body: steering of the head, the followers, walls and speed cap,
// and the five pictures of the player sheet.
#include "game/player/Player.h"

#include <cmath>

#include "game/draw/Draw.h"
#include "game/state/GameState.h"
#include "luna/Luna.h"

namespace {

constexpr int kNone = -1;

// One steering row: the signals that must all be held and the change it makes,
// added in double. The first row that matches is the only one applied.
struct SteeringRow {
    int first, second;  // InputSignal values; second kNone for a single direction
    double dvx, dvy;
};
const SteeringRow kSteering[] = {
    {InputSignal::Up, InputSignal::Right, 0.28, -0.28},
    {InputSignal::Right, InputSignal::Down, 0.28, 0.28},
    {InputSignal::Down, InputSignal::Left, -0.28, 0.28},
    {InputSignal::Left, InputSignal::Up, -0.28, -0.28},
    {InputSignal::Up, kNone, 0.0, -0.4},
    {InputSignal::Right, kNone, 0.4, 0.0},
    {InputSignal::Down, kNone, 0.0, 0.4},
    {InputSignal::Left, kNone, -0.4, 0.0},
};

// Each follower's target segment and the turn of its stored angle away from the
// line to the target (the limbs swing round the head).
struct Follower {
    int target;
    double turn;
};
const Follower kFollowers[kBodySegments] = {
    {0, 0.0},     // the head follows nobody
    {0, 0.0},     // tail
    {1, 0.0},     // tail end
    {0, -0.785},  // side limb
    {0, 0.785},   // side limb
};

// The cells of the player sheet, segment by segment.
const LunaRect kCells[kBodySegments] = {
    {0, 0, 32, 32}, {32, 0, 64, 32}, {64, 0, 96, 32}, {0, 32, 32, 64}, {32, 32, 64, 64},
};

bool Held(int signal)
{
    return input.pair[signal].now == 1;
}

void SteerHead()
{
    BodySegment& head = playerBody[0];
    for (const SteeringRow& row : kSteering) {
        if (!Held(row.first) || (row.second != kNone && !Held(row.second))) continue;
        head.vx = static_cast<float>(static_cast<double>(head.vx) + row.dvx);
        head.vy = static_cast<float>(static_cast<double>(head.vy) + row.dvy);
        break;
    }
    // The heading follows the steered velocity, before the drag; atan2f(0, 0) is 0.
    head.angle = atan2f(head.vy, head.vx);
    head.vx = static_cast<float>(static_cast<double>(head.vx) * 0.98);
    head.vy = static_cast<float>(static_cast<double>(head.vy) * 0.98);
    head.x = head.x + head.vx;
    head.y = head.y + head.vy;
}

// A follower is set back onto the 30-pixel circle round its target along its
// stored angle, which for a limb is turned away from the joining line.
void Follow(int i)
{
    BodySegment& s = playerBody[i];
    const BodySegment& t = playerBody[kFollowers[i].target];
    const float dx = t.x - s.x;
    const float dy = t.y - s.y;
    const float d = sqrtf(dx * dx + dy * dy);
    const float toTarget = atan2f(dy, dx);
    s.angle = kFollowers[i].turn == 0.0 ? toTarget
                                        : static_cast<float>(static_cast<double>(toTarget) + kFollowers[i].turn);
    const float e = d - 30.0f;
    const float cx = cosf(s.angle) * e;
    const float sy = e * sinf(s.angle);
    s.vx = static_cast<float>(static_cast<double>(s.vx + cx / 100.0f) * 0.98);
    s.vy = static_cast<float>(static_cast<double>(s.vy + sy / 100.0f) * 0.98);
    s.x = (s.x + s.vx) + cx;
    s.y = (s.y + s.vy) + sy;
}

void HoldInField(BodySegment& s)
{
    if (s.x < 16.0f) {
        s.x = 16.0f;
        s.vx = 0.0f;
    }
    if (s.x > 624.0f) {
        s.x = 624.0f;
        s.vx = 0.0f;
    }
    if (s.y < 16.0f) {
        s.y = 16.0f;
        s.vy = 0.0f;
    }
    if (s.y > 464.0f) {
        s.y = 464.0f;
        s.vy = 0.0f;
    }
    // The cap sets the velocity along the stored angle, not along the motion, even
    // into a wall that has just stopped one component; the next frame's wall step
    // clamps it again.
    const float speed = sqrtf(s.vx * s.vx + s.vy * s.vy);
    if (speed > 20.0f) {
        s.vx = cosf(s.angle) * 20.0f;
        s.vy = sinf(s.angle) * 20.0f;
    }
}

}  // namespace

void UpdatePlayer()
{
    SteerHead();
    // In segment order: the tail end follows the tail as it has just moved.
    for (int i = 1; i < kBodySegments; ++i) Follow(i);
    for (BodySegment& s : playerBody) HoldInField(s);
}

void DrawPlayer()
{
    const uint32_t colour = spawnFrames >= 160 ? 0xFFFFFFFFu : 0x80FFFFFFu;
    for (int i = 0; i < kBodySegments; ++i) {
        const BodySegment& s = playerBody[i];
        const LunaRect dst{TruncateSide(s.x - 16.0f - cameraX), TruncateSide(s.y - 16.0f - cameraY),
                           TruncateSide(s.x + 16.0f - cameraX), TruncateSide(s.y + 16.0f - cameraY)};
        LunaTexture::DrawRotate(imgNuvelta, &dst, 0.0f, &kCells[i], AngleOf(s.angle), colour, BlendType::Add);
    }
}
