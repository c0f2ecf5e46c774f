#pragma once
// The parts of the map editor that stand as members with their start and teardown while their
// painting, keep-out, object, test-character, window and command work is still to come: each keeps
// the fields the editor sets on it.

#include <cstdint>
#include <string>

#include "framework/common/singleton.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolimplement.h"

// The vertex colour editor: brush size (0 to 10) and blend percentage (0 to 100).
class CMaptoolEditColor final : public IMaptoolImplement {
public:
    std::int32_t m_nBrushSize = 0;
    std::int32_t m_nBlend = 0;
    std::int32_t m_nCenterX = 0;
    std::int32_t m_nCenterY = 0;
};

// The tile editor: tile index, brush size, custom tile name and attribute.
class CMaptoolEditTile final : public IMaptoolImplement {
public:
    std::int32_t m_nTileIndex = 0;
    std::int32_t m_nBrushSize = 0;
    std::string m_strCustomTile;
    std::int32_t m_nAttribute = 0;
};

// The water editor: the water description {kind word, folder, file}, brush size (0 to 10), water
// height (-100 to 100) and the cell being edited.
class CMaptoolEditWater final : public IMaptoolImplement {
public:
    std::string m_strKind;
    std::string m_strFolder;
    std::string m_strFile;
    std::int32_t m_nBrushSize = 0;
    float m_fHeight = 0.0f;
    std::int32_t m_nCellX = 0;
    std::int32_t m_nCellY = 0;
};

// The test character: spawned at a point once, removed on request.
class CToolPlayer {
public:
    // Puts the character at the point unless it exists already.
    void Spawn(float x, float y, float z);
    void Remove() { m_bExists = false; }
    bool Exists() const { return m_bExists; }
    float GetX() const { return m_fX; }
    float GetY() const { return m_fY; }
    float GetZ() const { return m_fZ; }
    // Takes nothing yet.
    bool OnMessage(Framework::System::IMessage*) { return false; }

private:
    bool m_bExists = false;
    float m_fX = 0.0f, m_fY = 0.0f, m_fZ = 0.0f;
};

// The map objects and effects: the request fields the editor sets (kind, file name, pack entry,
// effect parameters, picked doll, mouse positions, axis, snapping, pack edit flag).
class CToolObjectMgr {
public:
    // Runs the operation on the containers; no container answers yet.
    void Execute(std::int32_t operation) { m_nLastOperation = operation; }

    std::int32_t m_nKind = 0;
    std::string m_strFileName;
    std::string m_strPackKind;
    std::string m_strPackFolder;
    std::string m_strPackFile;
    std::int32_t m_nEffectParameter[8] = {};
    std::uint32_t m_dwPickedDoll = 0xFFFFFFFFu;
    std::int32_t m_nLastX = 0, m_nLastY = 0, m_nCurrentX = 0, m_nCurrentY = 0;
    float m_fPosition[3] = {};
    std::int32_t m_nAxis = 0;
    bool m_bSnap = false;
    bool m_bPackEdit = false;
    std::int32_t m_nLastOperation = 0;  // the operation asked last
};

namespace Framework::Model::Tool::Map {

// The keep-out cells of the map being edited: brush size (0 to 10).
class Attribute final : public Framework::Common::Singleton<Attribute> {
public:
    Attribute() { Register(this); }
    ~Attribute() { Unregister(); }
    Attribute(const Attribute&) = delete;
    Attribute& operator=(const Attribute&) = delete;

    // Forgets every keep-out cell.
    void Clear() {}
    // Writes the keep-out file of the name; none is written yet.
    void Save(const std::string&) {}
    // Takes nothing yet.
    bool OnMessage(Framework::System::IMessage*) { return false; }

    std::int32_t m_nBrushSize = 0;
};

} // namespace Framework::Model::Tool::Map
