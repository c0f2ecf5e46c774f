/*
 * Renders glyphs with FreeType into one square atlas of single-byte coverage texels and turns
 * UTF-8 text into quads that point into it. Create chooses and sizes a face once; after that
 * Measure and Layout decode the text and get each character from Find, which renders it on first
 * use and asks Place for room. Place may double the atlas, so texture coordinates from an earlier
 * Layout fit only the side the atlas had then. Changed rows collect in one range until
 * TakeChangedRows hands them out, so that call belongs after the Measure and Layout calls whose
 * glyphs it should cover.
 */
#include "platform/font_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>
#include <vector>

#include "platform/process.h"

namespace Platform {

namespace {

constexpr std::uint32_t kFirstAtlasSize = 256;
constexpr std::uint32_t kLargestAtlasSize = 2048;
// Each glyph reserves one empty column to its right and one empty row below, so filtered sampling
// at its edge does not pick up a neighbour.
constexpr std::uint32_t kGlyphPadding = 1;
constexpr std::int32_t kDefaultCellHeight = 16;
constexpr std::uint32_t kReplacement = 0xFFFD;

// The stock faces of the system, for a family that is not registered.
constexpr const char* kStockFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kStockBoldFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

FT_Library FreeType()
{
    // Initialised once, on first use. A failure is kept as well: every later call then returns
    // null and Create gives no atlas.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
}

// The next code point of UTF-8 text; a malformed sequence reads as one replacement character.
std::uint32_t NextCodePoint(const char* text, std::size_t length, std::size_t& at)
{
    // The caller must ensure at < length. At least one byte is consumed per call, so loops over
    // malformed text still end.
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80)
        return lead;
    // The number of continuation bytes to follow; -1 marks a stray continuation byte (0x80 to
    // 0xBF) in the lead position.
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (more < 0 || lead > 0xF4)
        return kReplacement;
    // Keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three bytes to
    // follow. E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
    std::uint32_t code = lead & (0x3F >> more);
    for (; more > 0; --more) {
        // The byte that breaks the sequence is not consumed, so it is read as a new start: E2
        // followed by 'A' gives the replacement character and then 'A'.
        if (at >= length || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80)
            return kReplacement;
        code = code << 6 | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    return code;
}

bool IsBoldFace(FT_Face face) { return (face->style_flags & FT_STYLE_FLAG_BOLD) != 0; }

constexpr std::uint32_t kReverseSolidus = 0x5C;

// Whether the face draws the two characters with one outline (in the face's own units).
bool SameOutline(FT_Face face, std::uint32_t first, std::uint32_t second)
{
    const FT_UInt a = FT_Get_Char_Index(face, first), b = FT_Get_Char_Index(face, second);
    // Index 0 is the missing glyph. Without this test two characters that the face lacks would
    // count as drawn alike.
    if (a == 0 || b == 0)
        return false;
    if (a == b)
        return true;
    if (FT_Load_Glyph(face, a, FT_LOAD_NO_SCALE) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    const FT_Outline& outline = face->glyph->outline;
    // Copies are needed because a face has a single glyph slot, which the next FT_Load_Glyph
    // overwrites.
    const std::vector<FT_Vector> points(outline.points, outline.points + outline.n_points);
    const std::vector<short> contours(outline.contours, outline.contours + outline.n_contours);
    if (FT_Load_Glyph(face, b, FT_LOAD_NO_SCALE) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    const FT_Outline& other = face->glyph->outline;
    return std::equal(points.begin(), points.end(), other.points, other.points + other.n_points,
                      [](const FT_Vector& p, const FT_Vector& q) { return p.x == q.x && p.y == q.y; }) &&
           std::equal(contours.begin(), contours.end(), other.contours, other.contours + other.n_contours);
}

// Whether the face draws a currency sign (the won's or the yen's outline) for the reverse solidus,
// as faces made for the Korean and Japanese code pages do.
bool DrawsCurrencyForReverseSolidus(FT_Face face)
{
    return SameOutline(face, kReverseSolidus, 0x20A9) || SameOutline(face, kReverseSolidus, 0xA5);
}

} // namespace

// Owns its FreeType faces and closes them on destruction, so the early returns of Create release
// whatever was opened by then.
struct GlyphAtlas::Face {
    FT_Face face = nullptr;
    // The stock face that draws the reverse solidus in place of a face that draws a currency sign
    // there; null when the face's own serves.
    FT_Face solidus = nullptr;
    bool solidusEmbolden = false;
    ~Face()
    {
        for (FT_Face made : {face, solidus}) {
            if (made != nullptr)
                FT_Done_Face(made);
        }
    }
};

std::unique_ptr<GlyphAtlas> GlyphAtlas::Create(const FontDescription& description)
{
    FT_Library library = FreeType();
    if (library == nullptr)
        return nullptr;
    const bool bold = description.weight >= 700;
    std::unique_ptr<GlyphAtlas> atlas(new GlyphAtlas());
    atlas->m_face = std::make_unique<Face>();
    // The registered fonts of the family, a bold face first where bold is asked for.
    for (const std::string& path : RegisteredFonts()) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, path.c_str(), 0, &face) != 0)
            continue;
        // An empty family name matches no registered font and so leads to the stock faces.
        const bool family = face->family_name != nullptr && !description.faceName.empty() &&
                            strcasecmp(face->family_name, description.faceName.c_str()) == 0;
        // The first face of the family is kept, and gives way only to a bold one when bold is
        // wanted and the held face is not bold. The face that loses is closed at once.
        if (family && (atlas->m_face->face == nullptr || (bold && IsBoldFace(face) && !IsBoldFace(atlas->m_face->face)))) {
            if (atlas->m_face->face != nullptr)
                FT_Done_Face(atlas->m_face->face);
            atlas->m_face->face = face;
            atlas->m_path = path;
        } else {
            FT_Done_Face(face);
        }
    }
    if (atlas->m_face->face == nullptr) {
        for (const char* path : {bold ? kStockBoldFace : kStockFace, kStockFace}) {
            if (FT_New_Face(library, path, 0, &atlas->m_face->face) == 0) {
                atlas->m_path = path;
                break;
            }
            atlas->m_face->face = nullptr;
        }
    }
    FT_Face face = atlas->m_face->face;
    if (face == nullptr || !FT_IS_SCALABLE(face))
        return nullptr;
    // Weight and slant are synthesised only where the chosen face does not have them itself;
    // otherwise they would be applied twice.
    atlas->m_embolden = bold && !IsBoldFace(face);
    atlas->m_oblique = description.italic && (face->style_flags & FT_STYLE_FLAG_ITALIC) == 0;

