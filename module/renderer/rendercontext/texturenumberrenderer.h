#pragma once
// The damage numbers and hit words floating over creatures, drawn from one number texture
// ("ui/default/damage.dds"), the farthest first, all of a frame in one draw per pass.

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "module/dollstage/framedescription.h"
#include "module/renderer/rendercontext/spritequad.h"
#include "module/renderer/rendercore/baserenderer.h"

class CTextureNumberRenderer : public IBaseRenderer {
public:
    // The size of the number texture, in texels, and its file.
    static constexpr float kSheetSize = 512.0f;
    static constexpr const char* kSheetName = "ui/default/damage.dds";
    // The glyph rows (top, bottom) of the kinds 0 to 9, in texels.
    static constexpr float kGlyphRows[10][2] = {{45, 89},   {-1, 43},   {305, 345}, {-1, 39}, {137, 181},
                                                {199, 239}, {149, 189}, {253, 293}, {99, 139}, {49, 89}};
    // The columns (left, right) of the digits 0 to 9.
    static constexpr float kDigitColumns[10][2] = {{1, 29},    {37, 57},   {65, 95},   {99, 127},  {133, 161},
                                                   {165, 197}, {201, 229}, {237, 265}, {269, 295}, {303, 331}};
    // The kinds that draw one fixed image, with its right edge; every image starts at kFixedLeft.
    static constexpr float kFixedLeft = 349.0f;
    static constexpr float kFixedImages[3][2] = {{0, 439}, {1, 461}, {4, 481}};

    // A glyph's texel rectangle.
    struct Glyph {
        float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    };

    // Loads the number texture.
    CTextureNumberRenderer();
    // Deletes the records still held and gives the texture back.
    ~CTextureNumberRenderer() override;

    // Takes over the frame's records and sorts them by view depth (the farthest first; equal
    // depths in frame order).
    virtual void Update(const std::vector<SDamageNumberInstance*>& numbers);
    // Draws every record; nothing when their vertices do not fit the shared buffer.
    void Pass2() override;
    // Deletes every record handed over in the frame.
    void EndFrame() override;

    // The vertices of a record (two triangles per quad) in view space; none for a kind without
    // glyphs.
    static std::vector<BillboardVertex> BuildVertices(const SDamageNumberInstance& number, const Platform::Matrix& view);
    // The glyph rows of a kind (top, bottom); false for a kind outside 0 to 9.
    static bool GlyphRows(std::int32_t kind, float& top, float& bottom);
    // Whether the kind draws one fixed image (0, 1, 4), and its columns.
    static bool FixedImage(std::int32_t kind, float& left, float& right);
    // The columns of a digit; false (0 and 0) outside 0 to 9.
    static bool DigitColumns(std::int32_t digit, float& left, float& right);

    // The records to draw, farthest first.
    const std::multimap<float, SDamageNumberInstance*, std::greater<float>>& GetOrder() const { return m_Order; }

private:
    void DeleteNumbers();

    std::vector<SDamageNumberInstance*> m_vecNumbers;
    std::multimap<float, SDamageNumberInstance*, std::greater<float>> m_Order;
    TextureKey m_pSheet = nullptr;
};
