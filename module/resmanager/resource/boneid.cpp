/*
 * Numbers bone names from 1 in order of first request; a name asked for again keeps its number.
 */
#include "module/resmanager/resource/boneid.h"

namespace Framework::ResManager::Resource {

BoneID::BoneID() { Register(this); }

BoneID::~BoneID() { Unregister(); }

int BoneID::GetId(const std::string& name)
{
    const auto next = static_cast<std::int32_t>(m_Ids.size() + 1);
    return m_Ids.emplace(name, next).first->second;
}

} // namespace Framework::ResManager::Resource
