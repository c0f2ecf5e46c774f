// The tool object containers: the entries with their dolls, the edit operations, and the object
// and effect files.

#include <bit>
#include <cmath>
#include <numbers>

#include "module/dollstage/message/dollcommand.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/idfactory.h"
#include "module/modelcenter/environment/environment.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolimplement.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/toolobject/toolobject.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/map.h"
#include "module/resmanager/resource/units/mapside.h"
#include "module/system/math/math_util.h"
#include "module/system/util/util.h"
#include "platform/debug.h"
#include "share/collision/facade.h"

namespace {

using Framework::ResManager::IResource;
using Framework::ResManager::ResourceType;
using ObjectUnit = Framework::ResManager::Resource::Units::MapObject;
using EffectUnit = Framework::ResManager::Resource::Units::MapEffect;
using ObjectRecord = Framework::DriverKernel::Data::MapObjectRecord;
using EffectRecord = Framework::DriverKernel::Data::MapEffectRecord;

// SaveFile builds its unit under this name in the repository and drops it after writing, so the
// name must not match a real map file.
constexpr const char* kObjectTemporary = "___mapobjectres___";
constexpr const char* kEffectTemporary = "___mapeffectres___";
constexpr const char* kEmptyObjectName = "        [MapObject Loading] empty filename";
// Ids of the ID factory's kind 0.
constexpr std::uint32_t kToolObjectIdKind = 0;

// Null while no kernel exists. Append then adds nothing, while the delete paths still clear their
// entries and skip the id release.
IIDFactory* ToolObjectIds()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetIDFactory() : nullptr;
}

IResource::IRepository* ToolObjectRepository() { return IResource::IRepository::ms_pInstance; }

// The unit of the key loaded now, with one reference; null when none of the class loads.
template <typename Unit>
Unit* LoadToolObjectUnit(const std::string& name, ResourceType type)
{
    // The callers pass names on without checking for a repository, so a null result also covers
    // that case.
    if (ToolObjectRepository() == nullptr || name.empty())
        return nullptr;
    IResource* unit = ToolObjectRepository()->Load({name, type});
    auto* typed = dynamic_cast<Unit*>(unit);
    // A unit of another class still carries the reference taken by Load. It is given back here
    // because the caller sees null and has nothing to release.
    if (typed == nullptr && unit != nullptr)
        ToolObjectRepository()->Release(unit);
    return typed;
}

// Looks into the zones because a zone may be listed with no records in it. LoadFile uses the
// answer to decide whether the current entries may be replaced.
template <typename Unit>
bool HasRecords(const Unit& unit)
{
    for (const auto& [zone, records] : unit.GetZoneList()) {
        if (!records.empty())
            return true;
    }
    return false;
}

// The record's position is flat, so its y becomes the entry's z. Height and scale are floats
// stored as the bits of 32-bit integers: firstValue 0x3F800000 gives height 1.0, where a numeric
// cast would give 1065353216.
void PlaceEntry(const Framework::DriverKernel::Data::Placement& record, ToolObjectEntry& entry)
{
    entry.position = {record.position.x, std::bit_cast<float>(record.firstValue), record.position.y};
    entry.rotation = record.orientation;
    entry.scale = std::bit_cast<float>(record.secondValue);
}

// Exact inverse of PlaceEntry. A field added to one must be added to the other, or saving and
// loading again would lose it.
void PlaceRecord(const ToolObjectEntry& entry, Framework::DriverKernel::Data::Placement& record)
{
    record.position = {entry.position.x, entry.position.z};
    record.orientation = entry.rotation;
    record.firstValue = std::bit_cast<std::uint32_t>(entry.position.y);
    record.secondValue = std::bit_cast<std::uint32_t>(entry.scale);
}

void PrintToolObjectLine(const std::string& line)
{
    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->PrintConsole(line);
}

