#pragma once
// What the tests of the world-surface renderers share: a render core on the recording device whose
// renderers the test reaches, a 64 x 64 map of 16 leaf patches with varied heights and one water
// kind written through the map format's writer, a frame looking down on it, and readers of the
// device log and the published statistics.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "module/driverkernel/data/buffer.h"
#include "module/driverkernel/data/map.h"
#include "module/driverkernel/data/maphelper.h"
#include "module/driverkernel/manager/systeminformation.h"
#include "module/renderer/effect/effectmanager.h"
#include "module/renderer/rendercontext/geoeffectrenderer.h"
#include "module/renderer/rendercontext/geometryrenderer.h"
#include "module/renderer/rendercontext/geowaterrenderer.h"
#include "module/renderer/rendercontext/lensflarerenderer.h"
#include "module/renderer/rendercontext/obbrenderer.h"
#include "module/renderer/rendercontext/objectgridrenderer.h"
#include "module/renderer/rendercontext/skyeffect.h"
#include "module/renderer/rendercore/camerastate.h"
#include "module/renderer/rendercore/lightset.h"
#include "module/renderer/resource/geometrybuffermanager.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource/units/environment.h"
#include "module/resmanager/resource/units/map.h"
#include "module/resmanager/resource/units/wholefile.h"
#include "platform/effect_file.h"
#include "renderer_fixture.h"

// The program's renderers, remembered as the core makes them.
class WatchedParts final : public CRenderCore::Parts {
public:
    CGeometryRenderer* CreateGeometryRenderer() override { return geometry = Parts::CreateGeometryRenderer(); }
    COBBRenderer* CreateOBBRenderer() override { return boxes = Parts::CreateOBBRenderer(); }
    CGeoEffectRenderer* CreateGeoEffectRenderer() override { return decals = Parts::CreateGeoEffectRenderer(); }
    CObjectGridRenderer* CreateObjectGridRenderer() override { return grid = Parts::CreateObjectGridRenderer(); }
    CGeoWaterRenderer* CreateGeoWaterRenderer() override { return water = Parts::CreateGeoWaterRenderer(); }
    CLensFlareRenderer* CreateLensFlareRenderer() override { return flare = Parts::CreateLensFlareRenderer(); }
    CRenderCore::SkyRenderer* CreateSkyRenderer() override { return sky = Parts::CreateSkyRenderer(); }

    CGeometryRenderer* geometry = nullptr;
    COBBRenderer* boxes = nullptr;
    CGeoEffectRenderer* decals = nullptr;
    CObjectGridRenderer* grid = nullptr;
    CGeoWaterRenderer* water = nullptr;
    CLensFlareRenderer* flare = nullptr;
    CRenderCore::SkyRenderer* sky = nullptr;
};

class SurfaceTest : public ResourceRendererTest {
protected:
    using Map = Framework::ResManager::Resource::Units::Map;
    void SetUp() override
    {
        ResourceRendererTest::SetUp();
        kernel->GetPropertyManager()->SetValue("path_water", "Water\\");
        WriteEffects();
        core = std::make_unique<CRenderCore>(&parts);
        ASSERT_TRUE(core->Initialize(Settings()));
    }

    void TearDown() override
    {
        core.reset();
        for (Framework::ResManager::IResource* map : maps)
            Framework::ResManager::IResource::IRepository::ms_pInstance->Release(map);
        ResourceRendererTest::TearDown();
    }

    // The 64 x 64 map "<name>.map": heights varying with the column and row, and water of the kind
    // "Effect\Water\<name>.txt" (described by lake) at level 2 over the cells of columns 10 to 12,
    // rows 10 to 11.
    Map* LoadField(const std::string& name = "field", const std::string& lake = "time 100\n")
    {
        namespace Data = Framework::DriverKernel::Data;
        std::unique_ptr<Data::Map> field = Data::Helper::CreateBlankMap(64, 64);
        auto& stock = field->GetStock();
        for (std::uint32_t row = 0; row <= 64; ++row) {
            for (std::uint32_t col = 0; col <= 64; ++col)
                stock.vecHeight[row * 65 + col] = static_cast<float>(col % 7) * 0.25f + static_cast<float>(row % 5) * 0.1f;
        }
        for (std::uint32_t row = 10; row <= 11; ++row) {
            for (std::uint32_t col = 10; col <= 12; ++col)
                field->AddWaterCell(col, row, 2.0f, "Effect\\Water\\" + name + ".txt");
        }
        Write("Water/Effect/Water/" + name + ".txt", lake);
        Framework::DriverKernel::Data::Buffer buffer(400000);
        EXPECT_TRUE(field->Save(buffer));
        Write("Map/" + name + ".map", std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetCurrent()));
        auto* map = dynamic_cast<Map*>(Framework::ResManager::LoadMap(name + ".map"));
        EXPECT_NE(map, nullptr);
        if (map != nullptr)
            maps.push_back(map);
        return map;
    }

    // Every leaf patch of the map, in index order.
    static std::vector<std::uint32_t> Leaves(const Map& map)
    {
        std::vector<std::uint32_t> leaves;
        for (std::uint32_t i = 0; i < map.GetMapStock().vecNodes.size(); ++i) {
            if (map.GetNode(i)->bIsLeafNode)
                leaves.push_back(i);
        }
        return leaves;
    }

    // The index of the leaf patch holding the cell.
    static std::uint32_t PatchAt(Map& map, std::int32_t col, std::int32_t row)
    {
        return static_cast<std::uint32_t>(map.FindLeaf(col, row)->nSelf);
    }

    // A frame looking down on the map's middle, with the map's leaves visible.
    static SFrameDescription Frame(Map* map)
    {
        SFrameDescription frame;
        frame.camera = {{32, 60, 0}, {32, 0, 32}, {0, 1, 0}, 0.8f, 1.0f, 1000.0f};
        frame.mapBounds = {0, 0, 63, 63};
        frame.directional = {{1, 1, 1}, {0.3f, 1.0f, 0.2f}, 1.0f};
        frame.fog = {{0.5f, 0.5f, 0.5f}, 0.0f, 50.0f, 200.0f};
        frame.mapGeometry.map = map;
        if (map != nullptr)
            frame.mapGeometry.visiblePatches = Leaves(*map);
        frame.mapGeometry.showTerrain = 1;
        frame.mapGeometry.showWater = 1;
        return frame;
    }

    // The effect's name in the device log ("effect3").
    std::string EffectName(std::uint32_t number)
    {
        return static_cast<const Platform::EffectCore*>(core->GetEffects()->GetEffect(number)->GetEffect())->Name();
    }

    // The log's lines since it was last cleared that begin with the prefix; the log is cleared.
    std::vector<std::string> Take(const std::string& prefix)
    {
        std::vector<std::string> lines = Render().CallsStartingWith(prefix);
        Render().calls.clear();
        return lines;
    }

    // A published statistics value; empty when there is none.
    std::string Info(const std::string& key)
    {
        const auto& entries = kernel->GetSystemInformation()->GetEntries();
        const auto found = entries.find(key);
        return found != entries.end() ? found->second : std::string();
    }

    void Run(const std::string& line)
    {
        std::unique_ptr<CConsoleCommandMsg> command = Command(line);
        core->OnMessage(command.get());
    }

    WatchedParts parts;
    std::vector<Framework::ResManager::IResource*> maps;
};
