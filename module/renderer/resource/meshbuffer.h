#pragma once
// The cache of uploaded mesh vertices and indices.

#include <vector>

namespace Framework::ResManager::Resource::Units {
struct MeshSubset;
}

class IMeshBuffer {
public:
    virtual ~IMeshBuffer() = default;
    // Drops what was uploaded for the subsets of a mesh that has gone; the pointers are only
    // compared, never followed.
    virtual void Forget(const std::vector<const Framework::ResManager::Resource::Units::MeshSubset*>& subsets) = 0;
};

namespace MeshBuffer {

class Provider final : public IMeshBuffer {
public:
    // Nothing is uploaded yet, so nothing is dropped.
    void Forget(const std::vector<const Framework::ResManager::Resource::Units::MeshSubset*>&) override {}
};

} // namespace MeshBuffer
