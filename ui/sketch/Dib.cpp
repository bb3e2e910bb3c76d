/*
 * Holds an uncompressed bitmap as one packed block of header, colour table and pixel rows, and
 * converts it to a QImage for painting. AttachMemory and Read each empty the object first, set the
 * header pointer and then let TakeHeader derive the sizes, the palette and the other two pointers
 * from it. Those pointers lead either into m_Owned or into memory of the caller. Draw goes through
 * ToImage on each call, and Write puts the same block behind a newly built file header. The
 * built-in fan picture is generated in this packed layout too, so it can be attached like any
 * other bitmap.
 */
#include "ui/sketch/Dib.h"

#include "foundation/app/Prompter.h"

#include <QColor>

#include <algorithm>
#include <cstring>
#include <istream>
#include <iterator>
#include <limits>
#include <ostream>

namespace kestrel {

namespace {
// Assembles the value byte by byte, lowest first, so neither the alignment of p nor the byte order
// of the machine matters. The casts come before the shifts because a byte of 128 or more shifted
// by 24 would not fit a signed int.
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Must write the fields in the order and widths ParseHeader reads them, 40 bytes in total; signed
// fields keep their bit pattern through the cast.
void PutHeader(std::vector<std::uint8_t>& out, const BitmapInfoHeader& h) {
    Put32(out, h.biSize);
    Put32(out, static_cast<std::uint32_t>(h.biWidth));
    Put32(out, static_cast<std::uint32_t>(h.biHeight));
    Put16(out, h.biPlanes);
    Put16(out, h.biBitCount);
    Put32(out, h.biCompression);
    Put32(out, h.biSizeImage);
    Put32(out, static_cast<std::uint32_t>(h.biXPelsPerMeter));
    Put32(out, static_cast<std::uint32_t>(h.biYPelsPerMeter));
    Put32(out, h.biClrUsed);
    Put32(out, h.biClrImportant);
}
}  // namespace

BitmapInfoHeader CDib::ParseHeader(const std::uint8_t* p) {
    BitmapInfoHeader h;
    h.biSize = U32(p);
    h.biWidth = static_cast<std::int32_t>(U32(p + 4));
    h.biHeight = static_cast<std::int32_t>(U32(p + 8));
    h.biPlanes = U16(p + 12);
    h.biBitCount = U16(p + 14);
    h.biCompression = U32(p + 16);
    h.biSizeImage = U32(p + 20);
    h.biXPelsPerMeter = static_cast<std::int32_t>(U32(p + 24));
    h.biYPelsPerMeter = static_cast<std::int32_t>(U32(p + 28));
    h.biClrUsed = U32(p + 32);
    h.biClrImportant = U32(p + 36);
    return h;
}

// A count given in the header wins over the one implied by the depth. With biClrUsed 0, depths
// above 8 bits have no table, since their pixels carry the colour themselves.
int CDib::ComputeColorCount(const BitmapInfoHeader& h) {
    if (h.biClrUsed != 0) return static_cast<int>(h.biClrUsed);
    switch (h.biBitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

// Rows are padded to a multiple of 4 bytes. A row 20 pixels wide at 4 bits has 80 bits: (80 + 31)
// / 32 = 3 words, so 12 bytes although 10 hold pixels. The product is formed in 64 bits to keep a
// large width from overflowing.
int CDib::RowBytes(const BitmapInfoHeader& h) {
    const long long bits = static_cast<long long>(h.biWidth) * h.biBitCount;
    return static_cast<int>(4 * ((bits + 31) / 32));
}

// A size given in the header wins and may exceed what the rows need; 0 means it is computed from
// the rows.
int CDib::ComputeImageSize(const BitmapInfoHeader& h) {
    if (h.biSizeImage != 0) return static_cast<int>(h.biSizeImage);
    return RowBytes(h) * h.biHeight;
}

CDib::CDib() { Free(); }
CDib::~CDib() { Free(); }

void CDib::Free() {
    m_Owned.clear();
    m_pHeader = m_pColorTable = m_pBits = nullptr;
    m_nHeaderOwnership = 0;
    m_Info = {};
    m_nImageSize = 0;
    m_nColorCount = 0;
    m_Palette.clear();
}

// Needs m_pHeader set and the palette empty, because entries are appended; both callers run Free
// first. The colour count must be known before m_pBits, which lies 4 bytes per entry behind the
// table.
void CDib::TakeHeader() {
    m_Info = ParseHeader(m_pHeader);
    m_nColorCount = ComputeColorCount(m_Info);
    m_nImageSize = ComputeImageSize(m_Info);
    m_pColorTable = m_pHeader + kBitmapInfoHeaderSize;
    m_pBits = m_pColorTable + 4 * m_nColorCount;
    for (int i = 0; i < m_nColorCount; ++i) {
        const std::uint8_t* q = m_pColorTable + 4 * i;
        // Table entries are stored blue, green, red; the fourth byte is ignored.
        m_Palette.push_back(qRgb(q[2], q[1], q[0]));
    }
}

// The length is taken from the header alone, so the memory must hold as many bytes as the header
// announces. Without owned only the address is kept, and the memory must outlive its use here. The
// block must not lie in this object's own m_Owned, which Free clears before it is read.
bool CDib::AttachMemory(const std::uint8_t* packed, bool owned) {
    Free();
    if (!packed) return false;
    if (owned) {
        const BitmapInfoHeader h = ParseHeader(packed);
        const std::size_t size = kBitmapInfoHeaderSize + 4 * static_cast<std::size_t>(ComputeColorCount(h)) +
                                 static_cast<std::size_t>(ComputeImageSize(h));
        m_Owned.assign(packed, packed + size);
        m_pHeader = m_Owned.data();
        m_nHeaderOwnership = 1;
    } else {
        m_pHeader = packed;
    }
    TakeHeader();
    return true;
}

int CDib::UsePalette(QPainter&, bool) { return 0; }

bool CDib::CreateSystemPalette(QPainter&) {
    // An own colour table needs none; and no device here is palette-based.
    return false;
}

// Gives a null image for an empty object, a compressed bitmap, a size that is not positive or an
// unlisted depth; Draw turns that into false.
QImage CDib::ToImage() const {
    if (!m_pHeader || m_Info.biWidth <= 0 || m_Info.biHeight <= 0 || m_Info.biCompression != 0) return {};
    const int w = m_Info.biWidth, h = m_Info.biHeight, bpp = m_Info.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return {};
    const int row = RowBytes(m_Info);
    // A biSizeImage smaller than the rows need would let the loop read past the pixel data.
    if (static_cast<long long>(row) * h > m_nImageSize) return {};
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* src = m_pBits + static_cast<std::size_t>(row) * (h - 1 - y);  // bottom-up
        for (int x = 0; x < w; ++x) {
            QRgb c = 0;
            if (bpp <= 8) {
                const int bit = x * bpp;
                // The leftmost pixel sits in the highest bits of a byte. At 4 bits, x = 3 gives
                // bit 12: byte 1, shift 8 - 4 - 4 = 0, the low half; x = 2 gives shift 4, the high
                // half. An index beyond the palette is drawn black.
                const int index = (src[bit / 8] >> (8 - bpp - bit % 8)) & ((1 << bpp) - 1);
                c = index < static_cast<int>(m_Palette.size()) ? m_Palette[static_cast<std::size_t>(index)] : 0;
            } else if (bpp == 16) {
                const int v = src[2 * x] | (src[2 * x + 1] << 8);
                // Five bits per channel, red highest, stretched to 0..255: 31 becomes 255 and 16
                // becomes 131.
                c = qRgb(((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31);
            } else {
                const std::uint8_t* q = src + x * (bpp / 8);
                c = qRgb(q[2], q[1], q[0]);
            }
            image.setPixel(x, y, c);
        }
    }
    return image;
}

bool CDib::Draw(QPainter& painter, int x, int y, int width, int height) {
    if (!m_pHeader) return false;
    const QImage image = ToImage();
    if (image.isNull()) return false;
    // A negative width or height is turned into the same area with positive sides, so it does not
    // mirror the picture.
    painter.drawImage(QRectF(x, y, width, height).normalized(), image);
    return true;
}

// The old bitmap is released before reading, so the object is empty after any failure.
bool CDib::Read(std::istream& file) {
    Free();
    std::vector<std::uint8_t> data;
    try {
        data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        MessageBox("Read error 1");
        return false;
    }
    if (data.size() < kBitmapFileHeaderSize) {
        MessageBox("read error 1");
        return false;
    }
    if (U16(data.data()) != 0x4D42) {
        MessageBox("Invalid bitmap file");
        return false;
    }
    // The sizes of an outside file are checked before anything is taken from it.
    const std::size_t length = data.size();
    const std::uint32_t offBits = U32(data.data() + 10);
    bool sound = offBits >= kBitmapFileHeaderSize + kBitmapInfoHeaderSize && offBits <= length;
    BitmapInfoHeader h;
    if (sound) {
        h = ParseHeader(data.data() + kBitmapFileHeaderSize);
        const int colours = ComputeColorCount(h);
        const bool knownDepth = h.biBitCount == 1 || h.biBitCount == 4 || h.biBitCount == 8 || h.biBitCount == 16 ||
                                h.biBitCount == 24 || h.biBitCount == 32;
        // The order of the tests matters: biClrUsed is limited to 256 before the table size is
        // multiplied out, so that product cannot wrap. An 8-bit file with biClrUsed 0 needs its
        // pixels at 14 + 40 + 4 * 256 = 1078 or later.
        sound = h.biSize == kBitmapInfoHeaderSize && h.biClrUsed <= 256 && knownDepth && h.biWidth > 0 &&
                h.biHeight > 0 && h.biWidth <= 65536 && h.biHeight <= 65536 &&
                offBits >= kBitmapFileHeaderSize + kBitmapInfoHeaderSize + 4u * static_cast<unsigned>(colours);
        if (sound) {
            const long long needed = static_cast<long long>(RowBytes(h)) * h.biHeight;
            const long long image = h.biSizeImage != 0 ? h.biSizeImage : needed;
            // The image must cover all rows, fit the int of m_nImageSize and end within the file.
            sound = image >= needed && image <= std::numeric_limits<int>::max() &&
                    static_cast<long long>(offBits) + image <= static_cast<long long>(length);
        }
    }
    if (!sound) {
        MessageBox("Read error 1");
        return false;
    }
    // Header block: info header and colour table, the bits right behind it.
    const int colours = ComputeColorCount(h);
    const std::size_t tableEnd = kBitmapFileHeaderSize + kBitmapInfoHeaderSize + 4u * static_cast<std::size_t>(colours);
    const std::size_t image = static_cast<std::size_t>(ComputeImageSize(h));
    m_Owned.assign(data.begin() + kBitmapFileHeaderSize, data.begin() + static_cast<std::ptrdiff_t>(tableEnd));
    // Any gap between colour table and pixels in the file is dropped here, because TakeHeader
    // expects the bits directly behind the table.
    m_Owned.insert(m_Owned.end(), data.begin() + offBits, data.begin() + static_cast<std::ptrdiff_t>(offBits + image));
    m_pHeader = m_Owned.data();
    m_nHeaderOwnership = 1;
    TakeHeader();
    return true;
}

// Built in memory and written in one call. For the fan bitmap the pixel offset is 14 + 40 + 64 =
// 118 and the file size 118 + 480 = 598. An empty object yields just the two headers, 54 bytes.
bool CDib::Write(std::ostream& file) const {
    std::vector<std::uint8_t> out;
    const std::uint32_t table = 4u * static_cast<std::uint32_t>(m_nColorCount);
    out.push_back('B');
    out.push_back('M');
    Put32(out, kBitmapFileHeaderSize + kBitmapInfoHeaderSize + table + static_cast<std::uint32_t>(m_nImageSize));
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, kBitmapFileHeaderSize + kBitmapInfoHeaderSize + table);
    if (m_pHeader) {
        out.insert(out.end(), m_pHeader, m_pHeader + kBitmapInfoHeaderSize + table);
        out.insert(out.end(), m_pBits, m_pBits + m_nImageSize);
    } else {
        PutHeader(out, m_Info);
    }
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file) {
        MessageBox("write error");
        return false;
    }
    return true;
}

namespace {
// The fan on the chimney top: a housing with its impeller and outlet, 20 x
// 40 pixels, 4 bits per pixel.
std::vector<std::uint8_t> SaugerBitmap() {
    // biSizeImage and biClrUsed stay 0, so readers derive 12 * 40 = 480 bytes and 16 colours from
    // width, height and depth.
    constexpr int w = 20, h = 40;
    BitmapInfoHeader info;
    info.biWidth = w;
    info.biHeight = h;
    info.biBitCount = 4;
    const QRgb colours[16] = {qRgb(255, 255, 255), qRgb(0, 0, 0),     qRgb(128, 128, 128), qRgb(192, 192, 192),
                              qRgb(0, 0, 255),     qRgb(255, 0, 0),   qRgb(0, 128, 0),     qRgb(255, 255, 0),
                              qRgb(0, 0, 128),     qRgb(128, 0, 0),   qRgb(0, 255, 0),     qRgb(0, 255, 255),
                              qRgb(255, 0, 255),   qRgb(128, 128, 0), qRgb(0, 128, 128),   qRgb(128, 0, 128)};
    std::vector<std::uint8_t> out;
    PutHeader(out, info);
    for (QRgb c : colours) {
        out.push_back(static_cast<std::uint8_t>(qBlue(c)));
        out.push_back(static_cast<std::uint8_t>(qGreen(c)));
        out.push_back(static_cast<std::uint8_t>(qRed(c)));
        out.push_back(0);
    }
    const int row = CDib::RowBytes(info);
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(row * h), 0);
    // Takes y from the top and flips it, as rows are stored bottom-up. Even x fills the high half
    // of the byte and odd x the low half, keeping the neighbour: x = 5 in the top row changes the
    // low half of byte 39 * 12 + 2 = 470.
    const auto set = [&](int x, int yTop, int index) {
        const int y = h - 1 - yTop;
        std::uint8_t& b = bits[static_cast<std::size_t>(y * row + x / 2)];
        b = x % 2 == 0 ? static_cast<std::uint8_t>((b & 0x0F) | (index << 4))
                       : static_cast<std::uint8_t>((b & 0xF0) | index);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Later tests overwrite earlier ones, so their order is the stacking order: the centre
            // (10, 26) is set to 2, then 3, and ends as 4.
            int index = 0;
            const int dx = x - 10, dy = y - 26;
            if (y < 12 && x >= 6 && x < 14) index = 3;                         // outlet
            if (y >= 12 && y < 40 && x >= 1 && x < 19) index = 2;              // housing
            if (dx * dx + dy * dy <= 49) index = 3;                            // impeller chamber
            if ((dx == 0 || dy == 0 || dx == dy || dx == -dy) && dx * dx + dy * dy <= 36) index = 4;  // blades
            if (y == 12 || y == 39 || ((x == 1 || x == 18) && y >= 12)) index = 1;  // outline
            if (y < 12 && (x == 6 || x == 13)) index = 1;
            set(x, y, index);
        }
    out.insert(out.end(), bits.begin(), bits.end());
    return out;
}
}  // namespace

const std::uint8_t* FindBitmapResource(std::string_view name) {
    if (name == "IDB_SAUGER") {
        // Built on the first request and kept until the program ends, so the returned address can
        // be attached without a copy.
        static const std::vector<std::uint8_t> sauger = SaugerBitmap();
        return sauger.data();
    }
    return nullptr;
}

}  // namespace kestrel
