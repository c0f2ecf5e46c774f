// The image table: "UI/Com/ImageTable.txt" read by the image table as it is made, then every
// image it names looked up and acquired.

#include "module/dollstage/imagetable/imagetable.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/installation.h"
#include "tests/support/image_table_file.h"

namespace Fuzz::ImageTable {

bool Run(std::string_view input)
{
    using Framework::DollStage::IImageTable;
    WriteDataFiles(input, "UI/Com/ImageTable.txt");
    ResourceManager resources;
    Framework::DollStage::ImageTable::ImageString names;
    Framework::DollStage::ImageTable::Provider table;
    bool found = false;
    for (std::uint32_t image = 1; image < 8; ++image) {
        for (std::uint32_t index = 0; index < 3; ++index) {
            const IImageTable::Key key{image, index};
            table.GetRect(key);
            if (table.Acquire(key) != nullptr) {
                found = true;
                table.Release(key);
            }
        }
    }
    return found;
}

Seeds MakeSeeds() { return {std::string(ImageTableFile::kTable)}; }

} // namespace Fuzz::ImageTable
