#pragma once
// A 5 x 7 block font for the set's pictures (the damage numbers' sheet, the map titles): its
// glyphs and the painting of a line of them into a rectangle of texels.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace SampleData {

// A glyph: the bits of each of its seven rows, the leftmost of its five columns the highest bit.
using BlockGlyph = std::array<std::uint8_t, 7>;

// The glyph of a digit, a capital letter or a space; empty for any other character.
BlockGlyph BlockLetter(char letter);
// The glyphs of the text's characters, small letters as capitals.
std::vector<BlockGlyph> BlockLetters(const std::string& text);

// Paints the glyphs in a row across the rectangle (left and top inside, width and height across),
// each block the same size, the whole in the middle and clear of the edges by the rim: fill is
// called for every lit block grown by the rim on each side (lit false) and then for every lit block
// itself (lit true), with its left, top, width and height.
void PaintBlockLetters(const std::vector<BlockGlyph>& glyphs, int left, int top, int width, int height, int rim,
                       const std::function<void(int x, int y, int w, int h, bool lit)>& fill);

} // namespace SampleData
