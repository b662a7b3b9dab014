// PNG encoder for the generated pictures: 8-bit RGBA, one zlib stream at a fixed
// level, no time or text chunks, so the same pixels always give the same bytes.
#pragma once
#include <cstdint>
#include <vector>

std::vector<uint8_t> EncodePng(const std::vector<uint8_t>& rgba, int w, int h);
