#pragma once
// Small tables for the NPC dialog, quest and party features: the map list (map 7 "Town", map 8
// "Field"), location 1 ("Harbour"), a quest table of one title (10) with three steps (11, 12, 13)
// and a step (5) listed before its title (9), the dialog texts of step 11 (text 1 of code 100
// answered by texts 2 and 3; text 4 linking to 2 and to the missing 9), an NPC row (index 40) whose
// jobs are kinds 4, 1 and 3, a second (41) with an unknown quest, a plain job, an unknown place and
// one more job, and a teleport row (5) of two units; and an NPC's logic object over its row.

#include <cstdint>
#include <vector>

#include "share/logicobject/article/quest/reference.h"
#include "share/logicobject/creature/inpc.h"
#include "share/logicobject/creature/npc/flyweight/container.h"
#include "share/logicobject/support/location/flyweight/container.h"
#include "share/logicobject/support/map/list/flyweight/container.h"
#include "share/logicobject/support/teleport/flyweight/container.h"

namespace DialogTables {

constexpr std::uint16_t kNPCIndex = 40;
constexpr std::uint16_t kOtherNPCIndex = 41;
constexpr std::uint32_t kGreeting = (210u << 16) | 7u;
constexpr std::uint16_t kTitle = 10;
constexpr std::uint16_t kTeleport = 5;

// An NPC's logic object over its table row.
class TalkingNPC final : public Framework::Creature::INPC {
public:
    explicit TalkingNPC(std::uint16_t index) : m_wIndex(index) {}
    void Reset() override {}
    std::uint16_t GetMapIndex() const override { return 0; }
    bool Open(std::uint16_t, const NPCRecord& record) override { return m_Record = record, true; }
    const NPCRecord* GetRecord() const override { return &m_Record; }
    const Framework::Creature::NPC::IFlyweight* GetRow() const override
    {
        auto* rows = Framework::Creature::NPC::IFlyweight::IContainer::ms_pInstance;
        return rows != nullptr ? rows->Find(m_wIndex) : nullptr;
    }
    bool HasShop() const override { return false; }

private:
    std::uint16_t m_wIndex;
    NPCRecord m_Record;
};

class Tables {
public:
    Tables()
    {
        Framework::Support::Map::List::Stock town;
        town.wIndex = 7;
        town.strText[0] = "Town";
        maps.Insert(town);
        Framework::Support::Map::List::Stock field;
        field.wIndex = 8;
        field.strText[0] = "Field";
        maps.Insert(field);
        Framework::Support::Location::Stock harbour;
        harbour.wIndex = 1;
        harbour.strName = "Harbour";
        locations.Insert(harbour);
        // A title and three steps: columns 2 to 4 give the text codes 20 + index, 40, 60.
        for (std::uint16_t quest : {10, 11, 12, 13})
            AddQuest({quest, kTitle, {static_cast<std::uint16_t>(20 + quest), 40}, 60});
        // A step (5) whose title (9) comes after it in the table.
        AddQuest({5, 9, {}, 0});
        AddQuest({9, 9, {}, 0});
        // The dialog of quest 11: text 1 (code 100) with answers 2 and 3; text 4 links to the
        // missing text 9.
        AddText(11, 1, 100, {2, 3});
        AddText(11, 2, 102, {});
        AddText(11, 3, 103, {});
        AddText(11, 4, 104, {2, 9});
        AddText(11, 5, 105, {});
        Framework::Creature::NPC::Stock npc;
        npc.wIndex = kNPCIndex;
        npc.dwValue4 = kGreeting;
        npc.byJobCount = 3;
        npc.stJob.SetSize(3);
        npc.stJob[0] = {4, 1};
        npc.stJob[1] = {1, 11};
        npc.stJob[2] = {3, 0};
        npcs.Insert(npc);
        // NPC 41: an unknown quest, a plain job, an unknown place, then a job never reached.
        npc.wIndex = kOtherNPCIndex;
        npc.byJobCount = 4;
        npc.stJob.SetSize(4);
        npc.stJob[0] = {1, 77};
        npc.stJob[1] = {3, 0};
        npc.stJob[2] = {4, 99};
        npc.stJob[3] = {3, 1};
        npcs.Insert(npc);
        Framework::Support::Teleport::Stock stock;
        stock.wIndex = kTeleport;
        stock.wTitle = 1;
        stock.byUnitCount = 2;
        stock.stUnit.SetSize(2);
        stock.stUnit[0] = {70, 1, 2, 150, 12};
        stock.stUnit[1] = {71, 99, 3, 0, 1};
        teleports.Insert(stock);
    }

    void AddQuest(const Framework::Article::Quest::Stock& stock)
    {
        Framework::Article::Quest::IFlyweight* row = questRowPool.Create(1, nullptr);
        row->Init(stock);
        questRows.Insert(row);
    }

    void AddText(std::uint16_t quest, std::uint16_t index, std::uint16_t code, std::vector<std::uint16_t> links)
    {
        Framework::Article::Quest::IText* text = questTextPool.Create(1, nullptr);
        text->SetMessage(code);
        for (std::uint16_t link : links)
            text->AddLink(link);
        questTexts.Insert({quest, index}, text);
    }

    Framework::Support::Map::List::Flyweight::Container maps;
    Framework::Support::Location::Flyweight::Container locations;
    Framework::Article::Quest::Flyweight::Factory questRowPool;
    Framework::Article::Quest::Flyweight::Reference questRows;
    Framework::Article::Quest::Text::Factory questTextPool;
    Framework::Article::Quest::Text::Reference questTexts;
    Framework::Creature::NPC::Flyweight::Container npcs;
    Framework::Support::Teleport::Flyweight::Container teleports;
};

} // namespace DialogTables