// The entry of a record; false for an object record whose name is empty (reported on the console)
// or refused by the file-name check.
bool ToEntry(const ObjectRecord& record, ToolObjectEntry& entry)
{
    if (record.name.empty()) {
        PrintToolObjectLine(kEmptyObjectName);
        return false;
    }
    // Both checks run before the entry is filled, so a refused record leaves it untouched.
    if (!MaptoolFile::IsAccepted(record.name))
        return false;
    PlaceEntry(record, entry);
    entry.name = record.name;
    return true;
}

// An effect has no file name to check, so this overload accepts every record. The last three
// values land in parameters 4 to 6, which ShowEffectDoll reads back as float bits.
bool ToEntry(const EffectRecord& record, ToolObjectEntry& entry)
{
    PlaceEntry(record, entry);
    for (std::size_t i = 0; i < 4; ++i)
        entry.parameters[i] = static_cast<std::int32_t>(record.values[i]);
    for (std::size_t i = 0; i < 3; ++i)
        entry.parameters[4 + i] = static_cast<std::int32_t>(record.lastValues[i]);
    return true;
}

// Overload chosen by the record type, which lets SaveFile use one loop for both kinds. The entry's
// flag and value are not written.
void ToRecord(const ToolObjectEntry& entry, ObjectRecord& record)
{
    PlaceRecord(entry, record);
    record.name = entry.name;
}

void ToRecord(const ToolObjectEntry& entry, EffectRecord& record)
{
    PlaceRecord(entry, record);
    // The cast to unsigned keeps the bit pattern: -1 is stored as 4294967295 and returns as -1 in
    // ToEntry.
    for (std::size_t i = 0; i < 4; ++i)
        record.values[i] = static_cast<std::uint32_t>(entry.parameters[i]);
    for (std::size_t i = 0; i < 3; ++i)
        record.lastValues[i] = static_cast<std::uint32_t>(entry.parameters[4 + i]);
}

// What each unit's file is: its resource type, record, temporary name and the repository's
// create operation.
template <typename Unit>
struct UnitFile;

// The general template has no definition, so LoadFile, SaveFile or ImportFile for a unit type
// without a specialization fails to compile.
template <>
struct UnitFile<ObjectUnit> {
    using Record = ObjectRecord;
    static constexpr ResourceType kType = ResourceType::MapObject;
    static constexpr const char* kTemporary = kObjectTemporary;
    static constexpr void (IResource::IRepository::*kCreate)(const std::string&) =
        &IResource::IRepository::CreateMapObject;
};

template <>
struct UnitFile<EffectUnit> {
    using Record = EffectRecord;
    static constexpr ResourceType kType = ResourceType::MapEffect;
    static constexpr const char* kTemporary = kEffectTemporary;
    static constexpr void (IResource::IRepository::*kCreate)(const std::string&) =
        &IResource::IRepository::CreateMapEffect;
};

// Whether the record lies in the closed window sx <= x <= sx + sw, sy <= z <= sy + sh.
bool InWindow(const Platform::Vector2& position, float sx, float sy, float sw, float sh)
{
    // The position's y is compared with the z range. Both edges count as inside, so x = 10 lies in
    // the window from 0 with width 10 and also in the one from 10.
    return position.x >= sx && position.x <= sx + sw && position.y >= sy && position.y <= sy + sh;
}

// Makes the temporary unit of the type empty under the name (a unit left there is removed first)
// and loads it.
template <typename Unit>
Unit* CreateTemporary(const char* name, ResourceType type, void (IResource::IRepository::*create)(const std::string&))
{
    IResource::IRepository* repository = ToolObjectRepository();
    if (repository == nullptr)
        return nullptr;
    repository->Remove({name, type});
    (repository->*create)(name);
    return LoadToolObjectUnit<Unit>(name, type);
}

