// The property file "quorin.txt" of the data folder, read by the kernel's property manager at
// start-up: key and value lines.

#include "module/driverkernel/manager/propertymanager.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/installation.h"
#include "tests/fuzz/harness/run.h"

namespace Fuzz::PropertyFile {

bool Run(std::string_view input)
{
    const Installation& installation = Installation::Get();
    installation.Clear();
    installation.Write("Data/quorin.txt", input);
    CPropertyManager properties;
    properties.Load("quorin.txt");
    const bool looseFiles = properties.GetValue("PackIO") == "0";
    return properties.GetValue("DataPath") == (looseFiles ? properties.GetValue("RealDataPath") : "Data\\");
}

Seeds MakeSeeds()
{
    return {TextFile({"// folders and switches", "PackIO 0", "display_width 1024", "display_height\t768",
                      "path_texture \"Texture\\\\\"", "path_map Map\\ // the maps", "DataPath \"ignored\"",
                      "lonely", "path_map later"}),
            TextFile({"PackIO 1", "\"quoted key\" 'single'"})};
}

} // namespace Fuzz::PropertyFile
