/*
 * Copies a window's client area through a 32-bit top-down GDI bitmap and writes it as an
 * unfiltered 8-bit RGB PNG with a single zlib-compressed IDAT chunk. grabClientArea and savePng
 * share only the Pixels layout: 0x00RRGGBB per pixel, row by row from the top. The two helpers
 * build the PNG's big-endian numbers and its length, type, data and CRC chunks.
 */
#include "win32/window_picture.h"

#include <zlib.h>

#include <fstream>
#include <string>

namespace tarvel::win32 {

namespace {

// Writes the most significant byte first, as PNG wants: 300 gives 00 00 01 2C.
void bigEndian(std::string& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void chunk(std::string& out, const char* type, const std::string& data)
{
    bigEndian(out, static_cast<uint32_t>(data.size()));
    // The CRC covers the type and the data but not the length, so both go into one string first.
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    const auto* bytes = reinterpret_cast<const Bytef*>(typed.data());
    bigEndian(out, static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), bytes, static_cast<uInt>(typed.size()))));
}

} // namespace

Pixels grabClientArea(HWND window)
{
    Pixels out;
    // Without this, an invalid region could be copied unpainted.
    UpdateWindow(window);
    RECT client;
    GetClientRect(window, &client);
    // The client rectangle starts at 0, 0, so its right and bottom are the width and height.
    out.width = client.right;
    out.height = client.bottom;
    if (out.width <= 0 || out.height <= 0) return out;

    HDC source = GetDC(window);
    HDC memory = CreateCompatibleDC(source);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = out.width;
    info.bmiHeader.biHeight = -out.height; // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap != nullptr) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, out.width, out.height, source, 0, 0, SRCCOPY);
        // Finishes GDI's queued drawing before the bits are read through the pointer.
        GdiFlush();
        const auto* px = static_cast<const uint32_t*>(bits);
        out.rgb.assign(px, px + static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
        // The top byte of each 32-bit pixel is dropped to keep the 0x00RRGGBB form.
        for (uint32_t& p : out.rgb) p &= 0x00FFFFFF;
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(window, source);
    return out;
}

bool savePng(const Pixels& pixels, const std::filesystem::path& file)
{
    if (pixels.width <= 0 || pixels.height <= 0) return false;
    std::string raw;
    // Each row takes one filter byte and three bytes per pixel: a 2 by 2 picture needs 2 × (1 + 6)
    // = 14 bytes.
    raw.reserve(static_cast<size_t>(pixels.height) * (1 + 3 * static_cast<size_t>(pixels.width)));
    for (int y = 0; y < pixels.height; ++y) {
        raw += '\0'; // no filter
        for (int x = 0; x < pixels.width; ++x) {
            const uint32_t p =
                pixels.rgb[static_cast<size_t>(y) * static_cast<size_t>(pixels.width) + static_cast<size_t>(x)];
            raw += static_cast<char>((p >> 16) & 0xFF);
            raw += static_cast<char>((p >> 8) & 0xFF);
            raw += static_cast<char>(p & 0xFF);
        }
    }
    // compressBound leaves room for the worst case, and compress2 gives back in packedSize the
    // bytes it actually wrote.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        return false;
    packed.resize(packedSize);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    bigEndian(header, static_cast<uint32_t>(pixels.width));
    bigEndian(header, static_cast<uint32_t>(pixels.height));
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter, no interlace
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});

    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out.flush());
}

} // namespace tarvel::win32
