#pragma once
// The map editor's command part: it holds an object id of the ID factory while the editor lives
// and takes no messages.

#include <cstdint>

#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolimplement.h"

class CMaptoolCommand final : public IMaptoolImplement {
public:
    static constexpr std::uint32_t kNoId = 0xFFFFFFFFu;

    CMaptoolCommand() = default;
    // Gives the id back when one is held.
    ~CMaptoolCommand() override;
    CMaptoolCommand(const CMaptoolCommand&) = delete;
    CMaptoolCommand& operator=(const CMaptoolCommand&) = delete;

    // Stores the editor and takes an object id of kind 0 (none without a kernel; one held already
    // is kept).
    void Init(CMaptool* maptool) override;
    // Gives the id back when one is held; the id becomes kNoId.
    void Release() override;
    // kNoId when none is held.
    std::uint32_t GetId() const { return m_dwId; }

private:
    std::uint32_t m_dwId = kNoId;
};
