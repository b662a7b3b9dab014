// Presses, row colours and ripples for the front-end screens.
#include "game/frontend/Screen.h"

#include "game/state/GameRandom.h"

bool PressedAnyAction()
{
    return Pressed(InputSignal::ActionA) || Pressed(InputSignal::ActionB) || Pressed(InputSignal::ActionC);
}

uint32_t RowColour(bool current)
{
    return current ? 0xFFFFFFFFu : 0x80FFFFFFu;
}

// Whatever the slot held is lost: on the options screen, Down and Right in one frame leave the new
// value's ripple in slot 0 and the cursor's only in slot 1.
void PlaceRipple(int slot, int kind, int life, float x, float y)
{
    // The index is used unchecked, so callers must pass a valid slot.
    MeshRipple& ripple = titleRipples[slot];
    ripple.active = 1;
    ripple.kind = kind;
    ripple.life = life;
    ripple.state = 1;
    ripple.x = x;
    ripple.y = y;
    ripple.vx = 30.0f;
    ripple.vy = 0.0f;
}

void DrawScreenPicture(LTEXTURE texture, const Picture& picture, uint32_t argb, int blend)
{
    DrawPicture(texture, picture.src, picture.dst, argb, blend);
}

void PlaceCursorRipples(const RipplePair& ends)
{
    // Each call draws once from GameRand, so swapping the two would swap their lives.
    PlaceRipple(0, BombKind::Lure, 5000 + GameRand() % 100, ends.x0, ends.y0);
    PlaceRipple(1, BombKind::Lure, 5000 + GameRand() % 100, ends.x1, ends.y1);
}
