// The frames the drawing benchmark times and the drawing tests compare: the
// worst-case play frame (10,095 DrawRotate calls) and a title frame (the mesh, the
// frame overlay and the menu pictures), with the textures they draw from.
#pragma once
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "PackWriter.h"
#include "luna/Luna.h"

namespace FrameScenes {

// Textures by index: 0 strands, 1 particles, 2 enemies and shots, 3 frame overlay, 4 title pictures.
constexpr int kTextures = 5;

struct SceneDraw {
    int texture;
    LunaRect dst;
    LunaRect src;
    int angle;
    uint32_t argb;
    int blend;
};

// The 5,295 strands along every edge of the 60 x 45 node grid, nodes a little
// displaced, `halfHeight` above and below their line.
inline void AddMesh(std::vector<SceneDraw>& frame, int halfHeight, uint32_t argb) {
    auto node = [](int c, int r, float& x, float& y) {
        x = 5.335f + 10.67f * float(c) + 3.0f * std::sin(float(c * 7 + r * 3));
        y = 5.335f + 10.67f * float(r) + 3.0f * std::cos(float(c * 5 + r * 11));
    };
    for (int r = 0; r < 45; ++r)
        for (int c = 0; c < 60; ++c)
            for (int dir = 0; dir < 2; ++dir) {
                int c2 = c + (dir == 0 ? 1 : 0), r2 = r + (dir == 1 ? 1 : 0);
                if (c2 >= 60 || r2 >= 45) continue;
                float ax, ay, bx, by;
                node(c, r, ax, ay);
                node(c2, r2, bx, by);
                float len = std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by));
                float mx = (ax + bx) / 2, my = (ay + by) / 2;
                int deg = int(std::atan2(ay - by, ax - bx) * 180.0f / 3.14f);
                frame.push_back(SceneDraw{0,
                                          {int(mx - len / 2), int(my - float(halfHeight)), int(mx + len / 2),
                                           int(my + float(halfHeight))},
                                          {0, 0, 64, 64},
                                          LunaMath::DegToAngle(deg),
                                          argb,
                                          LUNA_BLEND_ADD});
            }
}

// The mesh, then 4,000 particles (16 by 16 sparks), 300 enemies (a sprite and an
// additive glow each) and 200 shots, normal and additive blends interleaved as the
// game issues them in slot order.
inline std::vector<SceneDraw> WorstFrame() {
    std::vector<SceneDraw> frame;
    frame.reserve(5295 + 4000 + 600 + 200);
    AddMesh(frame, 4, 0x80FFFFFF);
    for (int i = 0; i < 4000; ++i) {
        int x = (i * 37) % 632, y = (i * 91) % 472;
        int cell = i % 3;
        frame.push_back(SceneDraw{1,
                                  {x - 8, y - 8, x + 8, y + 8},
                                  {cell == 1 ? 16 : 0, cell == 2 ? 16 : 0, cell == 1 ? 32 : 16, cell == 2 ? 32 : 16},
                                  LunaMath::DegToAngle((i * 13) % 360),
                                  uint32_t((i % 128) << 24) | 0xFFFFFF,
                                  LUNA_BLEND_ADD});
    }
    for (int i = 0; i < 300; ++i) {
        int x = 16 + (i * 53) % 608, y = 16 + (i * 29) % 448;
        frame.push_back(SceneDraw{2, {x - 16, y - 16, x + 16, y + 16}, {(i % 8) * 32, 0, (i % 8) * 32 + 32, 32},
                                  LunaMath::DegToAngle(i * 7), 0xFFFFFFFF, LUNA_BLEND_NORMAL});
        frame.push_back(
            SceneDraw{2, {x - 24, y - 24, x + 24, y + 24}, {0, 32, 32, 64}, 0, 0x80FFFFFF, LUNA_BLEND_ADD});
    }
    for (int i = 0; i < 200; ++i) {
        int x = (i * 71) % 640, y = (i * 43) % 480;
        frame.push_back(SceneDraw{2, {x - 8, y - 8, x + 8, y + 8}, {256, 0, 272, 16}, LunaMath::DegToAngle(i * 11),
                                  0xFFFFFFFF, LUNA_BLEND_ADD});
    }
    return frame;
}

