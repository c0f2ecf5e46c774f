/*
 * Keeps a linked body's loaded meshes with their texture packs and turns them into render parts
 * each frame. Adding or removing meshes changes the entry list and then refills the intersection
 * strategy, which answers the picking and ground questions. Before the parts are collected, the
 * owning gate body's top status may cover what the entries show; backups matched by index bring
 * that back once the status is gone. The owner has to be set before meshes are added, because
 * their own statuses are looked up at that moment.
 */
#include "module/dollstage/doll/linked/mesh.h"

#include <bit>
#include <cassert>
#include <utility>

#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/helper/subresource.h"
#include "module/resmanager/resource/units/mesh.h"
#include "module/resmanager/resource/units/texturepack.h"
#include "module/system/util/util.h"

namespace Framework::DollStage::Doll::Linked::Mesh {

namespace {

using Framework::ResManager::IResource;
using Framework::ResManager::Resource::Units::MeshDummyEntry;
using Framework::ResManager::Resource::Units::TexturePack;
using MeshUnit = Framework::ResManager::Resource::Units::Mesh;
using Framework::ResManager::Resource::Units::Helper::GiveBack;

// The part list of FindEntry that holds the extra parts.
constexpr std::int32_t kMeshExtraParts = 2;

// A part's colour: opaque white (a colour alpha below 0xFF queues the part as translucent).
constexpr std::uint32_t kPartColor = 0xFFFFFFFF;

// A part with every field zero. Each frame's parts start as a copy of it: a copy is a few vector
// moves, where value-initialising a part in place zero-fills it with a slow string store.
const SMeshPart kBlankPart{};

// Whether the mesh has a part of that name in the list.
bool HasPart(const MeshUnit& mesh, const std::string& part, std::int32_t list)
{
    switch (list) {
    case kSkinParts:
        return mesh.FindSkinPart(part) != nullptr;
    case kDummyParts:
        return mesh.FindDummyPart(part) != nullptr;
    // Any value other than the skin and dummy lists searches the extra parts, kMeshExtraParts
    // included.
    default:
        return mesh.FindExtraPart(part) != nullptr;
    }
}

// The overlay the renderer draws for a mesh status.
SEdgeOverlay OverlayOf(const MeshStatus& status)
{
    SEdgeOverlay overlay;
    overlay.kind = status.id;
    overlay.blend = status.blend;
    overlay.outline = status.backprint;
    overlay.color = status.color;
    overlay.scale = status.size;
    overlay.scrollDirection = {status.directionX, status.directionZ};
    overlay.scrollSpeed = status.value;
    overlay.texture = status.texture;
    return overlay;
}

// Gives back the mesh and texture pack the entry holds.
void GiveBackEntry(LinkedMeshEntry& entry)
{
    IResource* mesh = entry.mesh;
    IResource* pack = entry.texturePack;
    GiveBack(mesh);
    GiveBack(pack);
    // FirstWith and GetBounds dereference the mesh unchecked, so an entry emptied here must leave
    // the list before either runs again.
    entry.mesh = nullptr;
    entry.texturePack = nullptr;
}

} // namespace

Math::Box SubsetBounds(const MeshUnit& mesh)
{
    if (mesh.GetSubsetCount() == 0)
        return {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    // Starts from the first subset's own box, so the union holds nothing but real subsets; the
    // loop therefore begins at 1.
    Math::Box box{mesh.GetSubset(0)->vBoxMin, mesh.GetSubset(0)->vBoxMax};
    for (std::uint32_t index = 1; index < mesh.GetSubsetCount(); ++index) {
        const auto* subset = mesh.GetSubset(index);
        box = Math::BoxUnion(box, {subset->vBoxMin, subset->vBoxMax});
    }
    return box;
}


SMeshPart PartOf(const LinkedMeshEntry& entry)
{
    SMeshPart part = kBlankPart;
    part.mesh = entry.mesh;
    part.texturePack = entry.texturePack;
    part.twoSided = entry.twoSided;
    part.color = kPartColor;
    part.scale = entry.scale;
    part.lightingDirection = entry.lightingDirection;
    // Both the flag and the pointer are needed: ApplyStatuses can switch the flag off while the
    // entry still holds its status.
    if (entry.hasStatus != 0 && entry.status != nullptr) {
        part.hasOverlay = 1;
        part.overlay = OverlayOf(*entry.status);
    }
    return part;
}

CMesh::CMesh(std::unique_ptr<IIntersect> intersect) : m_pIntersect(std::move(intersect))
{
    // The other methods, and the destructor through Clear, use the strategy without a null check.
    assert(m_pIntersect != nullptr && "m_pIntersect != NULL");
}

CMesh::~CMesh() { Clear(); }

bool CMesh::Intersect(const IntersectQuery& ray, PickResult& hit) { return m_pIntersect->Intersect(ray, hit); }

void CMesh::Collect(SMeshBody& record)
{
    // Must come before the loop, since PartOf reads the status flag and pointer that this may
    // change.
    ApplyStatuses();
    // Parts are appended to those already in the record, so their count is included in the
    // reservation.
    record.parts.reserve(record.parts.size() + m_Entries.size());
    for (const LinkedMeshEntry& entry : m_Entries)
        record.parts.push_back(PartOf(entry));
}

void CMesh::GetBounds(Math::Box& box)
{
    box = {};
    for (std::size_t index = 0; index < m_Entries.size(); ++index) {
        const LinkedMeshEntry& entry = m_Entries[index];
        Math::Box scaled = SubsetBounds(*entry.mesh);
        // The box is scaled about the mesh's origin: a mesh without subsets and a scale of 2 gives
        // -1 to 1.
        scaled.low *= entry.scale;
        scaled.high *= entry.scale;
        // The first box replaces the zero box instead of joining it; otherwise a lone box from 2
        // to 3 would grow to 0 to 3.
        box = index == 0 ? scaled : Math::BoxUnion(box, scaled);
    }
}

bool CMesh::FindLine(std::vector<Math::Vector3>& points, const std::string& part)
{
    const LinkedMeshEntry* entry = FirstWith(part, kDummyParts);
    if (entry == nullptr)
        return false;
    // FirstWith has just found the part in this mesh, so the second lookup is dereferenced
    // directly. On failure the caller's points stay untouched.
    points = entry->mesh->FindDummyPart(part)->Points();
    return true;
}

bool CMesh::CopySkinPart(SkinPart& out, const std::string& part)
{
    const LinkedMeshEntry* entry = FirstWith(part, kSkinParts);
    if (entry == nullptr)
        return false;
    out = *entry->mesh->FindSkinPart(part);
    return true;
}

bool CMesh::CopyExtraPart(ExtraPart& out, const std::string& part)
{
    const LinkedMeshEntry* entry = FirstWith(part, kMeshExtraParts);
    if (entry == nullptr)
        return false;
    out = *entry->mesh->FindExtraPart(part);
    return true;
}

bool CMesh::FindEntry(LinkedMeshEntry& out, const std::string& part, std::int32_t list)
{
    const LinkedMeshEntry* entry = FirstWith(part, list);
    if (entry == nullptr)
        return false;
    out = *entry;
    return true;
}

bool CMesh::HasGround() { return m_pIntersect->HasGround(); }

void CMesh::AddMeshes(const std::vector<MeshPartDesc>& parts)
{
    IGateBody* gate = OwnerGate();
    for (const MeshPartDesc& desc : parts) {
        IResource* mesh = Framework::ResManager::LoadMesh(desc.mesh);
        IResource* pack = Framework::ResManager::LoadTexturePack(desc.texturePack);
        auto* meshUnit = dynamic_cast<MeshUnit*>(mesh);
        auto* packUnit = dynamic_cast<TexturePack*>(pack);
        // A failed load and a resource of the wrong type both end as null after the cast. An entry
        // needs both halves, so whichever one did load is given back and the descriptor is
        // skipped.
        if (meshUnit == nullptr || packUnit == nullptr) {
            GiveBack(mesh);
            GiveBack(pack);
            continue;
        }
        LinkedMeshEntry& entry = m_Entries.emplace_back();
        entry.mesh = meshUnit;
        entry.texturePack = packUnit;
        entry.twoSided = desc.twoSided;
        entry.part = desc.part;
        entry.scale = desc.scale;
        entry.lightingDirection = desc.lightingDirection;
        // A status id of zero or less means none, and an id the gate doesn't know leaves the entry
        // without a status.
        if (gate != nullptr && desc.status > 0) {
            if (MeshStatusRef status = gate->FindStatus(desc.status)) {
                entry.hasStatus = 1;
                entry.status = std::move(status);
                m_bHasStatuses = 1;
            }
        }
    }
    // Done once after the whole batch, as each rebuild feeds every mesh to the strategy again.
    Rebuild();
}

void CMesh::RemoveMeshes(const std::vector<MeshPartDesc>& parts)
{
    for (const MeshPartDesc& desc : parts) {
        // Stock names are compared in normalised form, so the descriptor's name is normalised
        // first.
        const std::string name = Framework::ResManager::NormalizeName(desc.mesh);
        for (auto entry = m_Entries.begin(); entry != m_Entries.end(); ++entry) {
            if (entry->mesh->GetStock().strName == name) {
                GiveBackEntry(*entry);
                m_Entries.erase(entry);
                // Each descriptor removes at most one entry, the first with its mesh name: of two
                // entries sharing a mesh, one descriptor leaves the second. The erase also
                // invalidates the iterator, so the loop can't go on.
                break;
            }
        }
    }
    Rebuild();
}

void CMesh::Clear()
{
    for (LinkedMeshEntry& entry : m_Entries)
        GiveBackEntry(entry);
    m_Entries.clear();
    m_bHasStatuses = 0;
    m_pIntersect->Clear();
}

void CMesh::SetOwner(IBody* owner)
{
    m_pOwner = owner;
    // Every body of the gate kind is a gate body.
    m_pOwnerGate = owner != nullptr && owner->GetKind() == kBodyGate ? static_cast<IGateBody*>(owner) : nullptr;
}

void CMesh::ApplyStatuses()
{
    const IGateBody* gate = OwnerGate();
    if (gate == nullptr)
        return;
    // Nothing laid, nothing to restore and no status to clear: the common frame.
    if (m_bApplied == 0 && m_bHasStatuses == 0 && !gate->HasTopStatus())
        return;
    // On a split gate the entries' overlays are switched off by flag alone, and this is decided
    // before any top status is considered.
    if (gate->IsSplit() && m_bHasStatuses != 0) {
        for (LinkedMeshEntry& entry : m_Entries)
            entry.hasStatus = 0;
        return;
    }
    std::uint8_t id = 0;
    if (MeshStatusRef active = gate->GetTopStatus(id); gate->HasTopStatus() && active != nullptr) {
        if (m_bApplied == 0)
            m_Backups.clear();
        // A status that names a part is laid only when some mesh has a dummy part of that name.
        if (!active->part.empty() && FirstWith(active->part, kDummyParts) == nullptr)
            return;
        // Backups are taken only on the change from uncovered to covered. If one top status
        // follows another, a second backup would save the first covering status as the entries'
        // own. With entries showing A and nothing, the backups stay {1, A} and {0, null}
        // throughout.
        if (m_bApplied == 0) {
            for (const LinkedMeshEntry& entry : m_Entries)
                m_Backups.push_back({entry.hasStatus, entry.status});
        }
        for (LinkedMeshEntry& entry : m_Entries) {
            entry.hasStatus = 1;
            entry.status = active;
        }
        m_bApplied = 1;
        return;
    }
    // From here on no top status is active, so only entries still covered have something to
    // restore.
    if (m_bApplied == 0)
        return;
    // Backups pair with entries by index alone, so restoring needs equal counts.
    if (m_Backups.size() != m_Entries.size()) {
        Util::NullLog("RenderMesh 와 MeshStatus 의 개수가 서로 다릅니다.");
        return;
    }
    for (std::size_t index = 0; index < m_Entries.size(); ++index) {
        m_Entries[index].hasStatus = m_Backups[index].hasStatus;
        m_Entries[index].status = std::move(m_Backups[index].status);
    }
    m_Backups.clear();
    m_bApplied = 0;
}

const LinkedMeshEntry* CMesh::FirstWith(const std::string& part, std::int32_t list) const
{
    for (const LinkedMeshEntry& entry : m_Entries)
        if (HasPart(*entry.mesh, part, list))
            return &entry;
    return nullptr;
}

void CMesh::Rebuild()
{
    // The strategy is emptied first, so meshes that stayed in the list aren't added twice.
    m_pIntersect->Clear();
    for (const LinkedMeshEntry& entry : m_Entries)
        m_pIntersect->AddMesh(entry.mesh);
}

} // namespace Framework::DollStage::Doll::Linked::Mesh
