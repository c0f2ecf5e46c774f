#pragma once
// The messages between the map editor, its tool windows and the doll stage's map element that the
// editor itself defines: menu commands and edit values from the tool bar, tile, pack and effect
// choices, and the editor's own notices back to the windows.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "module/modelcenter/uimodel/uicontrol/uicontrol.h"
#include "module/system/message/message.h"

namespace MaptoolMessage {

// A message without fields.
template <std::uint32_t Id>
class Plain : public Framework::System::Message::Heap<Id> {};

// A message of one flag.
template <std::uint32_t Id>
class Flag : public Framework::System::Message::Heap<Id> {
public:
    explicit Flag(bool flag) : m_bFlag(flag) {}
    bool m_bFlag;
};

// A message of one text.
template <std::uint32_t Id>
class Text : public Framework::System::Message::Heap<Id> {
public:
    explicit Text(std::string text) : m_strText(std::move(text)) {}
    std::string m_strText;
};

// A message of one integer.
template <std::uint32_t Id>
class Value : public Framework::System::Message::Heap<Id> {
public:
    explicit Value(std::int32_t value) : m_nValue(value) {}
    std::int32_t m_nValue;
};

} // namespace MaptoolMessage

// A menu command of the tool bar (tool modes, views, load and save).
class CMaptoolbarMenuMsg final : public MaptoolMessage::Value<0x30040001> {
public:
    using Value::Value;
};

// A tile choice: the tile index and the texture id (the ground attribute code).
class CMaptoolTileIndexMsg final : public Framework::System::Message::Heap<0x30040002> {
public:
    CMaptoolTileIndexMsg(std::int32_t index, std::int32_t textureId) : m_nIndex(index), m_nTextureId(textureId) {}
    std::int32_t m_nIndex;
    std::int32_t m_nTextureId;
};

// An edit-control value: its parameter kind and its text.
class CMaptoolEditControlMsg final : public Framework::System::Message::Heap<0x30040003> {
public:
    CMaptoolEditControlMsg(std::int32_t kind, std::string text) : m_nKind(kind), m_strText(std::move(text)) {}
    std::int32_t m_nKind;
    std::string m_strText;
};

// The custom tile's texture name chosen in the window.
class CMapCustomTileMsg final : public MaptoolMessage::Text<0x30040004> {
public:
    using Text::Text;
};

// To the windows: refresh the tile layer list and the custom tile list from the map.
class CMapTileWndUpdateMsg final : public MaptoolMessage::Plain<0x30040006> {};
class CMapCustomTileWndUpdateMsg final : public MaptoolMessage::Plain<0x30040007> {};

// The pack edit window's requests (flags, the picked member's doll id as text, the attribute
// index) and the tool bar's pack edit flag.
class CPackEditAttrMsg final : public MaptoolMessage::Flag<0x30040009> {
public:
    using Flag::Flag;
};
class CPackEditNewMsg final : public MaptoolMessage::Flag<0x30040010> {
public:
    using Flag::Flag;
};
class CPackEditMsg final : public MaptoolMessage::Flag<0x30040014> {
public:
    using Flag::Flag;
};
class CPackWndSelectMsg final : public MaptoolMessage::Text<0x30040015> {
public:
    explicit CPackWndSelectMsg(std::string text = std::string()) : Text(std::move(text)) {}
};
class CPackEditLockMsg final : public MaptoolMessage::Flag<0x30040016> {
public:
    using Flag::Flag;
};
class CPackEditBoxVisibleMsg final : public MaptoolMessage::Flag<0x30040017> {
public:
    using Flag::Flag;
};
class CPackEditSaveMsg final : public MaptoolMessage::Flag<0x30040020> {
public:
    using Flag::Flag;
};
class CPackEditAttrVisibleMsg final : public MaptoolMessage::Flag<0x30040032> {
public:
    using Flag::Flag;
};
class CPackEditAttrIndexMsg final : public MaptoolMessage::Value<0x30040033> {
public:
    using Value::Value;
};

