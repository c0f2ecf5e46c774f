#pragma once
// The keep-out cells of the map being edited: painted and erased by a square brush, shown in the
// stage, loaded from, saved to and imported from keep-out files (".mal": u32 W, u32 H, then W x H
// bytes row by row, 1 for a keep-out cell).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "framework/common/singleton.h"

namespace Framework::System {
class IMessage;
}

namespace Framework::Model::Tool::Map {

// A cell index is column + row x W, W the map's width in cells (from the map editor).
class Attribute final : public Framework::Common::Singleton<Attribute> {
public:
    Attribute() { Register(this); }
    ~Attribute() { Unregister(); }
    Attribute(const Attribute&) = delete;
    Attribute& operator=(const Attribute&) = delete;

    // Appends the cells of the brush square around (col, row) that are not listed, clipped to the
    // map; then posts the list when it grew.
    void AddCells(std::int32_t col, std::int32_t row);
    // Removes the listed cells of the brush square around (col, row); then posts the list when it
    // shrank.
    void RemoveCells(std::int32_t col, std::int32_t row);
    // Forgets every cell; then posts (an empty list).
    void Clear();
    // Shows (posts the list) or hides (posts an empty list); nothing when unchanged.
    void SetVisible(bool visible);
    // Takes 0 to 10; other values are ignored.
    void SetBrushSize(std::int32_t size);
    // Replaces the list with the keep-out cells of the file, read by (column, row) and kept when
    // inside the map; a file that does not load (or a refused name) changes nothing. False then.
    // Every load reads the file as it stands.
    bool Load(const std::string& file);
    // Writes the list as a keep-out file of the map's size under the name through a temporary
    // unit, with a success box. Nothing for an empty or refused name or a map of size 0; false then
    // and when the write fails (no box).
    bool Save(const std::string& file);
    // Appends the keep-out cells of the file's source rectangle [sx, ex) x [sy, ey) placed with
    // its corner at (dx, dy), those landing inside the map and not listed; then posts. Only the
    // file's cells that land on the map are read: the answer is how many were read, nothing when
    // the file does not load.
    std::optional<std::uint64_t> Import(std::int32_t dx, std::int32_t dy, const std::string& file, std::int32_t sx,
                                        std::int32_t sy, std::int64_t ex, std::int64_t ey);
    // Import of the whole file.
    std::optional<std::uint64_t> ImportWhole(std::int32_t dx, std::int32_t dy, const std::string& file);
    // Takes the map producer's load and save messages of keep-out files.
    bool OnMessage(Framework::System::IMessage* message);

    std::int32_t GetBrushSize() const { return m_nBrushSize; }
    bool IsVisible() const { return m_bVisible; }
    const std::vector<std::int32_t>& GetCells() const { return *m_pCells; }

    std::int32_t m_nBrushSize = 1;

private:
    // The list to change: first a copy of its own while a posted message still holds it.
    std::vector<std::int32_t>& Cells();
    // Empties the list.
    void Forget();
    void Append(std::int32_t cell);
    void Post() const;
    // The brush square around (col, row) clipped to the map, row by row.
    template <typename Visit>
    void ForBrush(std::int32_t col, std::int32_t row, Visit visit) const;

    bool m_bVisible = true;
    // The listed cells in the order they came. A post hands the message the list itself, not a
    // copy, so that a step costs no more over a long list than over a short one.
    std::shared_ptr<std::vector<std::int32_t>> m_pCells = std::make_shared<std::vector<std::int32_t>>();
    // The listed cells, so that a long list answers "present" in constant time.
    std::unordered_set<std::int32_t> m_Listed;
};

} // namespace Framework::Model::Tool::Map
