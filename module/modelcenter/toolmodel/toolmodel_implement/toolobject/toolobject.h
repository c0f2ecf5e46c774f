#pragma once
// The map editor's placed things: static objects (editor dolls) and map effects (effect dolls).
// Every request is written into the manager's command and offered to each container; a container
// acts on the requests of its own kind. Every change of an entry destroys its doll and creates it
// again with the entry's values, so entries and dolls always agree.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/math3d.h"

namespace Framework::ResManager::Resource::Units {
class Map;
}

// The request block: what the editor fills before running an operation.
struct ToolObjectCommand {
    std::int32_t m_nOperation = 0;
    std::uint32_t m_dwPickedDoll = 0xFFFFFFFFu;
    float m_fPosition[3] = {};
    std::int32_t m_nLastX = 0, m_nLastY = 0, m_nCurrentX = 0, m_nCurrentY = 0;
    std::int32_t m_nAxis = 0;  // 1 X, 2 Y, 3 Z
    bool m_bVisible = false;
    std::string m_strPackKind;
    std::string m_strPackFolder;
    std::string m_strPackFile;
    bool m_bPackEdit = false;
    std::int32_t m_nKind = 0;  // 1 effects, 3 objects
    std::string m_strFileName;
    // Effect parameters 1 to 7 at indices 1 to 7 (index 0 unused).
    std::int32_t m_nEffectParameter[8] = {0, 0, 0, 10000000, 1000, 0, 0, 0};
};

// One placed thing.
struct ToolObjectEntry {
    std::uint32_t dollId = 0;
    Platform::Vector3 position{};  // y is the height
    float scale = 1.0f;
    Platform::Quaternion rotation{0.0f, 0.0f, 0.0f, 1.0f};
    std::string name;                        // objects: the object's file
    std::array<std::int32_t, 7> parameters{};  // effects: parameter 1 is the effect number
    std::uint8_t flag = 0;
    std::int32_t value = 0;
};

class IToolObjectContainer {
public:
    virtual ~IToolObjectContainer() = default;
    virtual void Init() = 0;
    // Runs the command's operation; true when it acted.
    virtual bool Execute(const ToolObjectCommand& command) = 0;
    virtual std::int32_t GetKind() const = 0;
    virtual bool Contains(std::uint32_t dollId) const = 0;
    // The entry of the doll; null when none has it. Valid until the next change of the container.
    virtual const ToolObjectEntry* Find(std::uint32_t dollId) const = 0;
    virtual void SetSnap(bool snap) = 0;
};

// The common base: the entries, their dolls and the operations both kinds share.
class CToolObjectContainer : public IToolObjectContainer {
public:
    // The operations.
    enum Operation : std::int32_t {
        kCreate = 2,
        kDelete = 3,
        kMove = 4,
        kLift = 5,
        kScale = 6,
        kRotate = 7,
        kShow = 8,
        kDeleteAll = 9,
        kSetParameters = 10,
        kReplay = 11,
        kLoad = 16,
        kSave = 17,
    };

    // The kinds of container.
    enum Kind : std::int32_t {
        kEffects = 1,
        kObjects = 3,
    };

    explicit CToolObjectContainer(std::int32_t kind) : m_nKind(kind) {}
    // Deletes every entry (dolls destroyed, ids given back).
    ~CToolObjectContainer() override;
    void Init() override {}
    bool Execute(const ToolObjectCommand&) override { return false; }
    std::int32_t GetKind() const override { return m_nKind; }
    bool Contains(std::uint32_t dollId) const override { return Find(dollId) != nullptr; }
    const ToolObjectEntry* Find(std::uint32_t dollId) const override;
    void SetSnap(bool) override {}

    // Re-shows every entry whose two terrain heights at its ground point differ by at least
    // 0.000001, lifted by the difference (the alternative split minus the drawn one).
    void ReverseHeight(const Framework::ResManager::Resource::Units::Map& map);
    // Adds, as new entries, the records of the file with sx <= x <= sx + sw and sy <= z <= sy + sh,
    // moved by (offsetX, offsetZ). False when the file does not load (or the name is refused).
    virtual bool Import(float offsetX, float offsetZ, const std::string& file, float sx, float sy, float sw,
                        float sh) = 0;

    const std::vector<ToolObjectEntry>& GetEntries() const { return m_Entries; }
    const std::string& GetFileName() const { return m_strFileName; }

