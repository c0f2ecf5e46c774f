#include "end_to_end.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "platform/image.h"

namespace EndToEnd {

std::string InstalledRoot(const std::string& program)
{
    const char* root = std::getenv("TALMIRE_ROOT");
    if (root == nullptr || !std::filesystem::exists(std::filesystem::path(root) / program))
        return "";
    return std::string(root) + "/";
}

std::vector<std::string> Screenshots(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator(folder, failed)) {
        if (entry.path().extension() == ".jpg")
            files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

Colours CountColours(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Platform::Image image;
    Platform::ImageInfo info;
    std::vector<std::uint32_t> texels;
    if (!Platform::DecodeImage(bytes.data(), bytes.size(), image, info) || image.levels.empty() ||
        !Platform::DecodeTexels(image.format, image.width, image.height, image.Level(0, 0).data(), image.Level(0, 0).size(), texels) ||
        texels.empty())
        return {};
    std::unordered_map<std::uint32_t, std::size_t> counts;
    std::size_t most = 0;
    for (const std::uint32_t texel : texels)
        most = std::max(most, ++counts[texel]);
    return Colours{counts.size(), static_cast<double>(most) / static_cast<double>(texels.size())};
}

void KeepGlDriverLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            for (const char* driver : {"_dri.so", "libEGL", "libGL", "libgallium", "libLLVM", "libglapi"}) {
                if (name.find(driver) != std::string::npos) {
                    dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);  // a second reference, never closed
                    break;
                }
            }
            return 0;
        },
        nullptr);
}

} // namespace EndToEnd