// To the pack edit window: its member list emptied, one member added or replaced (kind word,
// folder, file name, doll id, effect number), removed or selected by doll id.
class CPackListClearMsg final : public MaptoolMessage::Plain<0x30040008> {};
class CPackListAddMsg final : public Framework::System::Message::Heap<0x30040013> {
public:
    CPackListAddMsg(std::string kind, std::string folder, std::string file, std::uint32_t dollId, std::uint32_t effect)
        : m_strKind(std::move(kind)), m_strFolder(std::move(folder)), m_strFile(std::move(file)), m_dwDollId(dollId),
          m_dwEffect(effect)
    {
    }
    std::string m_strKind;
    std::string m_strFolder;
    std::string m_strFile;
    std::uint32_t m_dwDollId;
    std::uint32_t m_dwEffect;
};
class CPackListRemoveMsg final : public MaptoolMessage::Value<0x30040018> {
public:
    explicit CPackListRemoveMsg(std::uint32_t dollId) : Value(static_cast<std::int32_t>(dollId)) {}
    std::uint32_t GetDollId() const { return static_cast<std::uint32_t>(m_nValue); }
};
class CPackListSelectMsg final : public MaptoolMessage::Value<0x30040019> {
public:
    explicit CPackListSelectMsg(std::uint32_t dollId) : Value(static_cast<std::int32_t>(dollId)) {}
    std::uint32_t GetDollId() const { return static_cast<std::uint32_t>(m_nValue); }
};

// To the tool bar: the custom tile texture chosen in the custom tile window, shown as the fifth
// tile.
class CMapCustomTilePreviewMsg final : public MaptoolMessage::Text<0x30040005> {
public:
    using Text::Text;
};

// A pack entry chosen in the object pack window: kind word, folder, file name and effect number.
class CObjPackNameMsg final : public Framework::System::Message::Heap<0x30040012> {
public:
    CObjPackNameMsg(std::string kind, std::string folder, std::string file, std::int32_t effect)
        : m_strKind(std::move(kind)), m_strFolder(std::move(folder)), m_strFile(std::move(file)), m_nEffect(effect)
    {
    }
    std::string m_strKind;
    std::string m_strFolder;
    std::string m_strFile;
    std::int32_t m_nEffect;
};

// The colour dialog of the colour editor, for the palette control whose information it carries.
class CUIPaletteDlgMsg final : public Framework::System::Message::Heap<0x30040031> {
public:
    CUIPaletteDlgMsg() = default;
    explicit CUIPaletteDlgMsg(ControlInfo info) : m_Info(std::move(info)) {}
    ControlInfo m_Info;
};

// To the windows: the palette control's information with the chosen colour in its colour part.
class CUIControlColorMsg final : public Framework::System::Message::Pooled<CUIControlColorMsg, 0x300200a0> {
public:
    explicit CUIControlColorMsg(ControlInfo info) : m_Info(std::move(info)) {}
    ControlInfo m_Info;
};

// The custom tile attribute chosen in the window.
class CMapTileAttributeMsg final : public MaptoolMessage::Value<0x30040051> {
public:
    using Value::Value;
};

// To the windows: the attribute id of the chosen tile.
class CMaptoolbarAttributesg final : public MaptoolMessage::Value<0x30040052> {
public:
    using Value::Value;
};

// A tile index chosen in the window, with the custom tile texture name last previewed.
class CMapTileIndexMsg final : public MaptoolMessage::Value<0x30040053> {
public:
    explicit CMapTileIndexMsg(std::int32_t index, std::string name = std::string())
        : Value(index), m_strName(std::move(name))
    {
    }
    std::string m_strName;
};

// The map's tile folder chosen in the window.
class CMapBaseTexturePathMsg final : public MaptoolMessage::Text<0x30040054> {
public:
    using Text::Text;
};

// One channel ('r', 'g' or 'b') of the grid colour.
class CMapGridColorMag final : public Framework::System::Message::Heap<0x30040055> {
public:
    CMapGridColorMag(char channel, std::uint8_t value) : m_cChannel(channel), m_byValue(value) {}
    char m_cChannel;
    std::uint8_t m_byValue;
};

// An effect's parameters between the editor (direction flag 0) and the tool bar (flag 1).
class CEffectInfoMsg final : public Framework::System::Message::Heap<0x30040056> {
public:
    CEffectInfoMsg(std::uint32_t dollId, const std::array<std::int32_t, 7>& parameters, bool fromWindow)
        : m_dwDollId(dollId), m_Parameters(parameters), m_bFromWindow(fromWindow)
    {
    }
    // The words of parameters 5 to 7 carry the position's x, y and z as floating-point values.
    static std::int32_t PositionWord(float value) { return std::bit_cast<std::int32_t>(value); }
    float GetPosition(std::size_t axis) const { return std::bit_cast<float>(m_Parameters.at(4 + axis)); }

    std::uint32_t m_dwDollId;
    std::array<std::int32_t, 7> m_Parameters;
    bool m_bFromWindow;
};

// Replays every placed effect.
class CEffectReplayMsg final : public MaptoolMessage::Plain<0x30040057> {};