// The title with its menu up: the mesh's 16-pixel strands at full alpha, the frame
// overlay at half, the title, menu, selected strip, corner mark and footer.
inline std::vector<SceneDraw> TitleFrame() {
    std::vector<SceneDraw> frame;
    frame.reserve(5295 + 6);
    AddMesh(frame, 8, 0xFFFFFFFF);
    frame.push_back(SceneDraw{3, {-12, -9, 652, 489}, {0, 0, 512, 384}, 0, 0x7FFFFFFF, LUNA_BLEND_ADD});
    frame.push_back(SceneDraw{4, {192, 208, 448, 272}, {0, 64, 256, 128}, 0, 0xFFFFFFFF, LUNA_BLEND_NORMAL});
    frame.push_back(SceneDraw{4, {267, 284, 395, 406}, {0, 0, 128, 122}, 0, 0xFFFFFFFF, LUNA_BLEND_NORMAL});
    frame.push_back(SceneDraw{4, {585, 456, 621, 472}, {256, 32, 292, 48}, 0, 0xFFFFFFFF, LUNA_BLEND_NORMAL});
    frame.push_back(SceneDraw{4, {267, 284, 395, 312}, {0, 0, 128, 28}, 0, 0xFFFFFFFF, LUNA_BLEND_NORMAL});
    frame.push_back(SceneDraw{4, {156, 460, 484, 472}, {92, 626, 420, 638}, 0, 0xFFFFFFFF, LUNA_BLEND_NORMAL});
    return frame;
}

// A w x h picture of soft white discs, one per 32 x 32 cell, as PNG bytes.
inline std::vector<uint8_t> DiscPicture(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int dx = x % 32 - 16, dy = y % 32 - 16;
            uint32_t a = uint32_t(std::max(0, 255 - (dx * dx + dy * dy)));
            static_cast<uint32_t*>(s->pixels)[size_t(y) * size_t(s->pitch / 4) + size_t(x)] = a << 24 | 0xFFFFFF;
        }
    std::vector<uint8_t> out(size_t(w) * size_t(h) * 4 + 4096);
    SDL_RWops* rw = SDL_RWFromMem(out.data(), int(out.size()));
    IMG_SavePNG_RW(s, rw, 0);
    out.resize(size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

inline const char* TextureName(int index) {
    static const char* const names[kTextures] = {"sword", "effect", "enemy", "waku", "system"};
    return names[index];
}

// Writes the scenes' textures as one archive; false with `error` set on failure.
inline bool WriteSceneArchive(const std::string& path, std::string& error) {
    return PackWriter::WritePack(path,
                                 {{TextureName(0), DiscPicture(64, 64)},
                                  {TextureName(1), DiscPicture(32, 32)},
                                  {TextureName(2), DiscPicture(512, 416)},
                                  {TextureName(3), DiscPicture(512, 384)},
                                  {TextureName(4), DiscPicture(512, 640)}},
                                 error);
}

inline void LoadSceneTextures(const std::string& archive, LTEXTURE textures[kTextures]) {
    for (int i = 0; i < kTextures; ++i)
        textures[i] = LunaTexture::CreateFromPack(archive.c_str(), TextureName(i), 1, nullptr);
}

inline void IssueScene(const std::vector<SceneDraw>& frame, const LTEXTURE textures[kTextures]) {
    for (const SceneDraw& d : frame)
        LunaTexture::DrawRotate(textures[d.texture], &d.dst, 0.0f, &d.src, d.angle, d.argb, d.blend);
}

}  // namespace FrameScenes
