/*
 * Draws the map windows' pictures and markers, turns a click on the map into a console move, and
 * runs the big map's messages and buttons. The map picture has x running down and y running right,
 * so every placement and the click swap the two axes. NPC markers are made once when the big map
 * is built, while the arrow and party markers follow the player and party on each tick. Creature
 * markers arrive one message at a time and are numbered by a running count that a clear message
 * resets, so their hidden controls are reused by name. Opacity lives in the shared option record,
 * which the window reads, holds in range and writes back.
 */
#include "module/uihandler/handler/common/mapwnd.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/table/optiontable.h"
#include "module/gamehandler/guild/provider.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/minimap.h"
#include "module/gamehandler/party.h"
#include "module/modelcenter/connect/iconnect.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/gamefield/igamefield.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/modelcenter/reader/reader.h"
#include "module/system/math/math_util.h"
#include "module/system/util/util.h"
#include "module/ui/control/child.h"
#include "module/ui/control/event.h"
#include "module/ui/control/label.h"
#include "module/ui/control/panel.h"
#include "module/ui/uihandler.h"
#include "module/uihandler/handler/common/minimapwnd.h"
#include "module/uihandler/handlers.h"
#include "share/logicobject/creature/ipc.h"

namespace Framework::UIHandler::Handler::Common {

namespace {

using Framework::GameHandler::IMinimap;

// Half of this, 5 pixels, is taken off a position to get a marker's left and top, so the marker
// sits centred on its spot.
constexpr std::int32_t kMarkerSize = 10;
constexpr std::int32_t kMarkerLayer = 100;
// Picture indexes count from these bases within the marker image: an NPC adds its icon number, a
// creature adds 1 when it is a PC unit and 0 otherwise.
constexpr std::int32_t kNpcPictures = 120;
constexpr std::int32_t kCreaturePictures = 130;
// Creature messages carry positions in 1/128 of a world unit, so a wire value of 12800 is world
// position 100.
constexpr float kWireUnits = 128.0f;

IMinimap::IUIHandler* MinimapUI() { return IMinimap::IUIHandler::ms_pInstance; }

// Every map marker's picture lies in this image.
constexpr const char* kMarkerImage = "mainbar_minimap";

} // namespace

// The sum is formed in a wide signed integer and clamped before it is narrowed, so it cannot wrap
// round: 250 + 20 gives 255, and 70 - 20 gives 60.
std::uint8_t MapAlpha(std::uint8_t option, std::int32_t delta)
{
    return static_cast<std::uint8_t>(std::clamp<std::int32_t>(option + delta, kLeastMapAlpha, 255));
}

MapView::MapView(std::uint32_t id, const std::string& layout, std::uint32_t jumpPrivileges)
    : Base(id, layout), m_dwJumpPrivileges(jumpPrivileges)
{
}

void MapView::ShowMapPictures(const char* frame)
{
    // Without a game field the map number falls back to 0, and without the minimap handler the
    // zone picture does too.
    const auto* field = Framework::ModelCenter::Model2::IGameField::ms_pInstance;
    const std::uint16_t map = field != nullptr ? field->GetMapId() : 0;
    const std::uint32_t zone = MinimapUI() != nullptr ? MinimapUI()->ZoneImage(map) : 0;
    ShowPicture(*this, frame, kMarkerImage, static_cast<std::int32_t>(zone));
    ShowPicture(*this, "pan_map", "minimap", map);
}

Framework::UI::IControl::IComposite* MapView::AddMarker(const std::string& name, std::int32_t left, std::int32_t top,
                                                        std::int32_t index, const std::string& tooltip)
{
    auto* map = m_Check.Need<Framework::UI::Control::Panel>(*this, "pan_map");
    if (map == nullptr)
        return nullptr;
    Framework::UI::ControlDesc desc;
    desc.border = true;
    desc.layer = kMarkerLayer;
    // The right and bottom edges are exclusive, derived from the fixed size; Centre later reads
    // the size back from this rectangle.
    desc.rect = {left, top, left + kMarkerSize, top + kMarkerSize};
    desc.name = name;
    const Framework::UI::Control::Child child =
        Framework::UI::Control::CreateChild(map->GetComposite(), Framework::UI::IControl::kPanel, desc);
    auto* panel = dynamic_cast<Framework::UI::Control::Panel*>(child.control);
    if (panel == nullptr)
        return nullptr;
    panel->SetTooltip(tooltip);
    panel->SetImage({0xFFFFFFFFu, Framework::UI::Control::ImageIdOf(kMarkerImage), index});
    return child.composite;
}

void MapView::AddNpcMarkers()
{
    const auto* field = Framework::ModelCenter::Model2::IGameField::ms_pInstance;
    IMinimap::INPCLocation* npcs = IMinimap::INPCLocation::ms_pInstance;
    std::string file;
    if (field != nullptr)
        field->GetText(file);
    // With no map text or no NPC table the map simply carries no NPC markers.
    if (file.empty() || npcs == nullptr)
        return;
    Framework::Model::Center::ShareReader reader(file);
    npcs->Load(&reader);
    for (const IMinimap::NPCLocation* npc = npcs->First(); npc != nullptr; npc = npcs->Next()) {
        // An NPC at x 100.7, y 200.2 gets left 200 - 5 = 195 and top 100 - 5 = 95.
        const std::int32_t left = Math::TruncSaturate(npc->fY) - kMarkerSize / 2;
        const std::int32_t top = Math::TruncSaturate(npc->fX) - kMarkerSize / 2;
        const std::string name = Util::Format("pan_npc_%u", m_dwNpcMarkers);
        // The number advances only when a marker was made, so the names stay consecutive from 0
        // and the count equals the markers that exist. A failed marker leaves its number to the
        // next NPC.
        if (AddMarker(name, left, top, kNpcPictures + static_cast<std::int32_t>(npc->dwIcon), npc->strName) != nullptr)
            ++m_dwNpcMarkers;
    }
}

// On false the place and facing keep their last values, so callers must check the result before
// drawing from them.
bool MapView::ReadPlayer()
{
    Framework::ModelCenter::Model2::IActor* actor = MinimapUI() != nullptr ? MinimapUI()->GetPlayerActor() : nullptr;
    if (actor == nullptr)
        return false;
    const Platform::Vector2 position = actor->GetPosition();
    const Platform::Vector2 facing = actor->GetDirection();
    m_nX = Math::TruncSaturate(position.x);
    m_nY = Math::TruncSaturate(position.y);
    m_fFacing[0] = facing.x;
    m_fFacing[1] = facing.y;
    return true;
}

void MapView::RotateArrow()
{
    auto* arrow = m_Check.Need<Framework::UI::Control::Panel>(*this, "pan_pointArrow");
    if (arrow == nullptr || arrow->GetComposite() == nullptr)
        return;
    // The angle is 0 when the player faces up the map (towards smaller x), pi/2 for left (smaller
    // y) and pi for down. For facing (-1, 0), atan2 gives pi/2 and the difference is 0.
    const float angle = std::numbers::pi_v<float> / 2 - std::atan2(-m_fFacing[0], -m_fFacing[1]);
    PostMessageToKernel(new Framework::DollStage::Message::Panel::Rotate(static_cast<std::uint32_t>(arrow->GetComposite()->GetId()), angle));
}

void MapView::Place(Framework::UI::IControl::IComposite& composite, const Framework::UI::Rect& rect, bool visible)
{
    // Works on a copy of the whole description, so name, layer and the rest survive. It is written
    // back only when something differs, since the tick calls this repeatedly with mostly unchanged
    // values.
    Framework::UI::ControlDesc desc = composite.GetDesc();
    if (desc.rect != rect || desc.visible != visible) {
        desc.rect = rect;
        desc.visible = visible;
        composite.SetDesc(desc);
    }
}

void MapView::Centre(Framework::UI::IControl::IComposite& marker, float memberX, float memberY)
{
    // The halves are whole pixels and the truncation comes last: a 10 x 10 marker for a member at
    // (100.6, 200.4) gets left 195 and top 95. Placing it also shows it again if an earlier tick
    // hid it.
    const Framework::UI::Rect& rect = marker.GetDesc().rect;
    const std::int32_t width = rect.right - rect.left;
    const std::int32_t height = rect.bottom - rect.top;
    const std::int32_t left = Math::TruncSaturate(memberY - static_cast<float>(width / 2));
    const std::int32_t top = Math::TruncSaturate(memberX - static_cast<float>(height / 2));
    Place(marker, {left, top, left + width, top + height}, true);
}

// WalkParty compares this with each member's name to leave out the player, so an empty result
// filters out no named member.
std::string MapView::OwnName()
{
    const Framework::Creature::IPC* pc = Framework::ModelCenter::Model2::LocalPC();
    return pc != nullptr ? Framework::GameHandler::Guild::OwnName(*pc) : std::string();
}

bool MapView::OnControlEvent(Framework::UI::IControl::IEvent* event)
{
    namespace Event = Framework::UI::Control::Event;
    // The kind must be tested before the cast below, which is unchecked.
    if (event == nullptr || event->GetKind() != Event::kClick)
        return false;
    const auto* click = static_cast<const Event::Click*>(event);
    const auto* connect = ::Model::IConnect::ms_pInstance;
    const std::uint32_t privilege = connect != nullptr ? connect->GetPrivilege() : ::Model::IConnect::kOrdinary;
    // Without a connection the privilege counts as ordinary. Values from 32 up are refused before
    // the shift, because shifting a 32-bit mask that far is undefined.
    if (click->GetName() != "pan_map" || privilege >= 32 || (m_dwJumpPrivileges & (1u << privilege)) == 0)
        return false;
    std::int32_t x = 0;
    std::int32_t y = 0;
    click->GetPosition(x, y);
    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    // A click on the edge or outside runs no command but is still taken. The pixel pair is swapped
    // into world order: a click at horizontal 200, vertical 100 sends "setposition 100 200".
    if (x > 0 && x < kMapPixels && y > 0 && y < kMapPixels && kernel != nullptr)
        kernel->ExecuteConsole(Util::Format("setposition %d %d", y, x));
    return true;
}

MapWnd::MapWnd() : MapView(kId, "UI/Game2/ui_mapwnd.txt", 1u << ::Model::IConnect::kGameMaster)
{
    std::string name;
    if (const auto* field = Framework::ModelCenter::Model2::IGameField::ms_pInstance)
        field->GetName(name);
    if (!name.empty())
        if (auto* label = m_Check.Need<Framework::UI::Control::Label>(*this, "lbl_mapName"))
            label->SetText(name);
    ShowMapPictures("pan_map_bg");
    // A change of 0 applies the stored opacity to the new panels; a stored value below 60 is
    // raised and saved at the same time.
    ChangeOpacity(0);
    AddNpcMarkers();
}

void MapWnd::ChangeOpacity(std::int32_t delta)
{
    auto* options = Framework::DriverKernel::Table::IOptionTable::ms_pInstance;
    if (options == nullptr)
        return;
    // The whole record is read, one field changed and the whole stored, so the other options are
    // kept.
    Framework::DriverKernel::Table::OptionRecord record = options->GetCurrent();
    record.mapalpha = MapAlpha(record.mapalpha, delta);
    for (const char* name : {"pan_map_bg", "pan_map"})
        if (auto* panel = m_Check.Need<Framework::UI::Control::Panel>(*this, name))
            panel->SetAlpha(record.mapalpha);
    options->SetCurrent(record);
}

bool MapWnd::OnMessage(Framework::System::IMessage* message)
{
    namespace MM = Framework::GameHandler::Message::Minimap;
    switch (message->GetType()) {
    case CTimeMsg::kType:
        OnTick();
        // The tick is reported as not taken even though it was used, unlike the two creature
        // messages.
        return false;
    case MM::BigmapUnit::kType: {
        const auto* unit = static_cast<const MM::BigmapUnit*>(message);
        AddCreature(unit->m_byKind, unit->m_wX, unit->m_wY);
        return true;
    }
    case MM::BigmapUnitClear::kType:
        ClearCreatures();
        return true;
    default:
        return false;
    }
}

void MapWnd::OnTick()
{
    // Without a player actor the tick ends here, and the arrow and party markers stay as they
    // were.
    if (!ReadPlayer())
        return;
    RotateArrow();
    if (Framework::UI::IControl::IComposite* arrow = FindComposite(*this, "pan_pointArrow"))
        Place(*arrow, {m_nY - 7, m_nX - 10, m_nY + 7, m_nX + 11}, arrow->GetDesc().visible);
    WalkParty([this](std::uint32_t i, const Framework::GameHandler::IParty::PartyMemberInfo* member) {
        Framework::UI::IControl::IComposite* marker = FindComposite(*this, kPartyMarkerNames[i]);
        // Leaves only this visit; the walk goes on with the next marker.
        if (marker == nullptr)
            return;
        if (member != nullptr)
            Centre(*marker, member->fX, member->fY);
        else if (marker->GetDesc().visible)
            marker->SetVisible(false);
    });
}

void MapWnd::AddCreature(std::uint8_t kind, std::uint16_t wireX, std::uint16_t wireY)
{
    const std::int32_t picture = kCreaturePictures + (kind == IMinimap::kPCUnit ? 1 : 0);
    const float x = static_cast<float>(wireX) / kWireUnits;
    const float y = static_cast<float>(wireY) / kWireUnits;
    const std::int32_t left = Math::TruncSaturate(y - kMarkerSize / 2);
    const std::int32_t top = Math::TruncSaturate(x - kMarkerSize / 2);
    const std::string name = Util::Format("con_creature_%u", m_dwCreatures);
    // The count doubles as the next free number. A control of that name may remain, hidden, from
    // before a clear; it gets the new picture, and otherwise a new marker is hung.
    Framework::UI::IControl::IComposite* marker = FindComposite(*this, name);
    if (marker != nullptr)
        ShowPicture(*this, name, kMarkerImage, picture);
    else
        marker = AddMarker(name, left, top, picture, {});
    if (marker == nullptr)
        return;
    // A reused marker still has its old place and is hidden, so it needs this; a new one already
    // stands at this rectangle.
    Place(*marker, {left, top, left + kMarkerSize, top + kMarkerSize}, true);
    // Counted only once the marker exists, so a failure leaves no gap in the names that
    // ClearCreatures walks.
    ++m_dwCreatures;
}

void MapWnd::ClearCreatures()
{
    // Markers are hidden rather than removed, which lets AddCreature find them again by name after
    // the count restarts at 0.
    for (std::uint32_t i = 0; i < m_dwCreatures; ++i)
        ShowComposite(*this, Util::Format("con_creature_%u", i), false);
    m_dwCreatures = 0;
}

void MapWnd::CloseBigmap()
{
    if (MinimapUI() != nullptr)
        MinimapUI()->HideBigmap();
    UI::IUIHandler::IReference* registry = UI::IUIHandler::IReference::ms_pInstance;
    // The minimap window is looked up on each close and may be absent; the big map is hidden
    // either way.
    auto* minimap = registry != nullptr ? dynamic_cast<MinimapWnd*>(registry->Find(MinimapWnd::kId)) : nullptr;
    if (minimap != nullptr)
        minimap->ShowBigmapButtons(true);
}

bool MapWnd::OnClose()
{
    // Answering false when the big map is not open leaves the close request to others.
    if (MinimapUI() == nullptr || !MinimapUI()->IsBigmapOpen())
        return false;
    CloseBigmap();
    return true;
}

bool MapWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t)
{
    // Subtype 1 is the button click; other controls and button events are left untaken.
    if (type != Framework::UI::IControl::kButton || subtype != 1)
        return false;
    if (name == "btn_close")
        CloseBigmap();
    else if (name == "btn_plus")
        ChangeOpacity(kMapAlphaStep);
    else if (name == "btn_minus")
        ChangeOpacity(-kMapAlphaStep);
    else
        return false;
    return true;
}

} // namespace Framework::UIHandler::Handler::Common
