// A texture pack read through the repository, with the textures and masks it names: "texpath",
// slot and mask lines. The input is a multi-file input: the pack, then texture files.

#include "module/resmanager/resource/units/texturepack.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"

namespace Fuzz::TexturePack {

bool Run(std::string_view input)
{
    using Pack = Framework::ResManager::Resource::Units::TexturePack;
    return RunUnits({Framework::ResManager::ResourceType::TexturePack}, "body.tpack", input, [](const auto& unit) {
        const auto& pack = dynamic_cast<const Pack&>(unit);
        for (std::uint32_t slot = 0; slot <= pack.GetTextureCount() + 1; ++slot) {
            pack.GetTexture(slot);
            pack.GetMask(slot);
        }
    });
}

Seeds MakeSeeds()
{
    return {JoinFiles({{"", TextFile({"texpath tex", "0 skin.dds", "2 cloth.dds", "s0 skin_mask.dds", "s3 none.dds",
                                      "1024 far.dds", "s x.dds", "3 ''", "texpath"})},
                       {"tex/skin.dds", "DDS skin"},
                       {"tex/cloth.dds", "DDS cloth"},
                       {"tex/skin_mask.dds", "DDS mask"}})};
}

} // namespace Fuzz::TexturePack
