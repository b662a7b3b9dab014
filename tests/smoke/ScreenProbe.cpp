// Reads a picture of the screen for the desktop tests: an X window dump of the
// whole screen (xwd -root) or one of the game's own 24-bit BMP screenshots.
//
//   screen_probe letterbox <picture>
//       succeeds when the lit pixels fill exactly the largest 4:3 rectangle
//       centred on the picture, with black bars beside or above and below it
//   screen_probe count <picture> <left> <top> <right> <bottom> <colour test>
//       prints how many pixels of the rectangle (right and bottom excluded) pass
//       the colour test, a list of conditions joined by ',': r>N, g<N, b>N ...,
//       also r>g, b>r ... between two channels
//   screen_probe where <picture> <left> <top> <right> <bottom> <colour test>
//       prints the count and then the mean x and y of those pixels (-1 -1 for none)
//
// Anything it cannot read is an error with exit code 2.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;   // 0x00RRGGBB, rows top-down

    uint32_t At(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
};

uint32_t Big32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

uint32_t Little32(const uint8_t* p) {
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

bool Fail(std::string& why, const std::string& text) {
    why = text;
    return false;
}

// A 24- or 32-bit true-colour window dump (Z format): a header of big-endian
// 32-bit fields, the window name, the colour table, then the pixel rows.
bool ReadWindowDump(const std::vector<uint8_t>& d, Picture& p, std::string& why) {
    if (d.size() < 100) return Fail(why, "too short for a window dump");
    uint32_t header = Big32(&d[0]);
    uint32_t format = Big32(&d[8]);
    int width = int(Big32(&d[16])), height = int(Big32(&d[20]));
    uint32_t byteOrder = Big32(&d[28]);
    uint32_t bitsPerPixel = Big32(&d[44]);
    uint32_t rowBytes = Big32(&d[48]);
    uint32_t redMask = Big32(&d[56]), greenMask = Big32(&d[60]), blueMask = Big32(&d[64]);
    uint32_t colours = Big32(&d[76]);
    if (format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24)) return Fail(why, "not a true-colour window dump");
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return Fail(why, "bad window dump size");
    if (redMask != 0xFF0000 || greenMask != 0xFF00 || blueMask != 0xFF) return Fail(why, "unexpected colour masks");
    uint64_t start = uint64_t(header) + uint64_t(colours) * 12;
    if (rowBytes < uint32_t(width) * (bitsPerPixel / 8) ||
        start + uint64_t(rowBytes) * uint64_t(height) > d.size())
        return Fail(why, "window dump shorter than its pixels");
    p.width = width;
    p.height = height;
    p.rgb.resize(size_t(width) * size_t(height));
    size_t step = bitsPerPixel / 8;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* q = &d[size_t(start) + size_t(y) * rowBytes + size_t(x) * step];
            uint32_t v;
            if (step == 4) {
                v = byteOrder == 0 ? Little32(q) : Big32(q);
            } else {
                v = byteOrder == 0 ? (uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0])
                                   : (uint32_t(q[0]) << 16 | uint32_t(q[1]) << 8 | q[2]);
            }
            p.rgb[size_t(y) * size_t(width) + size_t(x)] = v & 0xFFFFFF;
        }
    }
    return true;
}

// An uncompressed 24-bit BMP, rows bottom-up (or top-down with a negative height).
bool ReadBitmap(const std::vector<uint8_t>& d, Picture& p, std::string& why) {
    if (d.size() < 54) return Fail(why, "too short for a bitmap");
    uint32_t start = Little32(&d[10]);
    int32_t width = int32_t(Little32(&d[18])), height = int32_t(Little32(&d[22]));
    uint16_t bits = uint16_t(d[28] | d[29] << 8);
    uint32_t compression = Little32(&d[30]);
    bool topDown = height < 0;
    if (topDown) height = -height;
    if (bits != 24 || compression != 0) return Fail(why, "not an uncompressed 24-bit bitmap");
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return Fail(why, "bad bitmap size");
    size_t rowBytes = (size_t(width) * 3 + 3) & ~size_t(3);
    if (uint64_t(start) + uint64_t(rowBytes) * uint64_t(height) > d.size()) return Fail(why, "bitmap shorter than its pixels");
    p.width = width;
    p.height = height;
    p.rgb.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        size_t row = size_t(topDown ? y : height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const uint8_t* q = &d[start + row * rowBytes + size_t(x) * 3];
            p.rgb[size_t(y) * size_t(width) + size_t(x)] = uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0];
        }
    }
    return true;
}

bool ReadPicture(const char* path, Picture& p, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(why, "cannot open");
    std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (d.size() >= 2 && d[0] == 'B' && d[1] == 'M') return ReadBitmap(d, p, why);
    return ReadWindowDump(d, p, why);
}