// Counterpart of CreateTemporary: gives back the reference its load took, then removes the name
// from the repository. The caller must not use the unit afterwards.
void DropTemporary(IResource* unit, const char* name, ResourceType type)
{
    if (ToolObjectRepository() == nullptr)
        return;
    if (unit != nullptr)
        ToolObjectRepository()->Release(unit);
    ToolObjectRepository()->Remove({name, type});
}

} // namespace

// ---- The common base ----

CToolObjectContainer::~CToolObjectContainer() { DeleteAll(); }

// Linear search; null when the id is not in this container. The pointer leads into m_Entries, so
// it holds only until an entry is appended or erased.
const ToolObjectEntry* CToolObjectContainer::Find(std::uint32_t dollId) const
{
    for (const ToolObjectEntry& entry : m_Entries) {
        if (entry.dollId == dollId)
            return &entry;
    }
    return nullptr;
}

// Casting const away is sound here because this method is not const and the entries belong to the
// container.
ToolObjectEntry* CToolObjectContainer::FindEntry(std::uint32_t dollId)
{
    return const_cast<ToolObjectEntry*>(Find(dollId));
}

// Posts the request and leaves the entry and its id alone. The delete paths release the id
// themselves, while the Show helpers reuse it for the new doll.
void CToolObjectContainer::DestroyDoll(std::uint32_t dollId) { PostMessageToKernel(new CDestroyDollMsg(dollId)); }

// Together with StopDoll this serves kShow: the doll is kept and just receives an animation
// command, so its id and entry stay valid.
void CToolObjectContainer::ResumeDoll(std::uint32_t dollId)
{
    auto* command = new CDollCommandMsg(dollId);
    command->Add(std::make_unique<TDoll::CAnimationCmd>());
    PostMessageToKernel(command);
}

void CToolObjectContainer::StopDoll(std::uint32_t dollId)
{
    auto* command = new CDollCommandMsg(dollId);
    command->Add(std::make_unique<TDoll::CStopAnimationCmd>());
    PostMessageToKernel(command);
}

void CToolObjectContainer::ShowEditorDoll(const ToolObjectEntry& entry)
{
    // The doll is rebuilt under the same id, so the destroy message has to be posted before the
    // create message.
    DestroyDoll(entry.dollId);
    auto* create = new CCreateEditorDollMsg(entry.dollId);
    create->m_nSubKind = 1;
    create->m_nValue = 1;
    create->m_fPosition[0] = entry.position.x;
    // This message takes a flat position, with z in the second element and the height in a field
    // of its own. The effect message below takes x, y and z together.
    create->m_fPosition[1] = entry.position.z;
    create->m_Rotation = entry.rotation;
    create->m_fHeight = entry.position.y;
    create->m_fScale = entry.scale;
    create->m_nDollType = CCreateEditorDollMsg::kEditorDoll;
    create->m_byByte = entry.flag;
    create->m_nFirstInt = entry.value;
    create->m_strObjectName = entry.name;
    create->m_nSecondInt = 0;
    PostMessageToKernel(create);
}

void CToolObjectContainer::ShowEffectDoll(const ToolObjectEntry& entry)
{
    DestroyDoll(entry.dollId);
    auto* create = new Framework::DollStage::Message::Effect::Create(entry.dollId);
    create->m_dwFirst = 0;
    create->m_fPosition[0] = entry.position.x;
    create->m_fPosition[1] = entry.position.y;
    create->m_fPosition[2] = entry.position.z;
    create->m_Rotation = entry.rotation;
    // The field is an integer, so the scale travels as its bits and is not rounded.
    create->m_dwSecond = std::bit_cast<std::uint32_t>(entry.scale);
    // Parameter layout: 0 is the effect, 1 the scene, 2 the lifetime, 3 the fly time, and 4 to 6
    // the offset.
    create->m_dwEffect = static_cast<std::uint32_t>(entry.parameters[0]);
    create->m_nScene = entry.parameters[1];
    create->m_nLifetime = entry.parameters[2];
    create->m_nFlyTime = entry.parameters[3];
    // The offsets are floats held as integer bits: 1056964608 (0x3F000000) becomes 0.5.
    for (std::size_t axis = 0; axis < 3; ++axis)
        create->m_fOffset[axis] = std::bit_cast<float>(entry.parameters[4 + axis]);
    PostMessageToKernel(create);
}

