#include "module/dollstage/doll/linked/animdesc.h"

#include <tuple>

namespace Framework::DollStage::Doll::Linked {

Framework::Article::Action::IFlyweight::Action::Key ActionKeyOf(const TDoll::AnimationKey& key)
{
    return {static_cast<std::uint8_t>(key.style), static_cast<std::int32_t>(key.kind), key.value};
}

namespace AnimDesc {

CAdapter::CAdapter(const DollCategory& category)
{
    using Framework::Article::Action::IFlyweight;
    IFlyweight::IContainer* table = IFlyweight::IContainer::ms_pInstance;
    if (table == nullptr)
        return;
    m_pCategory = table->Find({static_cast<std::int32_t>(category.kind), category.type});
    if (m_pCategory != nullptr)
        m_strName = m_pCategory->Get()->strName.c_str();
}

const IAnimDesc::Entry* CAdapter::FindEntry(const TDoll::AnimationKey& key) const
{
    return m_pCategory != nullptr ? m_pCategory->Find(ActionKeyOf(key)) : nullptr;
}

const AnimRecord* CAdapter::Find(const TDoll::AnimationKey& key)
{
    const Entry* entry = FindEntry(key);
    if (entry == nullptr)
        return nullptr;
    m_Record.file = entry->strName.c_str();
    m_Record.value1 = static_cast<std::uint32_t>(entry->nValue13);
    m_Record.value2 = static_cast<std::uint32_t>(entry->nValue14);
    return &m_Record;
}

bool Factory::Order::operator()(const DollCategory& a, const DollCategory& b) const
{
    return std::tie(a.kind, a.type) < std::tie(b.kind, b.type);
}

Factory::Factory() { Register(this); }

Factory::~Factory() { Unregister(); }

IAnimDesc* Factory::Get(const DollCategory& category)
{
    std::unique_ptr<CAdapter>& description = m_Descriptions[category];
    if (description == nullptr)
        description = std::make_unique<CAdapter>(category);
    return description.get();
}

void Factory::GiveBack(IAnimDesc*) {}

} // namespace AnimDesc

} // namespace Framework::DollStage::Doll::Linked
