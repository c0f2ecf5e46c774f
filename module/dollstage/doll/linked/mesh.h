#pragma once
// The mesh list of a linked body.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/dollstage/doll/linked.h"

namespace Framework::ResManager::Resource::Units {
class Mesh;
}

namespace Framework::DollStage::Doll::Linked::Mesh {

// The box of the mesh's render subsets; the box from -0.5 to 0.5 for a mesh without any.
Math::Box SubsetBounds(const Framework::ResManager::Resource::Units::Mesh& mesh);
// The frame's part of the entry: its mesh, texture pack, flags and scale in opaque white, with the
// overlay of its mesh status when it shows one.
SMeshPart PartOf(const LinkedMeshEntry& entry);

// The meshes of one linked body, loaded by name, with the mesh statuses of the gate body above
// laid on them and an intersection strategy over them.
class CMesh final : public IMesh {
public:
    // An empty list over the strategy (owned; required).
    explicit CMesh(std::unique_ptr<IIntersect> intersect);
    ~CMesh() override;
    CMesh(const CMesh&) = delete;
    CMesh& operator=(const CMesh&) = delete;

    bool Intersect(const IntersectQuery& ray, PickResult& hit) override;
    void Collect(SMeshBody& record) override;
    // A mesh without render subsets counts as the box from -0.5 to 0.5; an empty list gives the
    // empty box at the origin.
    void GetBounds(Math::Box& box) override;
    bool FindLine(std::vector<Math::Vector3>& points, const std::string& part) override;
    bool CopySkinPart(SkinPart& out, const std::string& part) override;
    bool CopyExtraPart(ExtraPart& out, const std::string& part) override;
    bool FindEntry(LinkedMeshEntry& out, const std::string& part, std::int32_t list) override;
    bool HasGround() override;
    // A descriptor's mesh status is taken from the owner's table when the owner is a gate body.
    void AddMeshes(const std::vector<MeshPartDesc>& parts) override;
    void RemoveMeshes(const std::vector<MeshPartDesc>& parts) override;
    void Clear() override;
    // The owner's kind is looked at once here, not every frame.
    void SetOwner(IBody* owner) override;

    const std::vector<LinkedMeshEntry>& GetEntries() const { return m_Entries; }
    IBody* GetOwner() const { return m_pOwner; }

private:
    // What an entry showed before the doll's active status covered it.
    struct Backup {
        std::uint8_t hasStatus = 0;
        MeshStatusRef status;
    };

    // The owner as a gate body, or null.
    IGateBody* OwnerGate() const { return m_pOwnerGate; }
    // Lays the owner's active status on every entry, or gives the entries back what they showed.
    void ApplyStatuses();
    // The first entry whose mesh has a part of that name in the list (as FindEntry), or null.
    const LinkedMeshEntry* FirstWith(const std::string& part, std::int32_t list) const;
    // Clears the strategy and gives it every entry's mesh again.
    void Rebuild();

    IBody* m_pOwner = nullptr;
    IGateBody* m_pOwnerGate = nullptr;  // the owner when it is a gate body
    std::unique_ptr<IIntersect> m_pIntersect;
    std::vector<LinkedMeshEntry> m_Entries;
    std::vector<Backup> m_Backups;
    std::uint8_t m_bApplied = 0;
    std::uint8_t m_bHasStatuses = 0;
};

} // namespace Framework::DollStage::Doll::Linked::Mesh