    FT_Size_RequestRec request{};
    // A negative height asks for the em size, a positive one for the whole cell from ascender to
    // descender, and 0 for the default cell. FreeType takes 1/64 pixels: -12 becomes a nominal
    // 768, 0 becomes a cell of 1024.
    if (description.height < 0) {
        request.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
        request.height = static_cast<FT_Long>(-description.height) * 64;
    } else {
        request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
        request.height = static_cast<FT_Long>(description.height > 0 ? description.height : kDefaultCellHeight) * 64;
    }
    if (FT_Request_Size(face, &request) != 0)
        return nullptr;
    if (DrawsCurrencyForReverseSolidus(face)) {
        for (const char* path : {bold ? kStockBoldFace : kStockFace, kStockFace}) {
            FT_Face stock = nullptr;
            if (FT_New_Face(library, path, 0, &stock) != 0)
                continue;
            if (FT_IS_SCALABLE(stock) && FT_Request_Size(stock, &request) == 0) {
                atlas->m_face->solidus = stock;
                atlas->m_face->solidusEmbolden = bold && !IsBoldFace(stock);
                break;
            }
            FT_Done_Face(stock);
        }
    }
    const FT_Size_Metrics& metrics = face->size->metrics;
    // Rounds 1/64 pixels up to whole ones: an ascender of 833 gives 14. The descender below is
    // negative, so subtracting it adds its depth.
    atlas->m_ascent = static_cast<std::int32_t>((metrics.ascender + 63) / 64);
    atlas->m_cellHeight = description.height > 0 ? description.height
                                                  : static_cast<std::int32_t>((metrics.ascender - metrics.descender + 63) / 64);
    if (description.width > 0) {
        // The average character width of the face at this size, stretched to the one asked for.
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        // Font units times the 16.16 scale give 1/64 pixels, hence both divisions. An average of
        // 1024 units at a scale of 32768 is 8 pixels; a requested width of 12 then stretches by
        // 1.5. FreeType applies the matrix to advances too, so measuring and layout follow it.
        const double average = (os2 != nullptr && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : face->max_advance_width) *
                               static_cast<double>(metrics.x_scale) / 65536.0 / 64.0;
        if (average > 0.0) {
            FT_Matrix stretch{static_cast<FT_Fixed>(description.width / average * 65536.0), 0, 0, 0x10000};
            FT_Set_Transform(face, &stretch, nullptr);
            if (atlas->m_face->solidus != nullptr)
                FT_Set_Transform(atlas->m_face->solidus, &stretch, nullptr);
        }
    }
    atlas->m_size = kFirstAtlasSize;
    atlas->m_texels.assign(static_cast<std::size_t>(kFirstAtlasSize) * kFirstAtlasSize, 0);
    atlas->MarkChanged(0, kFirstAtlasSize);
    return atlas;
}

