#pragma once
// The linked-body construct: the singleton that makes linked bodies through its factories.

#include <memory>
#include <vector>

#include "module/dollstage/doll/linked.h"
#include "module/dollstage/doll/linked/factory.h"

namespace Framework::DollStage::Doll::Linked {

class Construct final : public ILinkedBody::IConstruct {
public:
    // Holds one CFactory; becomes the construct instance.
    Construct();
    // Clears the instance, then frees the factories.
    ~Construct() override;
    Construct(const Construct&) = delete;
    Construct& operator=(const Construct&) = delete;

    // Offers the command to each factory in order; the first body made.
    std::unique_ptr<ILinkedBody> Create(const TDoll::CCreateLinkedBodyCmd& command) override;

private:
    std::vector<std::unique_ptr<Factory::CFactory>> m_Factories;
};

} // namespace Framework::DollStage::Doll::Linked