void CToolObjectContainer::Append(ToolObjectEntry entry)
{
    IIDFactory* ids = ToolObjectIds();
    // Without an id the doll could not be addressed later, so the entry is dropped.
    if (ids == nullptr)
        return;
    // An id already in the entry is overwritten. It must be set before Show, because the doll is
    // created under it. The push_back may move the storage, so pointers from Find are stale after
    // this call.
    entry.dollId = ids->Generate(kToolObjectIdKind, __FILE__, __LINE__);
    m_Entries.push_back(std::move(entry));
    Show(m_Entries.back());
}

// Runs for kDeleteAll, before a file's entries replace the current ones, and from the destructor.
// Dolls are asked to go even when no ID factory is left to take the ids back.
void CToolObjectContainer::DeleteAll()
{
    for (const ToolObjectEntry& entry : m_Entries) {
        DestroyDoll(entry.dollId);
        if (IIDFactory* ids = ToolObjectIds())
            ids->Release(__FILE__, __LINE__, kToolObjectIdKind, entry.dollId);
    }
    m_Entries.clear();
}

// Remembers the command's file name, and an empty name means the last one: after loading a file, a
// save without a name writes to that file. A refused name returns false and leaves the remembered
// one unchanged. False also when no name was ever given.
bool CToolObjectContainer::TakeFileName(const ToolObjectCommand& command)
{
    if (!command.m_strFileName.empty()) {
        if (!MaptoolFile::IsAccepted(command.m_strFileName))
            return false;
        m_strFileName = command.m_strFileName;
    }
    return !m_strFileName.empty();
}

