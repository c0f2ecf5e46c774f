/*
 * Makes linked bodies by asking its factories in turn until one succeeds, and serves as the
 * registered instance from construction to destruction. A null result means none made a body.
 */
#include "module/dollstage/doll/linked/construct.h"

namespace Framework::DollStage::Doll::Linked {

Construct::Construct()
{
    m_Factories.push_back(std::make_unique<Factory::CFactory>());
    Register(this);
}

Construct::~Construct()
{
    Unregister();
    m_Factories.clear();
}

std::unique_ptr<ILinkedBody> Construct::Create(const TDoll::CCreateLinkedBodyCmd& command)
{
    for (const auto& factory : m_Factories)
        if (std::unique_ptr<ILinkedBody> body = factory->CreateBody(command))
            return body;
    return nullptr;
}

} // namespace Framework::DollStage::Doll::Linked