GlyphAtlas::~GlyphAtlas() = default;

// Rows are half-open, and equal bounds mean that nothing changed. Separate changes merge into one
// covering range: rows 0 to 10 and 40 to 50 become 0 to 50.
void GlyphAtlas::MarkChanged(std::uint32_t first, std::uint32_t end)
{
    if (m_changedFirst == m_changedEnd) {
        m_changedFirst = first;
        m_changedEnd = end;
        return;
    }
    m_changedFirst = std::min(m_changedFirst, first);
    m_changedEnd = std::max(m_changedEnd, end);
}

// Hands out the pending range and clears it, so each change is reported once. The outputs stay
// untouched when the result is false.
bool GlyphAtlas::TakeChangedRows(std::uint32_t& first, std::uint32_t& end)
{
    if (m_changedFirst == m_changedEnd)
        return false;
    first = m_changedFirst;
    end = m_changedEnd;
    m_changedFirst = m_changedEnd = 0;
    return true;
}

// Fills the atlas in shelves, left to right and then downwards. Returns the top left texel of the
// reserved area, or false when the glyph does not fit even at the largest size.
bool GlyphAtlas::Place(std::uint32_t width, std::uint32_t height, std::uint32_t& x, std::uint32_t& y)
{
    width += kGlyphPadding;
    height += kGlyphPadding;
    // Refused before the loop, which would otherwise grow the atlas to its limit in vain.
    if (width > kLargestAtlasSize || height > kLargestAtlasSize)
        return false;
    for (;;) {
        if (m_shelfX + width > m_size) {
            m_shelfY += m_shelfHeight;
            m_shelfX = 0;
            m_shelfHeight = 0;
        }
        // A taller glyph may still join the open shelf and raise its height, because nothing has
        // been placed below that shelf yet.
        if (m_shelfY + height <= m_size && width <= m_size) {
            x = m_shelfX;
            y = m_shelfY;
            m_shelfX += width;
            m_shelfHeight = std::max(m_shelfHeight, height);
            return true;
        }
        if (m_size >= kLargestAtlasSize)
            return false;
        // Twice the side: the old texels keep their places, their texel coordinates are made anew
        // at every layout.
        const std::uint32_t grown = m_size * 2;
        std::vector<std::uint8_t> texels(static_cast<std::size_t>(grown) * grown, 0);
        // Copied row by row because the row length doubles; one block copy would shear the
        // picture.
        for (std::uint32_t row = 0; row < m_size; ++row)
            std::memcpy(texels.data() + static_cast<std::size_t>(row) * grown,
                        m_texels.data() + static_cast<std::size_t>(row) * m_size, m_size);
        m_texels = std::move(texels);
        m_size = grown;
        MarkChanged(0, m_size);
    }
}

// Failures are cached like successes, so a glyph that cannot be loaded or placed is tried only
// once. One that finds no room keeps its advance, and the text around it stays in position.
const GlyphAtlas::Glyph& GlyphAtlas::Find(std::uint32_t codePoint)
{
    auto found = m_glyphs.find(codePoint);
    if (found != m_glyphs.end())
        return found->second;
    Glyph glyph;
    const bool standIn = codePoint == kReverseSolidus && m_face->solidus != nullptr;
    FT_Face face = standIn ? m_face->solidus : m_face->face;
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0) {
        // Both change the outline and must come before rendering. The advance is read afterwards,
        // so it includes the widening by emboldening.
        if (standIn ? m_face->solidusEmbolden : m_embolden)
            FT_GlyphSlot_Embolden(face->glyph);
        if (m_oblique)
            FT_GlyphSlot_Oblique(face->glyph);
        glyph.advance = static_cast<std::int32_t>((face->glyph->advance.x + 32) / 64);
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            // Blank glyphs such as the space have an empty bitmap: they take no atlas room and
            // contribute only their advance.
            if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.width > 0 && bitmap.rows > 0 &&
                Place(bitmap.width, bitmap.rows, glyph.x, glyph.y)) {
                glyph.width = bitmap.width;
                glyph.height = bitmap.rows;
                glyph.left = face->glyph->bitmap_left;
                glyph.top = face->glyph->bitmap_top;
                // Place may have replaced m_texels and m_size, so the target address is worked out
                // only now. The bitmap's pitch can differ from its width and is signed, hence the
                // copy per row.
                for (std::uint32_t row = 0; row < bitmap.rows; ++row)
                    std::memcpy(m_texels.data() + static_cast<std::size_t>(glyph.y + row) * m_size + glyph.x,
                                bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch, bitmap.width);
                MarkChanged(glyph.y, glyph.y + glyph.height);
            }
        }
    }
    return m_glyphs.emplace(codePoint, glyph).first->second;
}

