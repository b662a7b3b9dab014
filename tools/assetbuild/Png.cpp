// PNG writing: per-row filter chosen by the smallest sum of absolute values.
#include "Png.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Turns RGBA pixels into PNG bytes in three stages. EncodePng tries five filters on each row and
// stores the winner's number ahead of the row's bytes, deflates all rows as one stream, then wraps
// header, data and end marker in chunks through Chunk. Numbers in the chunk framing and header go
// out high byte first through PutU32Be.
void PutU32Be(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

// The length counts the data alone, while the CRC covers type and data, so start is taken after
// the length is written.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutU32Be(out, uint32_t(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, &out[start], uInt(out.size() - start));
    PutU32Be(out, uint32_t(crc));
}

// Ties favour a, then b, and decoders use the same order. With a=10, b=20, c=15, p is 15, the
// distances are 5, 5 and 0, and c wins.
int Paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

}  // namespace

std::vector<uint8_t> EncodePng(const std::vector<uint8_t>& rgba, int w, int h) {
    const size_t stride = size_t(w) * 4;
    std::vector<uint8_t> raw;
    raw.reserve((stride + 1) * h);
    std::vector<uint8_t> zero(stride, 0), best(stride), cand(stride);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = &rgba[y * stride];
        const uint8_t* up = y > 0 ? &rgba[(y - 1) * stride] : zero.data();
        long bestScore = -1;
        int bestFilter = 0;
        for (int f = 0; f < 5; ++f) {
            long score = 0;
            for (size_t i = 0; i < stride; ++i) {
                // Four bytes back is the same channel of the pixel to the left; missing neighbours
                // count as 0.
                int a = i >= 4 ? row[i - 4] : 0, b = up[i], c = i >= 4 ? up[i - 4] : 0;
                int pred = f == 0 ? 0 : f == 1 ? a : f == 2 ? b : f == 3 ? (a + b) / 2 : Paeth(a, b, c);
                cand[i] = uint8_t(row[i] - pred);
                // Differences wrap modulo 256, so a byte of 255 means -1 and scores 1.
                score += cand[i] < 128 ? cand[i] : 256 - cand[i];
            }
            // The strict comparison keeps the lowest filter number on a tie.
            if (bestScore < 0 || score < bestScore) {
                bestScore = score;
                bestFilter = f;
                best = cand;
            }
        }
        raw.push_back(uint8_t(bestFilter));
        raw.insert(raw.end(), best.begin(), best.end());
    }
    uLongf zsize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> z(zsize);
    compress2(z.data(), &zsize, raw.data(), uLong(raw.size()), 9);
    z.resize(zsize);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    PutU32Be(ihdr, uint32_t(w));
    PutU32Be(ihdr, uint32_t(h));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    Chunk(out, "IHDR", ihdr);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return out;
}
