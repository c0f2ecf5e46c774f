#pragma once
// The notice that a mesh unit has gone: the renderer drops what it built for the listed subsets.

#include <utility>
#include <vector>

#include "module/system/message/message.h"

namespace Framework::ResManager::Resource::Units {
struct MeshSubset;
}

class CMeshResDeletedMsg final : public Framework::System::Message::Pooled<CMeshResDeletedMsg, 0x000C0002> {
public:
    explicit CMeshResDeletedMsg(std::vector<const Framework::ResManager::Resource::Units::MeshSubset*> subsets)
        : m_vecSubsets(std::move(subsets))
    {
    }

    // The gone mesh's subsets in order. They are freed before the message is delivered: compare
    // them, never follow them.
    std::vector<const Framework::ResManager::Resource::Units::MeshSubset*> m_vecSubsets;
};
