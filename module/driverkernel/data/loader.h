#pragma once
// The data loader: finds game files in the pack or as loose files.

#include "framework/common/singleton.h"

namespace Framework::DriverKernel::Data {

class ILoader : public Framework::Common::Singleton<ILoader> {
public:
    virtual ~ILoader() = default;
    // Opens the pack; until then only loose files are read.
    virtual void EnablePack() = 0;
    // True once the pack has been opened.
    virtual bool IsPackEnabled() const = 0;
};

} // namespace Framework::DriverKernel::Data

namespace Framework::DriverKernel::Data::Loader::Blocked {

class Provider : public ILoader {
public:
    Provider();
    ~Provider() override;
    void EnablePack() override;
    bool IsPackEnabled() const override { return m_packEnabled; }

private:
    bool m_packEnabled = false;
};

} // namespace Framework::DriverKernel::Data::Loader::Blocked
