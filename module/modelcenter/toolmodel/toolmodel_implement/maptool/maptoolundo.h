#pragma once
// One level of undo for terrain strokes. While a stroke runs the editing parts record the old
// value of each vertex the first time they change it; Ctrl+Z swaps the recorded values with the
// map's, so a second Ctrl+Z brings the stroke back. A new stroke (left-button down) clears it.

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolimplement.h"

// One recorded vertex: its column and row and either an integer value (a vertex colour or a tile
// layer) or a height, the other field 0.
struct UndoCell {
    std::int32_t col = 0;
    std::int32_t row = 0;
    std::int32_t value = 0;
    float height = 0.0f;
};

class CMaptoolUndo final : public IMaptoolImplement {
public:
    // What the stroke changed: the heights of kinds 9 to 18, tile layers 19, vertex colours 20;
    // water (21) and keep-out cells (22) are not recorded.
    static constexpr std::int32_t kFirstHeightKind = 9;
    static constexpr std::int32_t kLastHeightKind = 18;
    static constexpr std::int32_t kTileKind = 19;
    static constexpr std::int32_t kColorKind = 20;

    // Empties the records.
    void Release() override { Clear(); }
    // Takes a key-down of 'Z' (90), and undoes while enabled (Ctrl held).
    bool OnMessage(Framework::System::IMessage* message) override;

    void RecordValue(std::int32_t col, std::int32_t row, std::int32_t value);
    void RecordHeight(std::int32_t col, std::int32_t row, float height);
    // Whether the vertex is recorded.
    bool Contains(std::int32_t col, std::int32_t row) const;
    void Clear();
    // Swaps every record with the map's value of the undo kind, in recording order.
    void Undo();

    void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    bool IsEnabled() const { return m_bEnabled; }
    // A kind that restores other values than the records hold (heights, tile layers or colours)
    // first empties the records, so that Ctrl+Z never writes one kind's values as another's.
    void SetKind(std::int32_t kind);
    std::int32_t GetKind() const { return m_nKind; }
    const std::vector<UndoCell>& GetRecords() const { return m_Records; }

private:
    // What a kind restores: 1 heights, 2 tile layers, 3 vertex colours, 0 nothing.
    static std::int32_t Restores(std::int32_t kind);
    void Append(const UndoCell& cell);

    bool m_bEnabled = false;
    std::int32_t m_nKind = 0;
    std::vector<UndoCell> m_Records;
    // What the records hold (as Restores); 0 while empty.
    std::int32_t m_nRecorded = 0;
    // The recorded vertices, so that a long stroke asks in constant time.
    std::unordered_set<std::uint64_t> m_Recorded;
};
