// The set's descriptions: the fonts and cursors of the Lua descriptions, the word filters and the
// tool UI's command table.

#include <cstdint>
#include <string>
#include <vector>

#include "dds_file.h"
#include "module/gamehandler/fillter.h"
#include "sampledata.h"
#include "ui_command_file.h"

namespace SampleData {

namespace {

// A 32 x 32 cursor: an arrow of the colour with a dark rim, its tip at the top left.
std::string Arrow(std::uint32_t color)
{
    constexpr std::uint32_t kEdge = 32;
    std::vector<std::uint32_t> texels(kEdge * kEdge, 0u);
    for (std::uint32_t y = 0; y < 20; ++y)
        for (std::uint32_t x = 0; x <= y / 2 + y / 4 && x < kEdge; ++x) {
            const bool rim = x == 0 || x == y / 2 + y / 4 || y == 19;
            texels[y * kEdge + x] = rim ? 0xFF101010u : color;
        }
    return Writers::DdsOf(Platform::D3DFMT_A8R8G8B8, kEdge, kEdge, texels);
}

} // namespace

void AddDescriptions(Files& files)
{
    // The fonts by number from 0, each an entry of the table (font n is entry n + 1; the fonts past
    // the last entry are the last one), the face the installed font's family. The heights are cell
    // heights: with this face a cell of 14 gives capitals 9 pixels high, the least a text may have,
    // 16 gives 11 and 18 gives 12. Font 1 is the captions', 2 the text boxes', 3 the edits', 4 a
    // combo box's choice (as high as the captions beside it) and 5 the windows' headings.
    files["Data/Lua/fontdescription.lua"] = "-- The fonts of the interface, by number from 0.\n"
                                            "font_description = {\n"
                                            "  { height = 14, width = 0, weight = 400, shadow = false, facename = 'NanumGothic' },\n"
                                            "  { height = 14, width = 0, weight = 400, shadow = true, facename = 'NanumGothic' },\n"
                                            "  { height = 14, width = 0, weight = 400, shadow = true, facename = 'NanumGothic' },\n"
                                            "  { height = 16, width = 0, weight = 400, shadow = true, facename = 'NanumGothic' },\n"
                                            "  { height = 14, width = 0, weight = 400, shadow = true, facename = 'NanumGothic' },\n"
                                            "  { height = 18, width = 0, weight = 700, shadow = true, facename = 'NanumGothic' },\n"
                                            "}\n";
    files["Data/Lua/mouse_shape.lua"] = "-- The cursors by name.\n"
                                        "mouse_shape = {\n"
                                        "  { name = 'normal', texture = 'cursor_normal.dds' },\n"
                                        "  { name = 'attack', texture = 'cursor_attack.dds' },\n"
                                        "  { name = 'talk', texture = 'cursor_talk.dds' },\n"
                                        "  { name = 'pick', texture = 'cursor_pick.dds' },\n"
                                        "}\n";
    files["Data/Texture/cursor_normal.dds"] = Arrow(0xFFF0F0F0u);
    files["Data/Texture/cursor_attack.dds"] = Arrow(0xFFE04030u);
    files["Data/Texture/cursor_talk.dds"] = Arrow(0xFF40A0E0u);
    files["Data/Texture/cursor_pick.dds"] = Arrow(0xFFE0C040u);

    // Names a new character may not contain, names forbidden whole, and words masked in chat.
    namespace Fillter = Framework::GameHandler::Fillter;
    files[std::string("Data/") + Fillter::kContainedFile] = "admin\nmoderator\n";
    files[std::string("Data/") + Fillter::kExactFile] = "system\nserver\nnobody\n";
    files[std::string("Data/") + Fillter::kSlangFile] = "blockhead\nnitwit\n";

    files["Data/UI/Com/ui_command.txt"] = Writers::CommandTable();

    // The item shapes (property files in the property folder): each class's bare body in its
    // coat part, its mesh with its texture pack (a part without both is not drawn), money on the
    // ground as a small box of three sizes (glowing as an item does), and the shape of an item
    // without a file of its own.
    const char* const classNames[kClasses] = {"SWD", "ARC", "SOR", "SUM"};
    std::string bare;
    for (std::uint8_t classId = 0; classId < kClasses; ++classId) {
        const std::string body = "body" + std::to_string(classId);
        bare += std::string("[") + classNames[classId] + "_COT]\ngame_mesh " + body + ".mesh\ngame_tpack " + body +
                ".tpack\n[/" + classNames[classId] + "_COT]\n";
    }
    files["Data/Property/Item/default.txt"] = bare;
    std::string money = "effectid " + std::to_string(kItemGlowEffect) + "\n";
    for (int size = 0; size < 3; ++size)
        money += "[" + std::to_string(size) + "]\nmesh coin.mesh\ntpack coin.tpack\npos 0 0.1 0\nrot 0 0 0 1\nscale " +
                 std::to_string(1 + size) + "\n[/" + std::to_string(size) + "]\n";
    files["Data/Property/Item/Money.txt"] = money;
    files["Data/Property/Item/noitem.txt"] = "inv_mesh coin.mesh\nfield_mesh coin.mesh\n";
}

} // namespace SampleData