bool CToolObjectContainer::ExecuteCommon(const ToolObjectCommand& command, bool snap)
{
    // The manager hands every command to both containers, so the kind must match here; otherwise
    // both would load or save the same file.
    if (command.m_nOperation == kLoad || command.m_nOperation == kSave)
        return command.m_nKind == GetKind() && (command.m_nOperation == kLoad ? Load(command) : Save(command));
    if (command.m_nOperation == kShow) {
        for (const ToolObjectEntry& entry : m_Entries) {
            if (command.m_bVisible)
                ResumeDoll(entry.dollId);
            else
                StopDoll(entry.dollId);
        }
        // Shown or stopped, the result is false, since no entry has changed. The effect container
        // replaces this result with true.
        return false;
    }
    if (command.m_nOperation == kDeleteAll) {
        DeleteAll();
        return true;
    }
    // The edits of a single entry are numbered from kDelete to kRotate. A new one has to get a
    // number inside that range to pass this check.
    if (command.m_nOperation < kDelete || command.m_nOperation > kRotate)
        return false;
    // A doll of the other container is not found here, so just the container that owns the picked
    // doll carries out the edit.
    ToolObjectEntry* entry = FindEntry(command.m_dwPickedDoll);
    if (entry == nullptr)
        return false;
    const float lastX = static_cast<float>(command.m_nLastX);
    const float lastY = static_cast<float>(command.m_nLastY);
    const float currentX = static_cast<float>(command.m_nCurrentX);
    const float currentY = static_cast<float>(command.m_nCurrentY);
    // The drag's length, made negative when the mouse went down the screen.
    const auto signedDrag = [&command](float factor) {
        const float d = static_cast<float>(
            Math::Distance2D(command.m_nLastX, command.m_nLastY, command.m_nCurrentX, command.m_nCurrentY));
        // A drag of 10 pixels straight down gives -10, which lifts by -0.1 (factor 0.01) or scales
        // by -0.01 (factor 0.001). A purely horizontal drag counts as positive.
        return (command.m_nLastY < command.m_nCurrentY ? -d : d) * factor;
    };
    switch (command.m_nOperation) {
    case kDelete: {
        const std::uint32_t id = entry->dollId;
        DestroyDoll(id);
        if (IIDFactory* ids = ToolObjectIds())
            ids->Release(__FILE__, __LINE__, kToolObjectIdKind, id);
        // The entry points into the vector's storage, so its distance from data() is its index: 2
        // for the third entry. The erase comes last because it invalidates the pointer.
        m_Entries.erase(m_Entries.begin() + (entry - m_Entries.data()));
        return true;
    }
    case kMove: {
        const C3DCamera* camera = EnvironmentCamera();
        // Without a camera the distance is 0, so the entry keeps its position but is still shown
        // again.
        const float yaw = camera != nullptr ? camera->GetHorizontalAngle() : 0.0f;
        const float r = camera != nullptr ? camera->GetDistance() : 0.0f;
        const Platform::Vector2 a = Math::DirectionFromYaw(yaw);
        // 1.57 is about a quarter turn in radians, so b stands at right angles to a. Horizontal
        // mouse movement goes along b and vertical movement along a, which makes the drag follow
        // the view.
        const Platform::Vector2 b = Math::DirectionFromYaw(yaw + 1.57f);
        // The step grows with the camera distance, so a drag covers more ground from far away. At
        // distance 500, 10 pixels to the left move the entry 10 * 500 * 0.001 = 5 units along b.
        entry->position.x += b.x * (lastX - currentX) * r * 0.001f + a.x * (currentY - lastY) * r * 0.001f;
        entry->position.z += b.y * (lastX - currentX) * r * 0.001f + a.y * (currentY - lastY) * r * 0.001f;
        break;
    }
    case kLift:
        entry->position.y += signedDrag(0.01f);
        break;
    case kScale:
        entry->scale += signedDrag(0.001f);
        break;
    case kRotate: {
        // An axis other than X, Y or Z turns nothing (a zero axis has no rotation).
        if (command.m_nAxis < 1 || command.m_nAxis > 3)
            return false;
        // Dragging left or up turns one way, right or down the other, at 0.01 radians per pixel.
        // Equal amounts up and right cancel out.
        float angle = (lastY - currentY) * 0.01f + (lastX - currentX) * 0.01f;
        // With snap, the drag gives just the direction and the turn is a fixed pi / 18, or 10
        // degrees. One pixel (0.01) is ignored, while two pixels to the left (0.02) turn by +10
        // degrees.
        if (snap) {
            if (std::fabs(angle) <= 0.01f)
                return false;
            angle = angle >= 0.0f ? std::numbers::pi_v<float> / 18.0f : -std::numbers::pi_v<float> / 18.0f;
        }
        const Platform::Vector3 axis{command.m_nAxis == 1 ? 1.0f : 0.0f, command.m_nAxis == 2 ? 1.0f : 0.0f,
                                     command.m_nAxis == 3 ? 1.0f : 0.0f};
        // The turn is combined with the rotation already there, so successive drags add up.
        // Quaternion products depend on order, so swapping the factors changes the result.
        entry->rotation = entry->rotation * Platform::QuaternionRotationAxis(axis, angle);
        break;
    }
    default:
        return false;
    }
    // Reached after move, lift, scale and rotate, whose cases break. Delete has returned before
    // this point, as its entry is gone.
    Show(*entry);
    return true;
}

// Shifts each entry by the difference between the map's two heights at its place, which keeps its
// distance from the ground. With heights 10 and 14, an entry at 11 goes to 15.
void CToolObjectContainer::ReverseHeight(const Framework::ResManager::Resource::Units::Map& map)
{
    for (ToolObjectEntry& entry : m_Entries) {
        const float a = map.GetHeight(entry.position.x, entry.position.z);
        const float b = map.GetHeightAlt(entry.position.x, entry.position.z);
        // Entries whose two heights practically agree are not shown again, which spares messages
        // for the unchanged part of the map.
        if (std::fabs(a - b) >= 0.000001f) {
            entry.position.y += b - a;
            Show(entry);
        }
    }
}

