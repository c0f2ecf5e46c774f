#include "share/sequence/director/operations.h"

#include "share/sequence/iactor.h"

namespace Framework::Sequence::Director {

namespace {

IActor* FindIn(IActor::ITree* tree, std::uint32_t id)
{
    if (tree == nullptr || id == 0)
        return nullptr;
    ActorEntry probe;
    probe.m_Key = id;
    auto* found = tree->Find(&probe);
    return found != nullptr ? found->m_pData->m_Value : nullptr;
}

IActor::ITree* Controlled()
{
    auto* registry = IActor::ITree::IContainer::ms_pInstance;
    return registry != nullptr ? registry->GetControlled() : nullptr;
}

} // namespace

IActor* FindKnown(std::uint32_t id)
{
    auto* registry = IActor::ITree::IContainer::ms_pInstance;
    return registry != nullptr ? FindIn(registry->GetKnown(), id) : nullptr;
}

std::uint32_t CountTargeting(std::uint32_t target)
{
    IActor::ITree* controlled = Controlled();
    if (FindKnown(target) == nullptr || controlled == nullptr)
        return 0;
    std::uint32_t count = 0;
    for (auto* n = controlled->First(); n != nullptr; n = controlled->Next(n)) {
        IActor* actor = n->m_pData->m_Value;
        if (actor != nullptr && actor->GetMemento()->GetTarget() == target)
            ++count;
    }
    return count;
}

std::uint32_t FarthestPursuer(std::uint32_t self, std::uint32_t target)
{
    IActor* goal = FindKnown(target);
    IActor::ITree* controlled = Controlled();
    if (goal == nullptr || controlled == nullptr)
        return 0;
    const auto gx = static_cast<std::int64_t>(static_cast<std::int32_t>(goal->GetStatus()->PosX));
    const auto gy = static_cast<std::int64_t>(static_cast<std::int32_t>(goal->GetStatus()->PosY));
    std::uint32_t farthest = 0;
    std::int64_t longest = 0;
    for (auto* n = controlled->First(); n != nullptr; n = controlled->Next(n)) {
        IActor* actor = n->m_pData->m_Value;
        if (actor == nullptr || n->m_pData->m_Key == self || actor->GetMemento()->GetTarget() != target)
            continue;
        const std::int64_t dx = static_cast<std::int32_t>(actor->GetStatus()->PosX) - gx;
        const std::int64_t dy = static_cast<std::int32_t>(actor->GetStatus()->PosY) - gy;
        const std::int64_t squared = dx * dx + dy * dy;
        if (squared > longest) {
            longest = squared;
            farthest = n->m_pData->m_Key;
        }
    }
    return farthest;
}

void CallOff(std::uint32_t id, std::uint32_t time)
{
    IActor* actor = FindKnown(id);
    if (actor == nullptr)
        return;
    actor->GetMemento()->SetEngaged(0);
    const std::int32_t rest = REST;
    actor->SetMood(&rest);
    auto* modes = Actor::IMode::IContainer::ms_pInstance;
    actor->SetMode(modes != nullptr ? modes->Get(ACTION_EXPLORE) : nullptr, time, 0);
}

void LimitPursuers(std::uint32_t self, std::uint32_t target, std::int32_t maxPursuers, std::uint32_t time)
{
    const auto count = static_cast<std::int64_t>(CountTargeting(target));
    // At most every pursuer, whatever the table's limit.
    std::int64_t excess = count - maxPursuers;
    if (excess > count)
        excess = count;
    for (; excess > 0; --excess) {
        if (const std::uint32_t id = FarthestPursuer(self, target); id != 0)
            CallOff(id, time);
    }
}

} // namespace Framework::Sequence::Director