int Channel(uint32_t rgb, char name) {
    switch (name) {
    case 'r': return int(rgb >> 16 & 0xFF);
    case 'g': return int(rgb >> 8 & 0xFF);
    default: return int(rgb & 0xFF);
    }
}

// One condition of a colour test: a channel against a number or another channel.
struct Condition {
    char channel;
    char op;          // '<' or '>'
    char other;       // a channel, or 0 for the number
    int value;
};

bool ParseTest(const std::string& text, std::vector<Condition>& out) {
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find(',', at);
        if (end == std::string::npos) end = text.size();
        std::string part = text.substr(at, end - at);
        if (part.size() < 3 || std::strchr("rgb", part[0]) == nullptr || (part[1] != '<' && part[1] != '>'))
            return false;
        Condition c{part[0], part[1], 0, 0};
        if (part.size() == 3 && std::strchr("rgb", part[2]) != nullptr) {
            c.other = part[2];
        } else {
            char* stop = nullptr;
            long v = std::strtol(part.c_str() + 2, &stop, 10);
            if (*stop != '\0' || v < -1 || v > 256) return false;
            c.value = int(v);
        }
        out.push_back(c);
        at = end + 1;
    }
    return !out.empty();
}

bool Passes(uint32_t rgb, const std::vector<Condition>& test) {
    for (const Condition& c : test) {
        int a = Channel(rgb, c.channel);
        int b = c.other != 0 ? Channel(rgb, c.other) : c.value;
        if (c.op == '<' ? !(a < b) : !(a > b)) return false;
    }
    return true;
}

bool Lit(uint32_t rgb) {
    return Channel(rgb, 'r') + Channel(rgb, 'g') + Channel(rgb, 'b') > 48;
}

int Letterbox(const Picture& p) {
    // The largest 4:3 rectangle, centred.
    int w = p.width, h = p.height, left = 0, top = 0;
    if (int64_t(w) * 3 > int64_t(h) * 4) {
        w = int(int64_t(h) * 4 / 3);
        left = (p.width - w) / 2;
    } else {
        h = int(int64_t(w) * 3 / 4);
        top = (p.height - h) / 2;
    }
    int minX = p.width, minY = p.height, maxX = -1, maxY = -1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (Lit(p.At(x, y))) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    std::printf("screen %dx%d: picture expected at (%d,%d)-(%d,%d), lit pixels span (%d,%d)-(%d,%d)\n", p.width,
                p.height, left, top, left + w - 1, top + h - 1, minX, minY, maxX, maxY);
    // Filtering may blur an edge by a pixel or two; the picture's own border
    // may sit a few pixels inside its edge.
    const int tolerance = 6;
    bool ok = maxX >= 0 && minX >= left - 1 && minX <= left + tolerance && maxX <= left + w && maxX >= left + w - 1 - tolerance &&
              minY >= top - 1 && minY <= top + tolerance && maxY <= top + h && maxY >= top + h - 1 - tolerance;
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: screen_probe letterbox|count|where <picture> ...\n");
        return 2;
    }
    Picture p;
    std::string why;
    if (!ReadPicture(argv[2], p, why)) {
        std::fprintf(stderr, "screen_probe: %s: %s\n", argv[2], why.c_str());
        return 2;
    }
    if (std::strcmp(argv[1], "letterbox") == 0 && argc == 3) return Letterbox(p);
    bool where = std::strcmp(argv[1], "where") == 0;
    if ((where || std::strcmp(argv[1], "count") == 0) && argc == 8) {
        int box[4];
        for (int i = 0; i < 4; ++i) box[i] = std::atoi(argv[3 + i]);
        std::vector<Condition> test;
        if (!ParseTest(argv[7], test)) {
            std::fprintf(stderr, "screen_probe: bad colour test '%s'\n", argv[7]);
            return 2;
        }
        long count = 0;
        double sumX = 0, sumY = 0;
        for (int y = std::max(0, box[1]); y < std::min(p.height, box[3]); ++y)
            for (int x = std::max(0, box[0]); x < std::min(p.width, box[2]); ++x)
                if (Passes(p.At(x, y), test)) {
                    ++count;
                    sumX += x;
                    sumY += y;
                }
        if (!where) {
            std::printf("%ld\n", count);
        } else if (count == 0) {
            std::printf("0 -1 -1\n");
        } else {
            std::printf("%ld %d %d\n", count, int(sumX / double(count)), int(sumY / double(count)));
        }
        return 0;
    }
    std::fprintf(stderr, "screen_probe: unknown command or wrong arguments\n");
    return 2;
}
