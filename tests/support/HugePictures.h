#pragma once
// Small files whose headers claim enormous pictures, as a hostile server or a damaged asset may hand in.
#include <zlib.h>

#include <cstdint>
#include <string>

namespace huge_pictures {

inline void bigEndian(std::string& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char(v >> shift));
}

inline void littleEndian(std::string& out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(char(v >> (8 * i)));
}

inline void pngChunk(std::string& out, const char* type, const std::string& data)
{
    bigEndian(out, uint32_t(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    bigEndian(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
}

// An RGBA PNG of width x height whose image data is `rows` (each row a filter byte and its pixels), deflated.
inline std::string rgbaPng(uint32_t width, uint32_t height, const std::string& rows)
{
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    bigEndian(header, width);
    bigEndian(header, height);
    header += std::string("\x08\x06\x00\x00\x00", 5);
    pngChunk(out, "IHDR", header);
    std::string packed(compressBound(uLong(rows.size())), '\0');
    uLongf length = uLongf(packed.size());
    compress2(reinterpret_cast<Bytef*>(packed.data()), &length, reinterpret_cast<const Bytef*>(rows.data()),
              uLong(rows.size()), 9);
    packed.resize(length);
    pngChunk(out, "IDAT", packed);
    pngChunk(out, "IEND", "");
    return out;
}

// An RGBA PNG of width x height whose data is a few kilobytes of deflated zero rows (a decoder that trusts the
// header allocates width * height * 4 bytes first).
inline std::string png(uint32_t width, uint32_t height)
{
    return rgbaPng(width, height, std::string(size_t(width) * 4 + 1, '\0'));
}

// A whole, valid RGBA PNG of width x height in one colour: big when decoded, a few dozen kilobytes as a file.
inline std::string solidPng(uint32_t width, uint32_t height, uint32_t rgba = 0xd04030ffu)
{
    std::string row(1, '\0');
    for (uint32_t x = 0; x < width; ++x)
        bigEndian(row, rgba);
    std::string rows;
    rows.reserve(row.size() * height);
    for (uint32_t y = 0; y < height; ++y)
        rows += row;
    return rgbaPng(width, height, rows);
}

inline std::string riff(const std::string& body)
{
    std::string out = "RIFF";
    littleEndian(out, uint32_t(body.size() + 4), 4);
    return out + "WEBP" + body;
}

// A WebP whose extended header claims a canvas of width x height (up to 2^24 a side).
inline std::string webpCanvas(uint32_t width, uint32_t height)
{
    std::string body = "VP8X";
    littleEndian(body, 10, 4);
    littleEndian(body, 0x02, 4); // animated: the canvas is the whole claim
    littleEndian(body, width - 1, 3);
    littleEndian(body, height - 1, 3);
    return riff(body);
}

// A lossless WebP claiming width x height (up to 16,384 a side).
inline std::string webpLossless(uint32_t width, uint32_t height)
{
    std::string stream(1, '\x2f');
    littleEndian(stream, (width - 1) | (height - 1) << 14, 4);
    stream += std::string(64, '\0');
    std::string body = "VP8L";
    littleEndian(body, uint32_t(stream.size()), 4);
    return riff(body + stream);
}

} // namespace huge_pictures
