// assetbuild: makes the game's pictures, sound effects and music from code.
//   assetbuild images <image_p.vsx> <icon.png>   the 13 pictures and the window icon
//   assetbuild sounds <sound_p.vsx>              the 19 sound effects
//   assetbuild music <file name> <out.ogg>       one music track, e.g. city.ogg
//   assetbuild --contact-sheet <out.png>         every picture, cells outlined and labelled
//   assetbuild --dump <folder>                   every picture as its own PNG
//   assetbuild --zoom <image> x0 y0 x1 y1 <scale> <out.png>   a region over black, magnified
// The same sources always give byte-identical files.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Images.h"
#include "Music.h"
#include "PackWriter.h"
#include "Paint.h"
#include "Png.h"
#include "Sounds.h"
#include "Text.h"

namespace {

// Runs one build or inspection mode per call, chosen by the first argument. Pictures pass through
// PaintImage, which paints a fresh canvas and encodes it; the inspection modes also take its raw
// pixels to compose new pictures from them. Sounds and pictures are gathered in memory and written
// as one pack, while single files go through Write. Failures come back as exit codes. Modes that
// draw pictures need InitText before any painting and QuitText after it.
std::vector<uint8_t> PaintImage(const ImageSpec& info, std::vector<uint8_t>* rgba = nullptr) {
    Canvas c = MakeCanvas(info.w, info.h);
    info.paint(c);
    std::vector<uint8_t> pixels = ToRgba8(c);
    if (rgba) *rgba = pixels;
    return EncodePng(pixels, info.w, info.h);
}

// Reports the failure itself, so callers only have to turn false into an exit code.
bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string error;
    if (!PackWriter::WriteFileAtomic(path, bytes, error)) {
        std::fprintf(stderr, "assetbuild: %s\n", error.c_str());
        return false;
    }
    return true;
}

// The icon is painted and written only after the pack has been written, so a failed pack leaves
// the icon file alone.
int BuildImages(const std::string& pack, const std::string& icon) {
    std::vector<PackWriter::Item> items;
    for (const ImageSpec& info : ImageTable()) items.push_back({info.name, PaintImage(info)});
    std::string error;
    if (!PackWriter::WritePack(pack, items, error)) {
        std::fprintf(stderr, "assetbuild: %s\n", error.c_str());
        return 1;
    }
    Canvas c = MakeCanvas(64, 64);
    PaintIcon(c);
    return Write(icon, EncodePng(ToRgba8(c), 64, 64)) ? 0 : 1;
}

