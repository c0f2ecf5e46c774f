#pragma once
// A resource unit: one piece of game data in memory, served by name and type and shared by
// reference count; and the roles of the resource manager around the units: the repository through
// which the program gets units, the pool that owns them, the bone-id table, the pre-loader's idle
// answer and the handler that gives the manager its place in the main loop's message dispatch.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/common/singleton.h"

namespace Framework::System {
class IMessage;
}
namespace Framework::DriverKernel {
class IData;
enum class DataTypeId : std::uint32_t;
}

namespace Framework::ResManager {

// The kinds of resource. 16, 20 and 23 have no unit class; a key may carry any other value, which
// names no kind.
enum class ResourceType : std::int32_t {
    Texture = 1,
    Map = 2,
    MapObject = 3,
    MapKeepout = 4,
    MapEffect = 5,
    MapPack = 6,
    MapLight = 7,
    Action = 8,
    Bone = 9,
    Mesh = 10,
    BoneAnimation = 11,
    Shader = 12,
    Binary = 13,
    ObjectPack = 14,
    SimpleObject = 15,
    EffectText = 16,
    Water = 17,
    Property = 18,
    TexturePack = 19,
    EffectPdText = 20,
    Script = 21,
    LuaScript = 22,
    Reserved = 23,
    PreLoad = 24,
    EffectData = 25,
    EffectScene = 26,
    EffectModel = 27,
    String = 28,
    Sound = 29,
    SSky = 30,
};

// The identity of a unit. Keys order by type (as a signed number), then by name byte by byte
// (unsigned, a proper prefix first); the order is case-sensitive.
struct ResourceKey {
    std::string name;
    ResourceType type = ResourceType{0};

    bool operator<(const ResourceKey& other) const
    {
        if (type != other.type)
            return type < other.type;
        return name < other.name;
    }
    bool operator==(const ResourceKey& other) const = default;
};

class IResource {
public:
    // What every unit keeps.
    struct Stock {
        std::string strName;                                    // the normalised name it was made with
        std::unique_ptr<Framework::DriverKernel::IData> pData;  // the data kept after loading, if any
        std::uint32_t dwTouchTime = 0xFFFFFFFF;                 // game time of the last Touch
        std::uint32_t dwSize = 0;                               // the data's size when the unit loaded
        std::int32_t nRefCount = 0;                             // number of holders
        std::uint8_t bLoaded = 0;                               // 1 once a Load took data
        std::uint8_t bSync = 1;                                 // 0 once requested through the queue
        std::uint8_t bReleased = 0;                             // 1 once Unload gave back what it held
    };

    class IHandler;
    class IRepository;
    class IResourcePool;
    class IBoneID;
    class IPreLoader;

    // An empty unit: not loaded, no holders, never touched.
    explicit IResource(std::string name);
    // Deletes the kept data.
    virtual ~IResource();
    IResource(const IResource&) = delete;
    IResource& operator=(const IResource&) = delete;

