#pragma once
// Fonts of the device layer (internal to the platform layer): a FreeType face chosen by family
// name and its glyphs rendered into one 8-bit coverage atlas, with the one layout that both
// measuring and drawing use. Sizes follow the window system's font records: a positive height is
// the cell height (ascender to descender), a width the average character width.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render.h"

namespace Platform {

class GlyphAtlas {
public:
    // A glyph quad in pixels of the target, its texels in the atlas (0 to 1) and the character it
    // shows.
    struct Quad {
        float left, top, right, bottom;
        float u0, v0, u1, v1;
        std::uint32_t codePoint = 0;
    };

    // The atlas of the description's face: the registered font of that family, else the system's
    // stock face (bold where the weight asks); null when no face file can be opened. A face that
    // draws a currency sign (won, yen) at the reverse solidus's place has that one character drawn
    // from the stock face at the same size, so that a path shows its separators.
    static std::unique_ptr<GlyphAtlas> Create(const FontDescription& description);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    std::int32_t CellHeight() const { return m_cellHeight; }
    // The file the face came from.
    const std::string& FacePath() const { return m_path; }
    // The width of the widest line and the cell height times the lines, of length bytes of UTF-8.
    void Measure(const char* text, std::size_t length, std::int32_t& width, std::int32_t& height);
    // Appends the quads of the text laid out from the rectangle's top left, cut to it when clip is
    // set; returns the height of the lines laid out. laidOut, when given, receives the count of
    // quads laid out before the cut.
    std::int32_t Layout(const char* text, std::size_t length, const Rect& rect, bool clip, std::vector<Quad>& quads,
                        std::size_t* laidOut = nullptr);

    // The coverage texels, AtlasSize() a side, rows top first.
    const std::uint8_t* Texels() const { return m_texels.data(); }
    std::uint32_t AtlasSize() const { return m_size; }
    // Rows changed since the last call: [first, end); false when none did. A grown or cleared atlas
    // reports every row.
    bool TakeChangedRows(std::uint32_t& first, std::uint32_t& end);

private:
    struct Glyph {
        std::int32_t advance = 0;
        std::int32_t left = 0, top = 0;  // bitmap offset from the pen on the baseline
        std::uint32_t x = 0, y = 0, width = 0, height = 0;  // in the atlas
    };
    struct Face;

    GlyphAtlas() = default;
    const Glyph& Find(std::uint32_t codePoint);
    // Makes room for a bitmap; false when the largest atlas is full.
    bool Place(std::uint32_t width, std::uint32_t height, std::uint32_t& x, std::uint32_t& y);
    void MarkChanged(std::uint32_t first, std::uint32_t end);

    std::unique_ptr<Face> m_face;
    std::string m_path;
    bool m_embolden = false;
    bool m_oblique = false;
    std::int32_t m_cellHeight = 0;
    std::int32_t m_ascent = 0;
    std::unordered_map<std::uint32_t, Glyph> m_glyphs;
    std::vector<std::uint8_t> m_texels;
    std::uint32_t m_size = 0;
    std::uint32_t m_shelfX = 0, m_shelfY = 0, m_shelfHeight = 0;
    std::uint32_t m_changedFirst = 0, m_changedEnd = 0;
};

} // namespace Platform
