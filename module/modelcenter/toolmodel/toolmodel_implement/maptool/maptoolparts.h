#pragma once
// The parts of the map editor: the command part and the windows here, the painters and the
// keep-out cells in their own headers; the test character and the tool objects keep the fields the
// editor sets on them while their work is still to come.

#include <cstdint>
#include <string>

#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolattribute.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolimplement.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolpaint.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/toolplayer.h"

// The command part: holds an object id from the ID factory while the editor lives.
class CMaptoolCommand final : public IMaptoolImplement {
public:
    // Takes the id (kind 0).
    void Init(CMaptool* maptool) override;
    // Gives it back.
    void Release() override;
    std::uint32_t GetId() const { return m_dwId; }

private:
    std::uint32_t m_dwId = 0;
};

// The map editor's windows.
class CMaptoolUIMgr final : public IMaptoolImplement {};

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