bool CToolObjectSingleContainer::Execute(const ToolObjectCommand& command)
{
    switch (command.m_nOperation) {
    case kCreate: {
        // Both containers receive kCreate, and the pack kind decides which of them adds the entry.
        if (command.m_strPackKind != "Object" || command.m_bPackEdit)
            return false;
        ToolObjectEntry entry;
        entry.position = {command.m_fPosition[0], command.m_fPosition[1], command.m_fPosition[2]};
        // The name is the pack folder and file joined by a backslash. The check below is made on
        // the joined name, the form in which it is stored and saved.
        entry.name = command.m_strPackFolder + "\\" + command.m_strPackFile;
        if (!MaptoolFile::IsAccepted(entry.name))
            return false;
        Append(std::move(entry));
        return true;
    }
    default:
        return ExecuteCommon(command, m_bSnap);
    }
}

// ---- The files ----

template <typename Unit>
bool CToolObjectContainer::LoadFile(const ToolObjectCommand& command)
{
    // The name is remembered before the file is read, so it stays in place for later commands even
    // if the load fails.
    if (!TakeFileName(command))
        return false;
    Unit* unit = LoadToolObjectUnit<Unit>(m_strFileName, UnitFile<Unit>::kType);
    // The next load reads the file again: what was saved since, the map opened again shows.
    const auto readAgain = [this] { ToolObjectRepository()->Remove({m_strFileName, UnitFile<Unit>::kType}); };
    if (unit == nullptr) {
        // A null unit may also mean that there is no repository, and readAgain uses the repository
        // without checking.
        if (ToolObjectRepository() != nullptr)
            readAgain();
        return false;
    }
    // The current entries are deleted only once the file is known to hold records. A missing or
    // empty file returns false and leaves them as they are.
    const bool loaded = HasRecords(*unit);
    if (loaded) {
        DeleteAll();
        for (const auto& [zone, records] : unit->GetZoneList()) {
            for (const auto& record : records) {
                ToolObjectEntry entry;
                // A refused record is skipped without stopping the load, so the result can be true
                // with fewer entries than the file has records.
                if (ToEntry(record, entry))
                    Append(std::move(entry));
            }
        }
    }
    // The loops above read the unit's own lists, so the reference is held until they have
    // finished.
    ToolObjectRepository()->Release(unit);
    readAgain();
    return loaded;
}

template <typename Unit>
bool CToolObjectContainer::SaveFile(const ToolObjectCommand& command, bool box)
{
    if (!TakeFileName(command))
        return false;
    using File = UnitFile<Unit>;
    // The entries are written into a fresh temporary unit, so records deleted in the editor do not
    // survive from an earlier load of the file.
    Unit* unit = CreateTemporary<Unit>(File::kTemporary, File::kType, File::kCreate);
    if (unit == nullptr)
        return false;
    for (const ToolObjectEntry& entry : m_Entries) {
        typename File::Record record;
        ToRecord(entry, record);
        unit->Add(record);
    }
    const bool saved = unit->Save(m_strFileName);
    if (saved && box)
        Platform::MessageBox(Util::Format("%s File Save Success.", m_strFileName.c_str()).c_str(), "Save Success",
                             Platform::BoxKind::Information);
    // Runs whether the save worked or not, so no temporary unit stays behind in the repository.
    DropTemporary(unit, File::kTemporary, File::kType);
    return saved;
}

