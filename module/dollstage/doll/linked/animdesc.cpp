/*
 * Turns an animation key of a doll category into an animation file name and two accompanying
 * words. Each category has one adapter, which answers from its row of the action table or, while
 * bound, from an action script resource. The factory makes adapters on demand and shares them
 * among callers, so binding a category changes the answers for everybody who already holds its
 * description.
 */
#include "module/dollstage/doll/linked/animdesc.h"

#include <bit>
#include <tuple>

#include "module/driverkernel/data/actionscript.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/wholefile.h"
#include "share/logicobject/article/istyle.h"

namespace Framework::DollStage::Doll::Linked {

Framework::Article::Action::IFlyweight::Action::Key ActionKeyOf(const TDoll::AnimationKey& key)
{
    return {static_cast<std::uint8_t>(key.style), static_cast<std::int32_t>(key.kind), key.value};
}

// Tries the key's own style first, then bare hands, then free, changing nothing else in the key. A
// key that is already bare hands skips that turn and goes straight to free.
const Framework::Article::Action::IFlyweight::Action* FindMotionEntry(const Framework::Article::Action::IFlyweight& category,
                                                                       const TDoll::AnimationKey& key)
{
    using Framework::Article::IStyle;
    Framework::Article::Action::IFlyweight::Action::Key wanted = ActionKeyOf(key);
    if (const auto* own = category.Find(wanted))
        return own;
    for (const std::uint8_t style : {std::uint8_t{IStyle::BAREHANDS}, std::uint8_t{IStyle::FREE}}) {
        if (style == wanted.byVariant)
            continue;
        wanted.byVariant = style;
        if (const auto* other = category.Find(wanted))
            return other;
    }
    return nullptr;
}

namespace AnimDesc {

// The table is consulted only here: an adapter made while there is no table keeps its null row and
// empty name for life.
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

CAdapter::~CAdapter() { ReleaseAction(); }

void CAdapter::ReleaseAction()
{
    using Framework::ResManager::IResource;
    if (m_pAction != nullptr && IResource::IRepository::ms_pInstance != nullptr)
        IResource::IRepository::ms_pInstance->Release(m_pAction);
    m_pAction = nullptr;
}

// A skeleton name alone counts as bound; Find then has no script and answers null instead of
// falling back to the row.
void CAdapter::Bind(const std::string& skeleton, const std::string& action)
{
    using Framework::ResManager::IResource;
    ReleaseAction();
    m_strBoundSkeleton = skeleton;
    IResource::IRepository* repository = IResource::IRepository::ms_pInstance;
    if (!action.empty() && repository != nullptr)
        m_pAction = repository->Request({action, Framework::ResManager::ResourceType::Action});
}

const IAnimDesc::Entry* CAdapter::FindEntry(const TDoll::AnimationKey& key) const
{
    return m_pCategory != nullptr && !IsBound() ? FindMotionEntry(*m_pCategory, key) : nullptr;
}

// Each successful answer points at the one m_Record, so the next Find on this adapter overwrites
// it.
const AnimRecord* CAdapter::Find(const TDoll::AnimationKey& key)
{
    if (IsBound()) {
        auto* unit = dynamic_cast<Framework::ResManager::Resource::Units::Action*>(m_pAction);
        const Framework::DriverKernel::Data::ActionScript* script = unit != nullptr ? unit->GetScript() : nullptr;
        if (script == nullptr)
            return nullptr;
        const auto found = script->GetActions().find(0);
        if (found == script->GetActions().end())
            return nullptr;
        m_Record.file = found->second.firstValue.name;
        // Carries the 32 bits over unchanged; a numeric conversion could alter them.
        m_Record.value1 = std::bit_cast<std::uint32_t>(found->second.firstValue.value);
        m_Record.value2 = found->second.firstNumber;
        return &m_Record;
    }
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

// The lookup inserts an empty slot for a new category, which is filled at once. Adapters are held
// by pointer, so they stay put as the map grows.
CAdapter* Factory::Describe(const DollCategory& category)
{
    std::unique_ptr<CAdapter>& description = m_Descriptions[category];
    if (description == nullptr)
        description = std::make_unique<CAdapter>(category);
    return description.get();
}

IAnimDesc* Factory::Get(const DollCategory& category) { return Describe(category); }

void Factory::Bind(const DollCategory& category, const std::string& skeleton, const std::string& action)
{
    Describe(category)->Bind(skeleton, action);
}

// Nothing to do: descriptions belong to the factory and live until it is destroyed.
void Factory::GiveBack(IAnimDesc*) {}

} // namespace AnimDesc

} // namespace Framework::DollStage::Doll::Linked
