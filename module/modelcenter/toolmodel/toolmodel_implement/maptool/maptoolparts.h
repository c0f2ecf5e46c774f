#pragma once
// The parts of the map editor: the command part and the windows here; the painters, the keep-out
// cells, the test character and the tool objects in their own headers.

#include <cstdint>
#include <string>

#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolattribute.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolimplement.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolpaint.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/toolplayer.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/toolobject/toolobject.h"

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