template <typename Unit>
bool CToolObjectContainer::ImportFile(float offsetX, float offsetZ, const std::string& file, float sx, float sy,
                                      float sw, float sh)
{
    // The name is checked but not remembered: an import adds to the current entries and leaves the
    // file name for the next save alone.
    if (!MaptoolFile::IsAccepted(file))
        return false;
    Unit* unit = LoadToolObjectUnit<Unit>(file, UnitFile<Unit>::kType);
    if (unit == nullptr)
        return false;
    for (const auto& [zone, records] : unit->GetZoneList()) {
        for (const auto& record : records) {
            ToolObjectEntry entry;
            // The window applies to the position in the file, before the offset is added. It is
            // tested first, so records outside it cause no console message about an empty name.
            if (!InWindow(record.position, sx, sy, sw, sh) || !ToEntry(record, entry))
                continue;
            entry.position.x += offsetX;
            entry.position.z += offsetZ;
            Append(std::move(entry));
        }
    }
    ToolObjectRepository()->Release(unit);
    // True once the file has been read, even if no record fell inside the window.
    return true;
}

// ---- Objects ----

bool CToolObjectSingleContainer::Load(const ToolObjectCommand& command) { return LoadFile<ObjectUnit>(command); }

// Objects are saved without the success box, which effects request.
bool CToolObjectSingleContainer::Save(const ToolObjectCommand& command) { return SaveFile<ObjectUnit>(command, false); }

bool CToolObjectSingleContainer::Import(float offsetX, float offsetZ, const std::string& file, float sx, float sy,
                                        float sw, float sh)
{
    return ImportFile<ObjectUnit>(offsetX, offsetZ, file, sx, sy, sw, sh);
}

// ---- Effects ----

bool CToolObjectEffectContainer::Execute(const ToolObjectCommand& command)
{
    switch (command.m_nOperation) {
    case kCreate: {
        if (command.m_strPackKind != "Effect" || command.m_bPackEdit)
            return false;
        ToolObjectEntry entry;
        const float x = command.m_fPosition[0];
        const float z = command.m_fPosition[2];
        // An effect is put on the ground: the command's height is ignored and the collision height
        // at (x, z) is used, or 0 when no collision facade exists.
        float ground = 0.0f;
        if (auto* facade = Framework::Collision::IFacade::ms_pInstance)
            ground = facade->GetHeight(Framework::Collision::GroundPosition{x, z});
        entry.position = {x, ground, z};
        // The command's parameters are shifted by one: the effect in parameters[0] comes from
        // m_nEffectParameter[1].
        for (std::size_t i = 0; i < entry.parameters.size(); ++i)
            entry.parameters[i] = command.m_nEffectParameter[i + 1];
        Append(std::move(entry));
        return true;
    }
    case kShow:
        // The shared code returns false for kShow, so its result is dropped.
        ExecuteCommon(command, false);
        return true;
    case kSetParameters: {
        const ToolObjectEntry* found = Find(command.m_dwPickedDoll);
        if (found == nullptr)
            return false;
        // Find returns a const pointer, so its index is used to reach the same entry for writing.
        ToolObjectEntry& entry = m_Entries[static_cast<std::size_t>(found - m_Entries.data())];
        // Starts at 1 so that the entry keeps its effect and just the settings change.
        for (std::size_t i = 1; i < entry.parameters.size(); ++i)
            entry.parameters[i] = command.m_nEffectParameter[i + 1];
        Show(entry);
        return true;
    }
    case kReplay:
        // The entries stay unchanged; showing them again is the whole replay.
        for (const ToolObjectEntry& entry : m_Entries)
            Show(entry);
        return true;
    default:
        // Snap is passed as false, so effects turn freely whatever the editor's snap switch says.
        return ExecuteCommon(command, false);
    }
}

bool CToolObjectEffectContainer::Load(const ToolObjectCommand& command) { return LoadFile<EffectUnit>(command); }

bool CToolObjectEffectContainer::Save(const ToolObjectCommand& command) { return SaveFile<EffectUnit>(command, true); }

bool CToolObjectEffectContainer::Import(float offsetX, float offsetZ, const std::string& file, float sx, float sy,
                                        float sw, float sh)
{
    return ImportFile<EffectUnit>(offsetX, offsetZ, file, sx, sy, sw, sh);
}
