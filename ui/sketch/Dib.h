#pragma once
// A device-independent bitmap: the 40-byte info header, the colour table and
// the pixel rows, drawn stretched into a rectangle. The colour table stands
// in for the palette; the devices are true-colour, so palette calls map
// nothing. Reads and writes the .bmp file format.

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <iosfwd>
#include <string_view>
#include <vector>

namespace kestrel {

struct BitmapInfoHeader {
    std::uint32_t biSize = 40;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;
    std::uint16_t biPlanes = 1;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = 0;
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;
};

inline constexpr int kBitmapFileHeaderSize = 14;
inline constexpr int kBitmapInfoHeaderSize = 40;

class CDib {
public:
    CDib();
    ~CDib();
    CDib(const CDib&) = delete;
    CDib& operator=(const CDib&) = delete;

    void Free();
    // Takes the packed bitmap at that address (header, colour table, bits);
    // a null header is refused. owned: the object keeps a copy of it.
    bool AttachMemory(const std::uint8_t* packed, bool owned = false);
    // The number of palette entries mapped: none on a true-colour device.
    int UsePalette(QPainter& painter, bool forceBackground);
    // Draws the whole image stretched into the rectangle; false when nothing was drawn.
    bool Draw(QPainter& painter, int x, int y, int width, int height);
    // A palette from the system palette: there is none on a true-colour device.
    bool CreateSystemPalette(QPainter& painter);
    // .bmp file; false after a message.
    bool Read(std::istream& file);
    bool Write(std::ostream& file) const;

    bool IsEmpty() const noexcept { return m_pHeader == nullptr; }
    const BitmapInfoHeader& Header() const noexcept { return m_Info; }
    int ColorCount() const noexcept { return m_nColorCount; }
    int ImageSize() const noexcept { return m_nImageSize; }
    // Entries of the colour table palette; 0 without one.
    int PaletteSize() const noexcept { return static_cast<int>(m_Palette.size()); }
    // The picture as drawn.
    QImage ToImage() const;

    // Header arithmetic.
    static int ComputeColorCount(const BitmapInfoHeader& h);
    static int RowBytes(const BitmapInfoHeader& h);
    static int ComputeImageSize(const BitmapInfoHeader& h);
    static BitmapInfoHeader ParseHeader(const std::uint8_t* p);

private:
    void TakeHeader();

    const std::uint8_t* m_pHeader = nullptr;   // info header followed by the colour table
    const std::uint8_t* m_pColorTable = nullptr;
    const std::uint8_t* m_pBits = nullptr;
    std::vector<std::uint8_t> m_Owned;         // header, colour table and bits when owned
    int m_nHeaderOwnership = 0;
    BitmapInfoHeader m_Info;
    int m_nImageSize = 0;
    int m_nColorCount = 0;
    std::vector<QRgb> m_Palette;
};

// The program's own bitmap resources by name ("IDB_SAUGER"): packed
// bitmaps, drawn by the program itself; null for an unknown name.
const std::uint8_t* FindBitmapResource(std::string_view name);

}  // namespace kestrel
