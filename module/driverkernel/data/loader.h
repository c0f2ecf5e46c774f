#pragma once
// The data loader: turns a file name and a data type id into a loaded data object, found in the
// pack or as a loose file, and saves a data object under a file name.
//
// Loose-file names are names of the installation: '\' and '/' both separate, a relative name is
// taken from the installation's root folder (the folder above the executable's folder), and a
// name that would lead out of that root (an absolute path elsewhere, or ".." parts) is refused.

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "framework/common/singleton.h"
#include "module/driverkernel/data/factory/factory.h"

namespace Framework::DriverKernel::Data {

class Text2;

namespace Loader {
class IRequest;
}

class ILoader : public Framework::Common::Singleton<ILoader> {
public:
    virtual ~ILoader() = default;
    // A new object of the type loaded from the named file, owned by the caller: from the pack when
    // it is open and holds the name, else from the loose file; a missing texture gives the empty
    // texture "Data\Texture\empty.dds". Null when nothing could be loaded, also when the file
    // turned out shorter than its contents say.
    virtual std::unique_ptr<IData> Load(const std::string& name, DataTypeId type) = 0;
    // Writes the object's file form to the named file, creating missing folders. The file is
    // replaced only after a complete write, so a failed save leaves the previous file whole.
    // False when the kind has no writer (nothing is opened then) or the file could not be written.
    virtual bool Save(const std::string& name, const IData& data) = 0;
    // Opens the pack of the installation ("data/data.hd" and "data/data.pak" under the root
    // folder); until then only loose files are read. A pack that cannot be read stays off.
    virtual void EnablePack() = 0;
    // A request to read the file later; null when the loader reads only at once.
    virtual std::unique_ptr<Loader::IRequest> Request(const std::string& name, DataTypeId type) = 0;
    // True while the pack is open.
    virtual bool IsPackEnabled() const = 0;
    // What the last EnablePack found wrong with the pack's files, for a person to read ("<file> is
    // missing", "<file> is damaged: ..."); empty when the pack opened whole or was not asked for.
    virtual std::string GetPackFault() const { return {}; }
    // Where the named file (a name as Load takes it) is read from, for a person to read: "<name>
    // in <pack contents file>" when the open pack holds it, else the loose file's path; the name
    // itself when the loader cannot tell.
    virtual std::string Locate(const std::string& name) const { return name; }

    // Tells the player that the named file (a name as Load takes it) is there but cannot be used:
    // "<place> is damaged: <why>." (the place as Locate gives it) in a message box, whose text
    // also goes to standard error. Each place is told of once; a later report of it does nothing.
    void ReportDamaged(const std::string& name, const std::string& why);

private:
    std::set<std::string> m_toldDamaged;
};

} // namespace Framework::DriverKernel::Data

namespace Framework::DriverKernel::Data::Loader {

// The bytes of one file region, read for a later build of a data object.
class IRequest {
public:
    virtual ~IRequest() = default;
    // The name the request was made for.
    virtual const std::string& GetName() const = 0;
    virtual bool IsDone() const = 0;
    virtual bool IsOk() const = 0;
    // A new object of the type built from the request's bytes, as CreateData does.
    virtual std::unique_ptr<IData> CreateData(DataTypeId type) const = 0;
};

// A new object of the type made by the data factory and loaded from the size bytes at bytes
// (which the caller keeps). Null when there is no factory, the type has no class, or the load
// was refused a read (the bytes end before the object does); refused, when given, tells the last
// apart.
std::unique_ptr<IData> CreateData(DataTypeId type, const void* bytes, std::uint32_t size, bool* refused = nullptr);

// The executable's folder and the installation's root folder above it, each ending in its
// separator.
std::string ExecutableFolder();
std::string RootFolder();

// Whether a name given relative to a data folder stays inside it: not empty, no ".." anywhere, no
// leading '/' or '\\' and no drive letter ("C:").
bool IsRelativeName(const std::string& name);

// The lines of a text file loaded through the loader singleton; null when there is no loader or
// the file could not be loaded.
std::unique_ptr<Text2> LoadText(const std::string& name);

} // namespace Framework::DriverKernel::Data::Loader

namespace Framework::DriverKernel::Data::Loader::Blocked {

class FileLoader;
class Pack;

// The loader that reads at once, on the caller's thread.
class Provider : public ILoader {
public:
    Provider();
    ~Provider() override;

    std::unique_ptr<IData> Load(const std::string& name, DataTypeId type) override;
    bool Save(const std::string& name, const IData& data) override;
    void EnablePack() override;
    std::unique_ptr<IRequest> Request(const std::string& name, DataTypeId type) override;
    bool IsPackEnabled() const override { return m_pPack != nullptr; }
    std::string GetPackFault() const override { return m_packFault; }
    std::string Locate(const std::string& name) const override;

private:
    // The object from the pack, else from the loose file; null when neither gives one. When a
    // source held the file but gave no object (its bytes cannot be read or built into one), the
    // first such source's name and the reason are put into damaged.
    std::unique_ptr<IData> LoadFromSources(const std::string& name, DataTypeId type, std::string& damaged,
                                           std::string& why);

    std::unique_ptr<FileLoader> m_pFileLoader;
    std::unique_ptr<Pack> m_pPack;
    std::string m_packFault;
};

} // namespace Framework::DriverKernel::Data::Loader::Blocked
