// The opcode catalogue: every opcode carries the service and group bytes of the group it is listed
// under, and an opcode has two names only where one number serves a request and a notice.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "share/packet/catalogue.h"

namespace {

struct CatalogueRow {
    std::string group;    // the namespace of the group it is listed under
    std::uint8_t service; // that group's service and group bytes
    std::uint8_t number;
    std::string space;    // the namespace it is declared in
    std::string name;
    std::uint32_t opcode;
};

std::vector<CatalogueRow> CatalogueRows()
{
    std::vector<CatalogueRow> rows;
    CatalogueRow group;
#define PACKET_GROUP(space, service_name, group_number)                                                                \
    group.group = #space;                                                                                              \
    group.service = E_PACKETSERVICE::service_name;                                                                     \
    group.number = group_number;
#define PACKET_OPCODE(space, name, opcode)                                                                             \
    rows.push_back({group.group, group.service, group.number, #space, #name, space::name});                            \
    static_assert(space::name == (opcode));
#include "share/packet/catalogue.def"
#undef PACKET_OPCODE
#undef PACKET_GROUP
    return rows;
}

TEST(PacketCatalogueTest, EveryOpcodeCarriesItsGroupsServiceAndGroupBytes)
{
    const std::vector<CatalogueRow> rows = CatalogueRows();
    ASSERT_FALSE(rows.empty());
    for (const CatalogueRow& row : rows) {
        SCOPED_TRACE(row.space + "::" + row.name);
        EXPECT_EQ(row.space, row.group);
        EXPECT_EQ(row.opcode >> 24, row.service);
        EXPECT_EQ(row.opcode >> 16 & 0xFFu, row.number);
    }
}

TEST(PacketCatalogueTest, OneNumberHasTwoNamesOnlyForARequestAndItsNotice)
{
    const std::set<std::pair<std::string, std::string>> shared = {
        {"BAGPACKETS::CQPick_Inven", "BAGPACKETS::CQPick_Stack"},
        {"TRADEPACKETS::CQ_Request", "TRADEPACKETS::SN_Invite"},
        {"PARTYSETUPPACKETS::CQ_Invite", "PARTYSETUPPACKETS::SN_Invite"},
        {"PARTYSETUPPACKETS::SN_Answer", "PARTYSETUPPACKETS::CQ_Refuse"},
        {"PARTYPACKETS::CQ_Rename", "PARTYPACKETS::SN_Rename"},
        {"PARTYPACKETS::CQ_FreeCount", "PARTYPACKETS::SN_FreeCount"},
        {"PARTYPACKETS::CQ_Expel", "PARTYPACKETS::SN_Out"},
        {"PARTYPACKETS::CQ_Delegate", "PARTYPACKETS::SN_Leader"},
        {"GAMEMASTERPACKETS::CQ_Notice", "GAMEMASTERPACKETS::SN_Notice"},
        {"GUILDPACKETS::CQ_InviteReply", "GUILDPACKETS::SN_InviteReply"},
    };
    std::map<std::uint32_t, std::string> first;
    std::set<std::pair<std::string, std::string>> found;
    for (const CatalogueRow& row : CatalogueRows()) {
        const std::string name = row.space + "::" + row.name;
        const auto [at, fresh] = first.emplace(row.opcode, name);
        if (!fresh)
            found.emplace(at->second, name);
    }
    EXPECT_EQ(found, shared);
}

// The deposit and the withdrawal answer have a name each.
static_assert(STORAGEPACKETS::SA_SaveMoney == 0x050b0004 && STORAGEPACKETS::SA_LoadMoney == 0x050b0006);
static_assert(TRADEPACKETS::CQ_Ok == 0x050e000c && CHARACTERPACKETS::SN_FailNotify == 0x05060009);

} // namespace
