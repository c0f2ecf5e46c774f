#pragma once
// An installation with a kernel (for the folder properties), a clock whose game time the test
// sets, and the resource manager started.

#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "module/driverkernel/driverkernel.h"
#include "module/driverkernel/manager/propertymanager.h"
#include "module/resmanager/queue/queueimpl.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource/resourcepool.h"
#include "module/system/time/time.h"
#include "set_clock.h"
#include "tests/module/driverkernel/installation_fixture.h"

class ResManagerTest : public InstallationTest {
protected:
    using IResource = Framework::ResManager::IResource;
    using ResourceKey = Framework::ResManager::ResourceKey;
    using ResourceType = Framework::ResManager::ResourceType;

    void SetUp() override
    {
        InstallationTest::SetUp();
        kernel = std::make_unique<CDriverKernel>();
        clock = new SetClock();  // the kernel deletes it
        IPropertyManager& properties = *kernel->GetPropertyManager();
        properties.SetValue("DataPath", "Data\\");
        for (const auto& [key, folder] : kFolders)
            properties.SetValue(key, folder);
        Framework::ResManager::Initialize();
    }

    void TearDown() override
    {
        Framework::ResManager::Finalize();
        InstallationTest::TearDown();
        kernel.reset();  // after the loader and factory, which it would delete too; takes the clock
    }

    // Writes a file into a type's folder of the data folder.
    void WriteData(const std::string& folder, const std::string& name, const std::string& contents) const
    {
        WriteFile("Data/" + folder + "/" + name, contents);
    }

    static IResource::IRepository& Repository() { return *IResource::IRepository::ms_pInstance; }
    static Framework::ResManager::Resource::ResourcePool& Pool()
    {
        return static_cast<Framework::ResManager::Resource::ResourcePool&>(*IResource::IResourcePool::ms_pInstance);
    }
    static Framework::ResManager::Queue::QueueImpl& Queue()
    {
        return static_cast<Framework::ResManager::Queue::QueueImpl&>(*Framework::ResManager::IQueue::ms_pInstance);
    }

    static constexpr std::pair<const char*, const char*> kFolders[] = {
        {"path_texture", "Texture\\"},     {"path_map", "Map\\"},         {"path_mapeffect", "MapEffect\\"},
        {"path_mapkeepout", "Keepout\\"},  {"path_action", "Action\\"},   {"path_bone", "Bone\\"},
        {"path_boneanimation", "Anim\\"},  {"path_shader", "Shader\\"},   {"path_effect", "Effect\\"},
        {"path_property", "Property\\"},   {"path_script", "Script\\"},   {"path_luascript", "Lua\\"},
        {"path_sound", "Sound\\"},
    };

    std::unique_ptr<CDriverKernel> kernel;
    SetClock* clock = nullptr;
};
