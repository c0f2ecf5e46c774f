#pragma once
// The map messages of the doll stage's environment: the map geometry, its water, static objects
// and effects, the keep-out file and the fog. The game field and the character screens' map post
// them when a map opens and closes.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "module/system/message/message.h"

namespace DollStageMessage {
// A message that names one file of the map.
template <typename Derived, std::uint32_t Id>
class MapFile : public Framework::System::Message::Pooled<Derived, Id> {
public:
    explicit MapFile(std::string name) : m_strName(std::move(name)) {}

    std::string m_strName;
};
} // namespace DollStageMessage

// Builds the terrain from the named map resource (kind 0).
class CCreateEnvironmentMapMsg final : public DollStageMessage::MapFile<CCreateEnvironmentMapMsg, 0x10040010> {
public:
    using MapFile::MapFile;
    std::int32_t m_nKind = 0;
};

// Shows or hides the map's water.
class CMapWaterVisibilityMsg final : public Framework::System::Message::Pooled<CMapWaterVisibilityMsg, 0x10040014> {
public:
    explicit CMapWaterVisibilityMsg(std::uint8_t visible) : m_byVisible(visible) {}

    std::uint8_t m_byVisible;
};

// Drops the map and everything placed on it.
class CDestroyEnvironmentMapMsg final : public Framework::System::Message::Pooled<CDestroyEnvironmentMapMsg, 0x10040018> {
};

// The fog: base value, start, end and colour (three floats).
class CMapFogMsg final : public Framework::System::Message::Pooled<CMapFogMsg, 0x10040019> {
public:
    CMapFogMsg(float value, float start, float end, float red, float green, float blue)
        : m_fValue(value), m_fStart(start), m_fEnd(end), m_fColour{red, green, blue}
    {
    }

    float m_fValue;
    float m_fStart;
    float m_fEnd;
    float m_fColour[3];
};

// Loads the named keep-out file into the path grid.
class CSetMapKeepOutFileMsg final : public DollStageMessage::MapFile<CSetMapKeepOutFileMsg, 0x10040100> {
public:
    using MapFile::MapFile;
};

// Loads the named static-object file and places its objects.
class CLoadStaticObjectMsg final : public DollStageMessage::MapFile<CLoadStaticObjectMsg, 0x10040200> {
public:
    using MapFile::MapFile;
};

// Removes the static objects.
class CClearStaticObjectMsg final : public Framework::System::Message::Pooled<CClearStaticObjectMsg, 0x10040201> {
};

// Loads the named static-effect file and places its effects.
class CLoadStaticEffectMsg final : public DollStageMessage::MapFile<CLoadStaticEffectMsg, 0x10040210> {
public:
    using MapFile::MapFile;
};

// Removes the static effects.
class CClearStaticEffectMsg final : public Framework::System::Message::Pooled<CClearStaticEffectMsg, 0x10040211> {
};

// Shows or hides the object grid of the map tool.
class CObjectGridVisibilityMsg final : public Framework::System::Message::Pooled<CObjectGridVisibilityMsg, 0x10040020> {
public:
    explicit CObjectGridVisibilityMsg(std::uint8_t visible) : m_byVisible(visible) {}

    std::uint8_t m_byVisible;
};

// Shows or hides the map tool's cell grid, drawn in the value's colour.
class CMapGridVisibilityMsg final : public Framework::System::Message::Pooled<CMapGridVisibilityMsg, 0x10040011> {
public:
    CMapGridVisibilityMsg(std::uint8_t visible, std::uint32_t value) : m_byVisible(visible), m_dwValue(value) {}

    std::uint8_t m_byVisible;
    std::uint32_t m_dwValue;
};

// The cells the map tool highlights (x + z x map width each); replaces the earlier list.
class CMapHighlightNodeMsg final : public Framework::System::Message::Pooled<CMapHighlightNodeMsg, 0x10040012> {
public:
    explicit CMapHighlightNodeMsg(std::vector<std::uint32_t> cells) : m_Cells(std::move(cells)) {}

    std::vector<std::uint32_t> m_Cells;
};

// The cells shown as kept out (x + z x keep-out width each); replaces the earlier list.
class CMapKeepOutNodeMsg final : public Framework::System::Message::Pooled<CMapKeepOutNodeMsg, 0x10040013> {
public:
    using Cells = std::vector<std::int32_t>;

    // A list of the message's own.
    explicit CMapKeepOutNodeMsg(Cells cells) : m_pCells(std::make_shared<const Cells>(std::move(cells))) {}
    // A list shared with the sender, which changes it no more while the message holds it; null
    // stands for an empty list.
    explicit CMapKeepOutNodeMsg(std::shared_ptr<const Cells> cells)
        : m_pCells(cells != nullptr ? std::move(cells) : std::make_shared<const Cells>())
    {
    }

    const Cells& GetCells() const { return *m_pCells; }

private:
    std::shared_ptr<const Cells> m_pCells;
};

// Shows or hides the highlight of the map's water cells.
class CMapWaterHighlightVisibilityMsg final
    : public Framework::System::Message::Pooled<CMapWaterHighlightVisibilityMsg, 0x10040015> {
public:
    explicit CMapWaterHighlightVisibilityMsg(std::uint8_t visible) : m_byVisible(visible) {}

    std::uint8_t m_byVisible;
};

// Shows or hides the terrain.
class CMapGeometryVisibilityMsg final : public Framework::System::Message::Pooled<CMapGeometryVisibilityMsg, 0x10040016> {
public:
    explicit CMapGeometryVisibilityMsg(std::uint8_t visible) : m_byVisible(visible) {}

    std::uint8_t m_byVisible;
};