int BuildSounds(const std::string& pack) {
    std::vector<PackWriter::Item> items;
    // Items keep the table's order, and each sound is synthesised and encoded before anything is
    // written.
    for (const SoundSpec& info : SoundTable()) items.push_back({info.name, EncodeWav(info.make())});
    std::string error;
    if (!PackWriter::WritePack(pack, items, error)) {
        std::fprintf(stderr, "assetbuild: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

int BuildMusic(const std::string& name, const std::string& out) {
    for (const TrackSpec& info : TrackTable())
        if (name == info.file) return Write(out, EncodeTrack(info)) ? 0 : 1;
    std::fprintf(stderr, "assetbuild: no track named %s\n", name.c_str());
    return 1;
}

// x1 and y1 lie just outside the rectangle, so the right and bottom lines are drawn one pixel
// inside them.
void Outline(Canvas& c, Rect r, Color col) {
    for (int x = r.x0; x < r.x1; ++x) {
        Over(c, x, r.y0, col, 0.9f);
        Over(c, x, r.y1 - 1, col, 0.9f);
    }
    for (int y = r.y0; y < r.y1; ++y) {
        Over(c, r.x0, y, col, 0.9f);
        Over(c, r.x1 - 1, y, col, 0.9f);
    }
}

int ContactSheet(const std::string& out) {
    // Works in two steps, since the canvas can't be made until every picture has a place and the
    // total size is known.
    const int pad = 28, maxRow = 2400;
    struct Placed {
        const ImageSpec* info;
        int x, y;
    };
    std::vector<Placed> placed;
    int x = pad, y = pad, rowH = 0, width = 0;
    for (const ImageSpec& info : ImageTable()) {
        // Starts a new row when the picture and its right margin would pass 2400. With pictures
        // 1024 wide, x goes 28, 1080, 2132: two fit, and the third would end at 3184, so it wraps.
        if (x + info.w + pad > maxRow) {
            x = pad;
            y += rowH + pad;
            rowH = 0;
        }
        // The 16 pixels above each picture hold its caption, and the row height below counts them
        // too.
        placed.push_back({&info, x, y + 16});
        x += info.w + pad;
        width = std::max(width, x);
        rowH = std::max(rowH, info.h + 16);
    }
    int height = y + rowH + pad;
    Canvas sheet = MakeCanvas(width, height);
    for (int yy = 0; yy < height; ++yy)
        for (int xx = 0; xx < width; ++xx) {
            // A grey checkerboard in 8-pixel squares sets the gaps apart from the pictures' own
            // black.
            float v = ((xx / 8 + yy / 8) % 2) ? 0.16f : 0.11f;
            FillRect(sheet, {xx, yy, xx + 1, yy + 1}, {v, v, v}, 1.0f);
        }
    // Zero glow strength leaves only the plain letters; the cell labels below get a black halo to
    // stay readable over a picture.
    TextLook name = AlphaLook(Pal::kWhite, {0, 0, 0}, Face::SansBold, 0.0f, 0.0f);
    TextLook small = AlphaLook({1.0f, 1.0f, 0.3f}, {0, 0, 0}, Face::SansBold, 2.0f, 1.5f);
    for (const Placed& p : placed) {
        std::vector<uint8_t> rgba;
        PaintImage(*p.info, &rgba);
        for (int yy = 0; yy < p.info->h; ++yy)
            for (int xx = 0; xx < p.info->w; ++xx) {
                const uint8_t* q = &rgba[(size_t(yy) * p.info->w + xx) * 4];
                // Black under the picture, as the game's screen is.
                Over(sheet, p.x + xx, p.y + yy, {0, 0, 0}, 1.0f);
                Over(sheet, p.x + xx, p.y + yy, {q[0] / 255.0f, q[1] / 255.0f, q[2] / 255.0f}, q[3] / 255.0f);
            }
        PaintText(sheet, std::string(p.info->name) + "  " + std::to_string(p.info->w) + "x" + std::to_string(p.info->h),
                  name, 13, float(p.x), float(p.y - 9), 0.0f);
        // Restarts for each picture and counts only its own cells, so cells that follow one
        // another in the list get different outline colours.
        int i = 0;
        for (const CellLabel& cell : CellLabels()) {
            if (std::strcmp(cell.image, p.info->name) != 0) continue;
            const Color cols[3] = {{1.0f, 0.3f, 0.3f}, {0.3f, 1.0f, 0.3f}, {1.0f, 0.4f, 1.0f}};
            // Cell rectangles are relative to their picture, so they are shifted to its place on
            // the sheet.
            Rect r{p.x + cell.r.x0, p.y + cell.r.y0, p.x + cell.r.x1, p.y + cell.r.y1};
            Outline(sheet, r, cols[i++ % 3]);
            // Cells with an empty label are outlined only.
            if (cell.label[0]) PaintText(sheet, cell.label, small, 9, float(r.x0 + 2), float(r.y0 + 6), 0.0f);
        }
    }
    return Write(out, EncodePng(ToRgba8(sheet), width, height)) ? 0 : 1;
}

int Dump(const std::string& folder) {
    for (const ImageSpec& info : ImageTable())
        if (!Write(folder + "/" + info.name + ".png", PaintImage(info))) return 1;
    return 0;
}

// A region of one picture over black, magnified (for looking at small cells).
int Zoom(const std::string& image, Rect r, int scale, const std::string& out) {
    for (const ImageSpec& info : ImageTable()) {
        if (image != info.name) continue;
        std::vector<uint8_t> rgba;
        PaintImage(info, &rgba);
        Canvas c = MakeCanvas(r.W() * scale, r.H() * scale);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                // Whole-number division repeats each source pixel in a block. At scale 4, x from 0
                // to 3 reads column r.x0, and 4 to 7 the next one.
                int sx = r.x0 + x / scale, sy = r.y0 + y / scale;
                FillRect(c, {x, y, x + 1, y + 1}, {0, 0, 0}, 1.0f);
                // The region may reach past the picture; those pixels keep the black just painted.
                if (sx < 0 || sy < 0 || sx >= info.w || sy >= info.h) continue;
                const uint8_t* q = &rgba[(size_t(sy) * info.w + sx) * 4];
                Over(c, x, y, {q[0] / 255.0f, q[1] / 255.0f, q[2] / 255.0f}, q[3] / 255.0f);
            }
        return Write(out, EncodePng(ToRgba8(c), c.w, c.h)) ? 0 : 1;
    }
    return 1;
}

// Exit code 2 tells a wrong command line apart from a failed build, which returns 1.
int Usage() {
    std::fprintf(stderr,
                 "usage: assetbuild images <image_p.vsx> <icon.png>\n"
                 "       assetbuild sounds <sound_p.vsx>\n"
                 "       assetbuild music <track file name> <out.ogg>\n"
                 "       assetbuild --contact-sheet <out.png>\n"
                 "       assetbuild --dump <folder>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Every mode takes at least one argument after its name.
    if (argc < 3) return Usage();
    std::string mode = argv[1];
    // Sounds and music skip the text setup, so they can be built without the fonts installed.
    bool needsText = mode == "images" || mode == "--contact-sheet" || mode == "--dump" || mode == "--zoom";
    if (needsText && !InitText()) return 1;
    int rc;
    // Each mode also demands its exact argument count, so a known mode with too few or too many
    // arguments ends in Usage.
    if (mode == "images" && argc == 4) {
        rc = BuildImages(argv[2], argv[3]);
    } else if (mode == "sounds" && argc == 3) {
        rc = BuildSounds(argv[2]);
    } else if (mode == "music" && argc == 4) {
        rc = BuildMusic(argv[2], argv[3]);
    } else if (mode == "--contact-sheet" && argc == 3) {
        // Nine counts the program name, the mode, the image, four corners, the scale and the
        // output path.
        rc = ContactSheet(argv[2]);
    } else if (mode == "--zoom" && argc == 9) {
        rc = Zoom(argv[2], {std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6])},
                  std::atoi(argv[7]), argv[8]);
    } else if (mode == "--dump" && argc == 3) {
        rc = Dump(argv[2]);
    } else {
        rc = Usage();
    }
    // Reached on failed builds and wrong counts too, because the branches set rc instead of
    // returning.
    if (needsText) QuitText();
    return rc;
}
