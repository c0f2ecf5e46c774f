// The map editor's "importmapex": a source map file and a rectangle, imported into a 16 x 16 map
// the editor has made. The input is six little-endian 32-bit numbers (destination column and row,
// source column and row, width and height; missing bytes read 0), then the source map's bytes.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "module/driverkernel/data/map.h"
#include "module/modelcenter/message/producermsg.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptool.h"
#include "module/resmanager/resource/units/map.h"
#include "module/system/console/commandmsg.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"
#include "tests/fuzz/harness/seeds.h"

namespace Fuzz::MapImport {

namespace {

using Framework::ResManager::ResourceType;

constexpr const char* kSource = "source.map";
// Six numbers of four bytes each; it must stay in step with the array ReadRect fills, since Run
// takes the map's bytes from this offset on.
constexpr std::size_t kRectBytes = 24;

std::array<std::int32_t, 6> ReadRect(std::string_view input)
{
    std::array<std::int32_t, 6> rect{};
    for (std::size_t i = 0; i < rect.size(); ++i) {
        std::uint32_t value = 0;
        for (std::size_t b = 0; b < 4; ++b) {
            const std::size_t at = i * 4 + b;
            // The byte goes through unsigned char so that values from 0x80 up are not
            // sign-extended over the higher bytes. FD FF FF FF gives 0xFFFFFFFD, which becomes -3.
            if (at < input.size())
                value |= std::uint32_t{static_cast<unsigned char>(input[at])} << (8 * b);
        }
        rect[i] = static_cast<std::int32_t>(value);
    }
    return rect;
}

// The inverse of ReadRect, so a seed's rectangle comes back unchanged when Run reads it.
std::string RectBytes(const std::array<std::int32_t, 6>& rect)
{
    std::string bytes;
    for (const std::int32_t value : rect) {
        const auto word = static_cast<std::uint32_t>(value);
        for (std::size_t b = 0; b < 4; ++b)
            bytes += static_cast<char>((word >> (8 * b)) & 0xFF);
    }
    return bytes;
}

} // namespace

bool Run(std::string_view input)
{
    const std::array<std::int32_t, 6> rect = ReadRect(input);
    // The min keeps substr from throwing when the input is shorter than the rectangle; the source
    // file's content is then empty.
    WriteDataFiles(input.substr(std::min(input.size(), kRectBytes)), kSource);
    ResourceManager resources;
    MessageDrain drain;
    CMaptool maptool;
    maptool.Init();
    CPDCreateMapMsg create("fuzzdest.map", 16, 16);
    maptool.OnMessage(&create);
    // The numbers travel as decimal text, unclamped, so negative and huge values reach the
    // command. The source name stands between the destination and the source corner.
    std::vector<std::string> args{std::to_string(rect[0]), std::to_string(rect[1]), kSource,
                                  std::to_string(rect[2]), std::to_string(rect[3]), std::to_string(rect[4]),
                                  std::to_string(rect[5])};
    CConsoleCommandMsg command("importmapex", args, "importmapex");
    if (!maptool.OnMessage(&command))
        Fail("importmapex of a map file was not taken");

    // Whatever the rectangle or the source file held, the destination must still have grids that
    // match its size.
    const auto* map = maptool.GetResMessenger().GetMap();
    if (map == nullptr || map->GetMapData() == nullptr || !map->GetMapData()->GetStock().HasGridsOfItsSize())
        Fail("the destination map lost its grids");
    // Heights are read at 0.5, 3.5, up to 15.5 both ways, 36 in all. The values are dropped: the
    // reads themselves exercise the grids after the import.
    for (std::int32_t row = 0; row <= 16; row += 3) {
        for (std::int32_t col = 0; col <= 16; col += 3)
            map->GetHeight(static_cast<float>(col) + 0.5f, static_cast<float>(row) + 0.5f);
    }
    // The source is loaded once more only to tell whether it was a readable map, which is the
    // result; Release pairs with this Load.
    Framework::ResManager::IResource* source =
        Framework::ResManager::IResource::IRepository::ms_pInstance->Load({kSource, ResourceType::Map});
    if (source == nullptr)
        return false;
    Framework::ResManager::IResource::IRepository::ms_pInstance->Release(source);
    return true;
}

// The first seed copies a whole map. The second runs over the destination's edge, as 14 + 4 = 18
// exceeds 16. The third has negative corners and a height that overflows 32 bits once 5 is added.
Seeds MakeSeeds()
{
    return {RectBytes({0, 0, 0, 0, 16, 16}) + Seed::MapFile(16, 16),
            RectBytes({14, 14, 2, 2, 4, 4}) + Seed::MapFile(16, 16),
            RectBytes({-3, 5, 10, -2, 40, 2147483647}) + Seed::MapFile(32, 16)};
}

} // namespace Fuzz::MapImport
