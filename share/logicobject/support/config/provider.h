#pragma once
// The game constants and the name and value texts of the last file read.

#include <memory>

#include "framework/common/catalogue.h"
#include "share/logicobject/support/iconfig.h"

namespace Framework::Support::Config {

class Provider final : public IConfig {
public:
    // The defaults; registers the instance.
    Provider();
    // Clears the instance, then drops the texts.
    ~Provider() override;

    const ConfigRecord* Get() const override { return &m_Record; }
    bool Load(Framework::IStorage::IReader* reader) override;
    bool Set(const ConfigRecord& record) override;

    static constexpr int kLineMissing = 300;

private:
    using Texts = Framework::Common::Catalogue::ConfigTable;

    ConfigRecord m_Record;
    std::unique_ptr<Texts::Pool> m_pPairs;
    std::unique_ptr<Texts::Tree> m_pTexts;
};

} // namespace Framework::Support::Config
