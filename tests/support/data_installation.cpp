/*
 * Sets the pieces up in order (folder, factory, loader, kernel properties, resource manager) and
 * takes the objects down in reverse, removing the folder last. Write and WriteEffects fill the
 * folder in between.
 */
#include "data_installation.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "effect_table.h"
#include "module/driverkernel/data/factory/factory.h"
#include "module/driverkernel/data/loader.h"
#include "module/driverkernel/driverkernel.h"
#include "module/driverkernel/manager/propertymanager.h"
#include "module/resmanager/resmanager.h"

DataInstallation::DataInstallation(const std::string& parent)
{
    std::string pattern = (std::filesystem::path(parent) / "talmire-data-XXXXXX").string();
    // mkdtemp replaces the six X in pattern itself, so pattern then names the new folder. On
    // failure the constructor still goes on, with an empty root.
    if (::mkdtemp(pattern.data()) != nullptr)
        m_root = pattern + "/";
    else
        ADD_FAILURE() << "no data folder could be made under " << parent;
    m_factory = std::make_unique<Framework::DriverKernel::Data::Factory::FactoryImpl>();
    m_loader = std::make_unique<Framework::DriverKernel::Data::Loader::Blocked::Provider>();
    IPropertyManager& properties = *IDriverKernel::ms_pInstance->GetPropertyManager();
    properties.SetValue("DataPath", m_root);
    properties.SetValue("path_texture", "Texture\\");
    properties.SetValue("path_texturepack", "TexturePack\\");
    properties.SetValue("path_bonemesh", "Mesh\\");
    properties.SetValue("path_bone", "Bone\\");
    properties.SetValue("path_boneanimation", "Anim\\");
    properties.SetValue("path_luascript", "Lua\\");
    properties.SetValue("path_shader", "Shader\\");
    properties.SetValue("path_map", "Map\\");
    Framework::ResManager::Initialize();
}

DataInstallation::~DataInstallation()
{
    // Runs first, while the loader and the factory still exist.
    Framework::ResManager::Finalize();
    m_loader.reset();
    m_factory.reset();
    // With an error_code, a failed removal is reported here instead of thrown out of the
    // destructor.
    std::error_code ignored;
    if (!m_root.empty())
        std::filesystem::remove_all(m_root, ignored);
}

void DataInstallation::Write(const std::string& name, const std::string& contents) const
{
    // Without a root, the name would resolve against the working directory.
    if (m_root.empty())
        return;
    const std::filesystem::path path = m_root + name;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the contents are written out
    // before Write returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

void DataInstallation::WriteEffects() const
{
    for (const auto& [name, text] : EffectTable())
        Write("Shader/" + name, text);
}