    virtual const Stock& GetStock() const { return m_Stock; }
    virtual Stock& GetStock() { return m_Stock; }
    // The unit class's kind.
    virtual ResourceType GetType() const = 0;
    // Takes the data when it is of the unit's data type (and, for some units, of an accepted
    // version): the unit then owns it (keeps or deletes it), has its size and is loaded; true.
    // Otherwise false and the data stays with the caller.
    virtual bool Load(std::unique_ptr<Framework::DriverKernel::IData>& data) = 0;
    // Saves the kept data under the name in this unit's type folder; false without kept data or
    // when the file could not be written.
    virtual bool Save(const std::string& name);
    // Records the game time of a use.
    virtual void Touch(std::uint32_t time);
    // One more holder.
    virtual void AddRef();
    // One holder less; returns the holders left. The unit is never deleted here.
    virtual int Release();
    // Gives back the sub-resources the unit holds; nothing by default.
    virtual void Unload();

protected:
    // Whether the data exists and is of the type.
    static bool IsDataOf(const std::unique_ptr<Framework::DriverKernel::IData>& data,
                         Framework::DriverKernel::DataTypeId type);
    // Takes the data's size and marks the unit loaded.
    void MarkLoaded(const Framework::DriverKernel::IData& data);

private:
    Stock m_Stock;
};

// The resource manager's handler in the main loop's dispatch.
class IResource::IHandler : public Framework::Common::Singleton<IResource::IHandler> {
public:
    virtual ~IHandler() = default;
    // Works off the request queue on the tick; always false, so the message goes on to whoever
    // comes after.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
};

// The one door through which the program gets resource units. Whoever gets a unit from Load or
// Request holds one reference and gives it back with Release.
class IResource::IRepository : public Framework::Common::Singleton<IResource::IRepository> {
public:
    virtual ~IRepository() = default;
    // Whether the pool holds the key exactly as given (the name is not normalised).
    virtual bool Exists(const ResourceKey& key) = 0;
    // The loaded unit of the key (name normalised), read now when it is not loaded yet; touched
    // and with one more reference. Null for an empty name, type 0, a type without a unit class, a
    // missing file or data the unit refuses.
    virtual IResource* Load(const ResourceKey& key) = 0;
    // The unit of the key (name normalised), touched and with one more reference; a unit not
    // pooled yet is made empty and queued, and loads on later ticks. Null for an empty name and a
    // type without a unit class.
    virtual IResource* Request(const ResourceKey& key) = 0;
    // Release by the key made of the unit's name and type; -1 for null.
    virtual int Release(IResource* unit) = 0;
    // One reference less on the pooled unit of the key exactly as given; the references left, or
    // -1 (and a check report) when the pool does not hold the key.
    virtual int Release(const ResourceKey& key) = 0;
    // Deletes the units that nobody holds and that have not been touched for more than the age in
    // milliseconds; nothing while the pre-loader has work.
    virtual void Purge(std::uint32_t age) = 0;
    // The pool's removal by name (normalised): idle loaded units of every type with that name.
    virtual void RemoveByName(const std::string& name) = 0;
    // Deletes the unit of the key (name normalised) when it is loaded and nobody holds it.
    virtual void Remove(const ResourceKey& key) = 0;
    // Remove by the key made of the unit's name and type; nothing for null.
    virtual void Remove(IResource* unit) = 0;
    // Takes the unit away from its key, so that the next Load of the key reads the file into a new
    // unit. The unit is deleted at once when nobody holds it, else when its last holder gives it
    // back with Release (by unit). Nothing for null or a unit that is not the one pooled under its
    // key.
    virtual void Detach(IResource* unit) = 0;
    // Pools a new action unit under the normalised name, holding an empty action script whose
    // script name is the text; not loaded, no holders. Nothing when the key is pooled already.
    virtual void CreateAction(const std::string& name, const std::string& text) = 0;
    // Pools a new map unit under the normalised name, filled by its CreateBlank with the three
    // values (width, height, unused); nothing when the key is pooled already or the blank cannot be
    // made.
    virtual void CreateMap(const std::string& name, std::uint32_t width, std::uint32_t height, std::uint32_t third) = 0;
    // Pools a new blank map-effect, map-object or keep-out unit (width x height cells) under the
    // normalised name; nothing when the key is pooled already or the blank cannot be made.
    virtual void CreateMapEffect(const std::string& name) = 0;
    virtual void CreateMapObject(const std::string& name) = 0;
    virtual void CreateMapKeepout(const std::string& name, std::uint32_t width, std::uint32_t height) = 0;
};

// The owner of every unit, keyed by resource key (compared exactly as given).
class IResource::IResourcePool : public Framework::Common::Singleton<IResource::IResourcePool> {
public:
    virtual ~IResourcePool() = default;
    // The unit of the key, or null.
    virtual IResource* Find(const ResourceKey& key) = 0;
    // Takes the unit under the key and returns true; false (the unit stays with the caller) when
    // the key is present or the unit is null.
    virtual bool Add(const ResourceKey& key, std::unique_ptr<IResource>& unit) = 0;
    // Walks the units whose name equals the normalised name, in key order: deletes each loaded one
    // that nobody holds, and stops at the first that is held or not loaded.
    virtual void RemoveByName(const std::string& name) = 0;
    // Deletes the unit of the key when it is loaded and nobody holds it.
    virtual void Remove(const ResourceKey& key) = 0;
    // Takes the unit out of the key map when it is the one pooled under the key: deleted at once
    // when nobody holds it, else kept apart until ReleaseDetached gives back its last holder.
    virtual void Detach(const ResourceKey& key, const IResource* unit) = 0;
    // Whether the unit was detached and still lives.
    virtual bool IsDetached(const IResource* unit) const = 0;
    // One holder less on a detached unit, which is deleted when none is left; the holders left.
    virtual int ReleaseDetached(IResource* unit) = 0;
    // Deletes every loaded unit that nobody holds and that was last touched before the game time
    // minus the age (0 when the age is larger).
    virtual void Purge(std::uint32_t age) = 0;
};

// Small integer ids for bone names, given from 1 in the order names are first asked for.
class IResource::IBoneID : public Framework::Common::Singleton<IResource::IBoneID> {
public:
    virtual ~IBoneID() = default;
    // The id of the name (case-sensitive, not normalised); a new name gets the next id.
    virtual int GetId(const std::string& name) = 0;
    // GetId of the program's registry; 0 while there is none.
    static int IdOf(const std::string& name) { return ms_pInstance != nullptr ? ms_pInstance->GetId(name) : 0; }
};

// The pre-loader, which builds resources ahead in steps so that the caller can show progress
// between them. It keeps one reference to every unit it preloaded until Clear.
class IResource::IPreLoader : public Framework::Common::Singleton<IResource::IPreLoader> {
public:
    virtual ~IPreLoader() = default;
    // Preloads the key (name normalised; "jpg" becomes "dds" in texture names) and the keys it
    // links to: a pooled unit gets one more reference at once, any other key has its file read now
    // and a build pending. Nothing for an empty name or a key whose build is pending.
    virtual void Add(const ResourceKey& key) = 0;
    // The work added since the last Clear; 1 while it is 0.
    virtual std::uint32_t GetTotal() const = 0;
    // Advances the first pending build by one step and writes the work done so far; true (progress
    // untouched) only when nothing was pending.
    virtual bool Step(std::uint32_t& progress) = 0;
    // Gives back every unit preloaded and sets the work to 0; pending builds stay.
    virtual void Clear() = 0;
    // True when no build is pending.
    virtual bool IsIdle() const = 0;
};

} // namespace Framework::ResManager
