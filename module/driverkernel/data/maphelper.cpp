#include "module/driverkernel/data/maphelper.h"

#include <algorithm>
#include <array>

#include "module/driverkernel/data/map.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/logmanager.h"
#include "module/system/math/math_util.h"
#include "module/system/util/util.h"

namespace Framework::DriverKernel::Data::Helper {

namespace {

constexpr std::array<std::uint32_t, 6> kBlankMapSizes = {16, 32, 64, 128, 256, 512};

bool IsBlankMapSize(std::uint32_t size)
{
    return std::find(kBlankMapSizes.begin(), kBlankMapSizes.end(), size) != kBlankMapSizes.end();
}

void LogToKernel(int level, const std::string& text)
{
    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    if (kernel != nullptr && kernel->GetLogManager() != nullptr)
        kernel->GetLogManager()->Log(level, text);
    else
        Util::NullLog(text);
}

} // namespace

std::unique_ptr<Map> CreateBlankMap(std::uint32_t width, std::uint32_t height, std::uint32_t)
{
    if (!IsBlankMapSize(width) || !IsBlankMapSize(height)) {
        LogToKernel(1, "map size error");
        return nullptr;
    }
    auto map = std::make_unique<Map>();
    MAPDATA& stock = map->GetStock();
    stock.dwWidth = width;
    stock.dwHeight = height;
    map->SetAtlasNames();
    stock.strTileFolder = kDefaultTileFolder;
    const std::size_t vertices = stock.VertexCount();
    stock.vecHeight.assign(vertices, 0.0f);
    stock.vecColor.assign(vertices, 0xFFFFFFFFu);
    stock.vecLayer.assign(vertices, 0u);
    stock.vecNormal.assign(vertices, Platform::Vector3{0.0f, 1.0f, 0.0f});
    stock.vecTexPattern.resize(stock.CellCount());
    for (std::uint16_t& pattern : stock.vecTexPattern)
        pattern = static_cast<std::uint16_t>(Math::Random() & 3);
    return map;
}

bool TurnsMap(int kind)
{
    if (kind >= 1 && kind <= 3)
        return true;
    if (kind != 0)
        Util::FormatDebug("File: %s, Line: %d : Invalid Rotation\n", __FILE__, __LINE__);
    return false;
}

Platform::Vector2 RotatePosition(int kind, std::uint32_t width, std::uint32_t height, const Platform::Vector2& position)
{
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    switch (kind) {
    case 0: return position;
    case 1: return {h - position.y, position.x};
    case 2: return {w - position.x, h - position.y};
    case 3: return {position.y, w - position.x};
    default:
        Util::FormatDebug("File: %s, Line: %d : Invalid Rotation\n", __FILE__, __LINE__);
        return position;
    }
}

Platform::Quaternion RotateOrientation(int kind, const Platform::Quaternion& orientation)
{
    float angle = 0.0f;
    switch (kind) {
    case 0: break;
    case 1: angle = Math::kHalfPi; break;
    case 2: angle = Math::kPi; break;
    case 3: angle = Math::kHalfPi + Math::kPi; break;
    default: Util::FormatDebug("File: %s, Line: %d : Invalid Rotation!!\n", __FILE__, __LINE__); break;
    }
    const Platform::Quaternion turn = Platform::QuaternionRotationAxis({0.0f, -1.0f, 0.0f}, angle);
    return Platform::QuaternionMultiply(orientation, turn);
}

MapCell RotateCell(int kind, std::uint32_t width, std::uint32_t height, std::uint32_t col, std::uint32_t row)
{
    switch (kind) {
    case 0: return {col, row};
    case 1: return {height - 1 - row, col};
    case 2: return {width - 1 - col, height - 1 - row};
    case 3: return {row, width - 1 - col};
    default:
        Util::FormatDebug("File: %s, Line: %d : Invalid Rotation\n", __FILE__, __LINE__);
        return {col, row};
    }
}

} // namespace Framework::DriverKernel::Data::Helper