    void ShowEffectDoll(const ToolObjectEntry& entry);
    void ShowEditorDoll(const ToolObjectEntry& entry);
    void DestroyDoll(std::uint32_t dollId);
    void ResumeDoll(std::uint32_t dollId);
    void StopDoll(std::uint32_t dollId);

protected:
    // Operations 3 to 9 on the entries, and the load and save of the command's kind; false for
    // other operations or a picked doll no entry has.
    bool ExecuteCommon(const ToolObjectCommand& command, bool snap);
    // A new entry with a new doll id, appended and shown.
    void Append(ToolObjectEntry entry);
    // Destroys every doll, gives every id back and empties the list.
    void DeleteAll();
    // The container's file name from the command (when given); false when it stays empty or is
    // refused by the file-name check.
    bool TakeFileName(const ToolObjectCommand& command);
    virtual void Show(const ToolObjectEntry& entry) = 0;
    // Operations 16 and 17 on the container's file.
    virtual bool Load(const ToolObjectCommand& command) = 0;
    virtual bool Save(const ToolObjectCommand& command) = 0;
    // The file operations of the unit's kind: a load replaces the entries with the file's records
    // (false when it does not load or holds none); a save writes the entries through the kind's
    // temporary unit (with the success box when asked); an import appends the records of the
    // window, moved by the offset.
    template <typename Unit>
    bool LoadFile(const ToolObjectCommand& command);
    template <typename Unit>
    bool SaveFile(const ToolObjectCommand& command, bool box);
    template <typename Unit>
    bool ImportFile(float offsetX, float offsetZ, const std::string& file, float sx, float sy, float sw, float sh);

    std::vector<ToolObjectEntry> m_Entries;
    std::string m_strFileName;

private:
    ToolObjectEntry* FindEntry(std::uint32_t dollId);
    std::int32_t m_nKind;
};

// The static objects (kind 3).
class CToolObjectSingleContainer final : public CToolObjectContainer {
public:
    CToolObjectSingleContainer() : CToolObjectContainer(kObjects) {}
    bool Execute(const ToolObjectCommand& command) override;
    void SetSnap(bool snap) override { m_bSnap = snap; }
    bool Import(float offsetX, float offsetZ, const std::string& file, float sx, float sy, float sw, float sh) override;

private:
    void Show(const ToolObjectEntry& entry) override { ShowEditorDoll(entry); }
    bool Load(const ToolObjectCommand& command) override;
    bool Save(const ToolObjectCommand& command) override;

    bool m_bSnap = false;
};

// The map effects (kind 1).
class CToolObjectEffectContainer final : public CToolObjectContainer {
public:
    CToolObjectEffectContainer() : CToolObjectContainer(kEffects) {}
    bool Execute(const ToolObjectCommand& command) override;
    bool Import(float offsetX, float offsetZ, const std::string& file, float sx, float sy, float sw, float sh) override;

private:
    void Show(const ToolObjectEntry& entry) override { ShowEffectDoll(entry); }
    bool Load(const ToolObjectCommand& command) override;
    bool Save(const ToolObjectCommand& command) override;
};

// The manager: the command block (inherited, so the editor fills its fields directly) and the
// containers, objects first.
class CToolObjectMgr : public ToolObjectCommand {
public:
    CToolObjectMgr();
    ~CToolObjectMgr();
    CToolObjectMgr(const CToolObjectMgr&) = delete;
    CToolObjectMgr& operator=(const CToolObjectMgr&) = delete;

    // Makes the object and the effect containers and resets the command.
    void Init();
    // Deletes the containers (and so every entry and doll).
    void Release();
    // The operation runs on every container in order.
    void Execute(std::int32_t operation);
    // The first container of the kind; null without one.
    CToolObjectContainer* FindContainer(std::int32_t kind) const;
    bool Contains(std::uint32_t dollId) const;
    void SetSnap(bool snap);
    void SelectPackEntry(const std::string& kind, const std::string& folder, const std::string& file);
    void ReverseHeight(const Framework::ResManager::Resource::Units::Map& map);
    // "importmap" of an object file: the window (-512, -512, 20480, 20480), each object moved by
    // (x, y). "importmapex": the rectangle, its corner moved to (dx, dy). Effects: importmap does
    // nothing. False without the container or when the file does not load.
    bool ImportObjects(std::int32_t x, std::int32_t y, const std::string& file);
    bool ImportObjectsRect(std::int32_t dx, std::int32_t dy, const std::string& file, std::int32_t sx, std::int32_t sy,
                           std::int32_t sw, std::int32_t sh);
    bool ImportEffects(std::int32_t x, std::int32_t y, const std::string& file);
    bool ImportEffectsRect(std::int32_t dx, std::int32_t dy, const std::string& file, std::int32_t sx, std::int32_t sy,
                           std::int32_t sw, std::int32_t sh);

    bool m_bSnap = false;
    std::int32_t m_nLastOperation = 0;  // the operation asked last

private:
    std::vector<std::unique_ptr<CToolObjectContainer>> m_Containers;
};
