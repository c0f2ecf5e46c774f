/*
 * Turns console words and unit packets into messages posted to the kernel, and holds the current
 * map's NPC list. The net handler passes each unit to the UI handler singleton, which posts it and
 * keeps the counts. The NPC list is separate: Load fills it from a table, then First and Next walk
 * it with one shared cursor, and First has to come before Next.
 */
#include "module/gamehandler/minimap/provider.h"

#include <numbers>
#include <string>

#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/inven/player.h"
#include "module/gamehandler/message.h"
#include "module/modelcenter/model2/event/packetview.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/controller/message/packetmsg.h"
#include "module/system/console/commandmsg.h"
#include "module/system/util/util.h"
#include "share/logicobject/creature/npc/iflyweight.h"
#include "share/logicobject/support/itable.h"
#include "share/packet/catalogue.h"

namespace Framework::GameHandler::Minimap {

namespace {

namespace MM = Framework::GameHandler::Message::Minimap;
using Framework::ModelCenter::Model2::Event::PacketView;

constexpr const char* kShowWord = "show_minimapwnd";
constexpr const char* kHideWord = "hide_minimapwnd";
// The unit packets' x and y (payload +2 and +4).
constexpr std::uint32_t kUnitXAt = 18;
// Both offsets count the 16 bytes before the payload: 16 + 2 = 18 and 16 + 4 = 20.
constexpr std::uint32_t kUnitYAt = 20;
constexpr float kDegree = std::numbers::pi_v<float> / 180.0f;
// The text-table entry of the placeholder name of an NPC without row, and the titles' category.
constexpr std::uint16_t kPlaceholderCategory = 110;
constexpr std::uint16_t kPlaceholderCode = 89;
constexpr std::uint16_t kTitleCategory = 10;

// The icon kind of the NPC's first job: shops 1 (values 1 to 7 and 12 to 19) or 2 (8 to 11),
// job types 2, 3 and 4 give 3, 4 and 5; anything else 0.
std::uint32_t IconOf(const Framework::Creature::NPC::Stock::Job& job)
{
    switch (job.byKind) {
    case 0:
        // Value 9 fails this test and gives 2 below; values 0 and 20 fail both and give 0.
        if ((job.wValue >= 1 && job.wValue <= 7) || (job.wValue >= 12 && job.wValue <= 19))
            return 1;
        return job.wValue >= 8 && job.wValue <= 11 ? 2 : 0;
    case 2:
        return 3;
    case 3:
        return 4;
    case 4:
        return 5;
    default:
        return 0;
    }
}

// Fills name, title, icon and job of the entry from the NPC's row.
void Describe(IMinimap::NPCLocation& entry)
{
    auto* rows = Framework::Creature::NPC::IFlyweight::IContainer::ms_pInstance;
    // The range check comes before the narrowing cast; without it key 65537 would become 1 and
    // find another NPC's row.
    const auto* row = rows != nullptr && entry.dwNPC <= 0xFFFF ? rows->Find(static_cast<std::uint16_t>(entry.dwNPC)) : nullptr;
    const Framework::Creature::NPC::Stock* stock = row != nullptr ? row->Get() : nullptr;
    // Reached without a container, a row or its stock. The entry stays in the list under the
    // placeholder name, with icon and job left at 0.
    if (stock == nullptr) {
        const std::string placeholder =
            Util::Format("%s : %d", Inven::Local::Text(kPlaceholderCategory, kPlaceholderCode).c_str(), static_cast<int>(entry.dwNPC));
        entry.strName = placeholder;
        entry.strTitle = placeholder;
        return;
    }
    entry.strName = stock->szName.c_str();
    // The title's code is stored as text; atoi gives 0 when it doesn't start with a number.
    entry.strTitle = Inven::Local::Text(kTitleCategory, static_cast<std::uint16_t>(std::atoi(stock->szText3.c_str())));
    // Both counts must be above zero before element 0 is read; otherwise icon and job keep their
    // 0.
    if (stock->byJobCount > 0 && stock->stJob.GetCount() > 0) {
        entry.dwIcon = IconOf(stock->stJob[0]);
        entry.wJob = stock->stJob[0].wValue;
    }
}

} // namespace

UIHandler::UIHandler() : m_Words({{kShowWord, 0, ""}, {kHideWord, 0, ""}}) { IMinimap::IUIHandler::Register(this); }

UIHandler::~UIHandler() { IMinimap::IUIHandler::Unregister(); }

bool UIHandler::OnMessage(Framework::System::IMessage* message)
{
    const CConsoleCommandMsg* command = m_Words.Match(message);
    if (command == nullptr)
        return false;
    // Only two words are registered, so a match that isn't the show word is the hide word.
    if (command->word == kShowWord)
        Show();
    else
        Hide();
    return true;
}

void UIHandler::Show()
{
    // A repeated show posts nothing and leaves a hidden minimap part hidden.
    if (m_bShown)
        return;
    PostMessageToKernel(new MM::ShowUI());
    m_bShown = true;
    m_bMinimapPart = true;
}

void UIHandler::Hide()
{
    // Unlike Show, this posts even when the window is already hidden.
    PostMessageToKernel(new MM::HideUI());
    m_bShown = false;
}

void UIHandler::ShowBigmap()
{
    PostMessageToKernel(new MM::ShowBigmapUI());
    m_bBigmapShown = true;
}

void UIHandler::HideBigmap()
{
    PostMessageToKernel(new MM::HideBigmapUI());
    m_bBigmapShown = false;
}

void UIHandler::AddBigmapUnit(std::uint8_t kind, std::uint16_t x, std::uint16_t y)
{
    // Every kind is posted, but only the two known kinds change a counter.
    PostMessageToKernel(new MM::BigmapUnit(kind, x, y));
    if (kind == IMinimap::kPCUnit)
        ++m_wPCUnits;
    else if (kind == IMinimap::kMonsterUnit)
        ++m_wMonsterUnits;
}

void UIHandler::ClearBigmapUnits()
{
    // Posted units and counters are cleared together, so the counts cover the units added since
    // the last clear.
    PostMessageToKernel(new MM::BigmapUnitClear());
    m_wPCUnits = 0;
    m_wMonsterUnits = 0;
}

void UIHandler::HideMinimapPart()
{
    PostMessageToKernel(new MM::MinimapHide());
    m_bMinimapPart = false;
}

void UIHandler::ShowMinimapPart()
{
    PostMessageToKernel(new MM::MinimapShow());
    m_bMinimapPart = true;
}

Framework::ModelCenter::Model2::IActor* UIHandler::GetPlayerActor() const
{
    auto* user = Framework::ModelCenter::Model2::IGameUser::ms_pInstance;
    return user != nullptr ? user->GetActor() : nullptr;
}

std::uint32_t UIHandler::ZoneImage(std::uint32_t kind) const
{
    if (kind > 13)
        return 0;
    return kind == 5 || kind == 6 || kind == 11 || kind == 12 ? 111 : 110;
}

bool NetHandler::OnMessage(Framework::System::IMessage* message)
{
    // The type is checked first because the static_cast below has no check of its own.
    if (message == nullptr || message->GetType() != CReceivePacketMsg::kType)
        return false;
    const auto& packet = *static_cast<const CReceivePacketMsg*>(message);
    std::uint8_t kind = 0;
    if (packet.m_dwOpcode == GAMEMASTERPACKETS::SN_MonsterUnit)
        kind = IMinimap::kMonsterUnit;
    else if (packet.m_dwOpcode == GAMEMASTERPACKETS::SN_PCUnit)
        kind = IMinimap::kPCUnit;
    else
        return false;
    // The view has to reach the end of y, 20 + 2 = 22 bytes, which covers x at 18 as well.
    const PacketView view(packet, kUnitYAt + 2);
    if (view && IMinimap::IUIHandler::ms_pInstance != nullptr)
        IMinimap::IUIHandler::ms_pInstance->AddBigmapUnit(kind, view.U16(kUnitXAt), view.U16(kUnitYAt));
    // A unit packet counts as taken even when it was too short or no UI handler exists.
    return true;
}

void NPCLocation::Load(Framework::IStorage::IReader* source)
{
    // Pointers handed out earlier by First or Next are invalid from here on.
    m_Entries.clear();
    m_Cursor = 0;
    {
        const Framework::Support::BuiltTable table("NPCLocation", source);
        // If the table can't be built the list stays empty, and First and Next answer null.
        if (table) {
            Framework::Support::ForEachDataRow(*table, [&](std::uint32_t row) {
                IMinimap::NPCLocation entry;
                entry.dwNPC = static_cast<std::uint32_t>(table->GetInt(row, 0));
                // The table holds degrees: 90 becomes about 1.571 radians.
                entry.fFacing = table->GetFloat(row, 1) * kDegree;
                entry.fX = table->GetFloat(row, 2);
                entry.fY = table->GetFloat(row, 3);
                // Needs dwNPC already set, since it looks the NPC up by that key.
                Describe(entry);
                m_Entries.push_back(std::move(entry));
            });
        }
    }
    // The cursor rests at the end, so Next answers null until First is called.
    m_Cursor = m_Entries.size();
}

const IMinimap::NPCLocation* NPCLocation::First()
{
    if (m_Entries.empty())
        return nullptr;
    m_Cursor = 0;
    // Points into the vector, so it holds only until the next Load.
    return &m_Entries[0];
}

const IMinimap::NPCLocation* NPCLocation::Next()
{
    // Stops the cursor at the size: with 3 entries it goes from 2 to 3, answers null and stays
    // there on further calls.
    if (m_Cursor >= m_Entries.size())
        return nullptr;
    ++m_Cursor;
    return m_Cursor < m_Entries.size() ? &m_Entries[m_Cursor] : nullptr;
}

} // namespace Framework::GameHandler::Minimap
