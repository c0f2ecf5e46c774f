#pragma once
// Loose data files in a fresh folder, read as the program reads them: through the data factory,
// the loader and the resource manager. The folders of the resource types it sets are "Texture\",
// "TexturePack\", "Mesh\", "Bone\", "Anim\", "Lua\", "Shader\" and "Map\".

#include <memory>
#include <string>

namespace Framework::DriverKernel::Data::Factory {
class FactoryImpl;
}
namespace Framework::DriverKernel::Data::Loader::Blocked {
class Provider;
}

class DataInstallation {
public:
    // Makes a fresh folder under the parent folder (the loader reads it only when it lies inside
    // the installation folder), a data factory and a loader, points the driver kernel's data path
    // and folder properties at it and starts the resource manager. Needs the driver kernel; a
    // folder that cannot be made is a test failure and leaves the root empty.
    explicit DataInstallation(const std::string& parent);
    // Finishes the resource manager, deletes the loader and the factory and removes the folder.
    // Whatever holds resources (the render core included) goes first.
    ~DataInstallation();
    DataInstallation(const DataInstallation&) = delete;
    DataInstallation& operator=(const DataInstallation&) = delete;

    // The folder, ending in '/'.
    const std::string& Root() const { return m_root; }
    // Writes the file of the name, taken from the root; its folders are made.
    void Write(const std::string& name, const std::string& contents) const;
    // The program's effect files in the shader folder.
    void WriteEffects() const;

private:
    std::string m_root;
    std::unique_ptr<Framework::DriverKernel::Data::Factory::FactoryImpl> m_factory;
    std::unique_ptr<Framework::DriverKernel::Data::Loader::Blocked::Provider> m_loader;
};
