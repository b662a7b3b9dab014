// Sprite fonts on SDL2_ttf: the face name is resolved through fontconfig (so
// "Times New Roman" finds its metric twin), the text is rendered once per string
// and drawn into the back buffer with the normal blend.
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Internal.h"

// Turns text into tinted pixels in the back buffer. A string is decoded to code points, filtered
// against the sprite's character list, encoded again and rendered in white; the colour comes in
// only when the result is blended, either into the CPU path's pixel array or through a short-lived
// texture. Both Create functions enter their objects in file-wide lists that own them, so handles
// stay valid until ReleaseFonts empties the lists.
struct LunaFontBufferObject {
    std::vector<uint32_t> characters;   // code points the sprite font can draw
};

struct LunaFontSpriteObject {
    // Borrowed, not owned; null lets every character through.
    LFONTBUFFER buffer;
    // Null when no face was found or opened; DrawString then draws nothing.
    TTF_Font* font;
};

namespace {

std::vector<LunaFontBufferObject*> buffers;
std::vector<LunaFontSpriteObject*> sprites;
bool ttfStarted = false;

// Decodes one UTF-8 sequence at text[i], advancing i; a broken byte reads as itself.
uint32_t NextCodePoint(const std::string& text, size_t& i) {
    auto byte = [&](size_t k) { return uint32_t(uint8_t(text[k])); };
    uint32_t c = byte(i);
    // The lead byte gives the number of bytes that follow: 0xE2 gives 2. ASCII and stray
    // continuation bytes (0x80 to 0xBF) give 0 and are returned as they are.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra == 0 || i + size_t(extra) >= text.size()) {
        ++i;
        return c;
    }
    // The mask keeps the lead byte's payload bits. For E2 82 AC it is 0x0F, leaving 2; the loop
    // then makes 0x82 and finally 0x20AC.
    uint32_t cp = c & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (byte(i + size_t(k)) & 0x3F);
    i += size_t(extra) + 1;
    return cp;
}

// The reverse of NextCodePoint for whole sequences. A lone byte 0xE9 at the end of a text, read as
// itself, comes out as C3 A9, so the renderer still gets well-formed UTF-8.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Returns the path of the closest installed font file, or an empty string on failure.
std::string ResolveFace(const char* faceName, bool bold) {
    std::string file;
    if (!FcInit()) return file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(faceName != nullptr ? faceName : "serif"));
    if (pattern == nullptr) return file;
    // Added before the substitutions, which would otherwise fill in a default weight.
    if (bold) FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match != nullptr) {
        FcChar8* path = nullptr;
        // The path belongs to the match, so it is copied before the match is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path != nullptr)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

}  // namespace

namespace LunaInternal {

// Fonts are closed before TTF_Quit, which must come last. All font handles are dead afterwards.
void ReleaseFonts() {
    for (LunaFontSpriteObject* s : sprites) {
        if (s->font != nullptr) TTF_CloseFont(s->font);
        delete s;
    }
    sprites.clear();
    for (LunaFontBufferObject* b : buffers) delete b;
    buffers.clear();
    if (ttfStarted) TTF_Quit();
    ttfStarted = false;
}

}  // namespace LunaInternal

namespace LunaFontBuffer {

// Null or empty text gives an empty list, and a sprite using it draws nothing.
LFONTBUFFER Create(const char* characters, int) {
    auto* buffer = new LunaFontBufferObject;
    std::string text = characters != nullptr ? characters : "";
    for (size_t i = 0; i < text.size();) buffer->characters.push_back(NextCodePoint(text, i));
    buffers.push_back(buffer);
    return buffer;
}

}  // namespace LunaFontBuffer

namespace LunaFontSprite {

// Never returns null: a failure leaves a sprite without a font. It is listed first, so the early
// returns leak nothing.
LFONTSPRITE Create(const LunaFontSpriteDesc* desc) {
    auto* sprite = new LunaFontSpriteObject{nullptr, nullptr};
    sprites.push_back(sprite);
    if (desc == nullptr) return sprite;
    sprite->buffer = desc->buffer;
    if (!ttfStarted) {
        if (TTF_Init() != 0) {
            std::fprintf(stderr, "luna: fonts cannot start: %s\n", TTF_GetError());
            return sprite;
        }
        // Set only on success, so a later Create tries again after a failed start.
        ttfStarted = true;
    }
    std::string file = ResolveFace(desc->faceName, desc->bold != 0);
    if (file.empty()) {
        std::fprintf(stderr, "luna: no font found for \"%s\"\n", desc->faceName != nullptr ? desc->faceName : "");
        return sprite;
    }
    sprite->font = TTF_OpenFont(file.c_str(), desc->height > 0 ? desc->height : 16);
    if (sprite->font == nullptr) std::fprintf(stderr, "luna: font %s: %s\n", file.c_str(), TTF_GetError());
    return sprite;
}

void Begin(LFONTSPRITE) {}

// Characters the sprite's buffer does not hold are left out, as a sprite font
// has no glyph for them.
void DrawString(LFONTSPRITE font, const char* text, int x, int y, float, uint32_t argb) {
    if (font == nullptr || font->font == nullptr || text == nullptr) return;
    SDL_Renderer* renderer = LunaInternal::Renderer();
    if (renderer == nullptr) return;
    std::string in = text, shown;
    for (size_t i = 0; i < in.size();) {
        uint32_t cp = NextCodePoint(in, i);
        bool known = font->buffer == nullptr;
        if (!known)
            for (uint32_t c : font->buffer->characters) known = known || c == cp;
        if (known) AppendUtf8(shown, cp);
    }
    if (shown.empty()) return;
    // White, because the tint multiplies each channel and white gives exactly the tint.
    SDL_Surface* blended = TTF_RenderUTF8_Blended(font->font, shown.c_str(), SDL_Color{255, 255, 255, 255});
    if (blended == nullptr) return;
    SDL_Surface* rendered = SDL_ConvertSurfaceFormat(blended, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(blended);
    if (rendered == nullptr) return;
    if (uint32_t* software = LunaInternal::SoftwarePixels()) {
        LunaInternal::RasterSurface(software, LunaInternal::BufferWidth(), LunaInternal::BufferHeight(), rendered, x,
                                    y, argb);
        SDL_FreeSurface(rendered);
        return;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, rendered);
    if (texture != nullptr) {
        // Earlier draws go out first, so the text lands on top of them.
        LunaInternal::FlushDraws();
        SDL_SetRenderTarget(renderer, LunaInternal::BackBuffer());
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // Each cast keeps the low eight bits: 0x80FF0000 gives red 255, green 0, blue 0, and alpha
        // 128 below.
        SDL_SetTextureColorMod(texture, Uint8(argb >> 16), Uint8(argb >> 8), Uint8(argb));
        SDL_SetTextureAlphaMod(texture, Uint8(argb >> 24));
        SDL_Rect dst{x, y, rendered->w, rendered->h};
        SDL_RenderCopy(renderer, texture, nullptr, &dst);
        SDL_DestroyTexture(texture);
    }
    SDL_FreeSurface(rendered);
}

void End(LFONTSPRITE) {
    LunaInternal::FlushDraws();
}

}  // namespace LunaFontSprite