// The width is the largest sum of advances of a line. Empty text counts as one line, and a final
// newline opens another: with 16 pixel cells, "ab\n" is 32 high. Glyphs not seen before are
// rendered here, which can grow the atlas.
void GlyphAtlas::Measure(const char* text, std::size_t length, std::int32_t& width, std::int32_t& height)
{
    std::int32_t line = 0, widest = 0, lines = 1;
    for (std::size_t at = 0; at < length;) {
        const std::uint32_t code = NextCodePoint(text, length, at);
        if (code == '\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
            continue;
        }
        line += Find(code).advance;
    }
    width = std::max(widest, line);
    height = m_cellHeight * lines;
}

// Appends to quads and leaves those already there alone. Returns the height of all lines,
// including those clipped away.
std::int32_t GlyphAtlas::Layout(const char* text, std::size_t length, const Rect& rect, bool clip,
                                std::vector<Quad>& quads, std::size_t* laidOut)
{
    std::int32_t penX = rect.left, lineTop = rect.top;
    const std::size_t first = quads.size();
    // The quads take their texels in atlas pixels first; they become texel coordinates once every
    // glyph is in, as the atlas may grow on the way (its glyphs keep their places).
    for (std::size_t at = 0; at < length;) {
        const std::uint32_t code = NextCodePoint(text, length, at);
        if (code == '\n') {
            penX = rect.left;
            lineTop += m_cellHeight;
            continue;
        }
        const Glyph& glyph = Find(code);
        if (glyph.width != 0) {
            // The baseline lies m_ascent below the line's top, and glyph.top counts upwards from
            // it: line top 100, ascent 14 and top 11 give y = 103.
            const std::int32_t x = penX + glyph.left, y = lineTop + m_ascent - glyph.top;
            quads.push_back({static_cast<float>(x), static_cast<float>(y),
                             static_cast<float>(x + static_cast<std::int32_t>(glyph.width)),
                             static_cast<float>(y + static_cast<std::int32_t>(glyph.height)), static_cast<float>(glyph.x),
                             static_cast<float>(glyph.y), static_cast<float>(glyph.x + glyph.width),
                             static_cast<float>(glyph.y + glyph.height), code});
        }
        penX += glyph.advance;
    }
    // Counted before clipping, so a caller can compare it with the number of quads that remain.
    if (laidOut != nullptr)
        *laidOut = quads.size() - first;
    const float side = static_cast<float>(m_size);
    std::size_t kept = first;
    for (std::size_t at = first; at < quads.size(); ++at) {
        Quad quad = quads[at];
        quad.u0 /= side;
        quad.v0 /= side;
        quad.u1 /= side;
        quad.v1 /= side;
        if (clip) {
            // Trims one axis and moves the texture edge by the same share: a span of 10 to 20 cut
            // at 12 loses a fifth of its texels. A quad wholly outside ends with low >= high and
            // is dropped.
            const auto cut = [](float& low, float& high, float& texLow, float& texHigh, float min, float max) {
                const float span = high - low, texSpan = texHigh - texLow;
                if (low < min) {
                    texLow += (min - low) / span * texSpan;
                    low = min;
                }
                if (high > max) {
                    texHigh -= (high - max) / span * texSpan;
                    high = max;
                }
                return low < high;
            };
            if (!cut(quad.left, quad.right, quad.u0, quad.u1, static_cast<float>(rect.left), static_cast<float>(rect.right)) ||
                !cut(quad.top, quad.bottom, quad.v0, quad.v1, static_cast<float>(rect.top), static_cast<float>(rect.bottom)))
                continue;
        }
        // Compacts in place; kept never passes at, so no quad is overwritten before it is read.
        quads[kept++] = quad;
    }
    quads.resize(kept);
    return lineTop + m_cellHeight - rect.top;
}

} // namespace Platform
