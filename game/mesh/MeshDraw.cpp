// The mesh as strands: every edge between neighbouring nodes becomes one "sword"
// picture from node to node, 16 pixels thick, added to the back buffer, vertical
// edges first, then horizontal ones: 5,295 pictures a mesh.
#include "game/mesh/MeshDraw.h"

#include <cmath>
#include <cstdint>

#include "game/draw/Draw.h"
#include "game/state/GameState.h"
#include "luna/Luna.h"

namespace {

const LunaRect kSwordCell = {0, 0, 64, 64};
const LunaRect kStaticBgCell = {0, 0, 640, 480};

// One strand from node b to node a, turned about the edge's midpoint.
void DrawEdge(const MeshNode& a, const MeshNode& b, uint32_t argb)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float h = sqrtf(dx * dx + dy * dy) * 0.5f;
    const float mx = (a.x + b.x) * 0.5f;
    const float my = (a.y + b.y) * 0.5f;
    const LunaRect dst = {TruncateSide(mx - h - cameraX), TruncateSide(my - 8.0f - cameraY),
                          TruncateSide(mx + h - cameraX), TruncateSide(my + 8.0f - cameraY)};
    // Whole degrees from B towards A, with 3.14 for half a turn.
    LunaTexture::DrawRotate(imgSword, &dst, 0.0f, &kSwordCell, AngleOf(atan2f(dy, dx)), argb, BlendType::Add);
}

void DrawMesh(const Mesh& mesh, uint32_t argb)
{
    for (int r = 0; r < kMeshRows - 1; ++r) {
        for (int c = 0; c < kMeshColumns; ++c) {
            DrawEdge(NodeAt(mesh, c, r), NodeAt(mesh, c, r + 1), argb);
        }
    }
    for (int r = 0; r < kMeshRows; ++r) {
        for (int c = 0; c < kMeshColumns - 1; ++c) {
            DrawEdge(NodeAt(mesh, c, r), NodeAt(mesh, c + 1, r), argb);
        }
    }
}

// The still picture in place of the net; it ignores the camera.
void DrawStaticBackground(uint32_t argb)
{
    const LunaRect dst = {0, 0, 640, 480};
    LunaTexture::DrawRotate(imgStaticBg, &dst, 0.0f, &kStaticBgCell, 0, argb, BlendType::Normal);
}

}  // namespace

void DrawGameBackground()
{
    if (options.backgroundOff == 1) {
        DrawStaticBackground(0xFFFFFFFFu);
        return;
    }
    DrawMesh(gameMesh, 0xFFFFFFFFu);
}

void DrawTitleBackground(int alpha)
{
    if (options.backgroundOff == 1) {
        DrawStaticBackground(AlphaColour(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha));
        return;
    }
    // The strands take the alpha as it comes; only the still picture limits it.
    DrawMesh(titleMesh, AlphaColour(alpha));
    DrawFrameOverlay(AlphaColour(alpha / 2));
}
