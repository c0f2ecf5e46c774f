#pragma once
// The party, quest, NPC dialog and pop-up menu features under test, over the guild fixture's world
// (the own character "Hero", the recorded chat lines "<type>|<text>", the numbered text table
// "<type>:<category>:<code>", the posted window messages and the captured requests), with the
// small tables of dialog_tables.h. The actor registry holds two NPCs (id 500 of NPC index 40, id
// 501 of 41) and a player "Mira" (id 600).

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "actor_stubs.h"
#include "dialog_tables.h"
#include "effect_recorders.h"
#include "guild_fixture.h"
#include "module/gamehandler/npcdialog.h"
#include "module/gamehandler/party.h"
#include "module/gamehandler/pcdialog.h"
#include "module/gamehandler/quest.h"
#include "module/modelcenter/model2/actor/repository.h"
#include "share/logicprocess/perform/character.h"
#include "share/packet/catalogue.h"

namespace PartyFixture {

namespace GH = Framework::GameHandler;
namespace Model2 = Framework::ModelCenter::Model2;
using GuildFixture::GuildTest;
using namespace DialogTables;

constexpr std::uint32_t kNPCActor = 500;
constexpr std::uint32_t kPlayerActor = 600;
constexpr std::uint32_t kOtherNPCActor = 501;

// The numbered texts, some given their own wording; replacements are applied.
class Texts final : public Framework::DriverKernel::Table::IStringRep {
public:
    using TextType = Framework::DriverKernel::Table::TextType;
    using TextId = Framework::DriverKernel::Table::TextId;
    std::uint16_t GetCount(TextType, std::uint16_t) override { return 0; }
    std::string GetTextWithReplacements(TextType type, TextId id, const Replacements& replacements) override
    {
        std::string text = GetText(type, id);
        for (const auto& [from, to] : replacements)
            Util::ReplaceAll(text, from, to);
        return text;
    }
    const std::string& GetText(TextType type, TextId id) override
    {
        const auto found = given.find({type, id});
        m_text = found != given.end() ? found->second : Util::Format("%d:%u:%u", type, id >> 16, id & 0xFFFF);
        return m_text;
    }
    void Reload() override {}

    std::map<std::pair<TextType, TextId>, std::string> given;

private:
    std::string m_text;
};

class PartyTest : public GuildTest {
protected:
    void SetUp() override
    {
        Framework::DriverKernel::Table::IStringRep::ms_pInstance = &wording;
        GuildTest::SetUp();
        auto* npc = new StubActor(Model2::AT_NPC, kNPCActor);
        npc->info.creature = &npcLogic;
        actors.Add(kNPCActor, npc);
        auto* other = new StubActor(Model2::AT_NPC, kOtherNPCActor);
        other->info.creature = &otherLogic;
        actors.Add(kOtherNPCActor, other);
        auto* mira = new StubActor(Model2::AT_PC, kPlayerActor);
        mira->info.name = "Mira";
        actors.Add(kPlayerActor, mira);
        kernel.posted.clear();
    }

    // A member as SN_Member gives it.
    static PacketBuilder MemberNotice(std::uint32_t id, std::uint16_t map, const std::string& name)
    {
        return std::move(PacketBuilder(PARTYSETUPPACKETS::SN_Member).U32(id).U16(map).Skip(6).Text(name, 25).U8(1).U8(50).Skip(1).U16(9).Skip(8));
    }
    // The user "Hero" (id 1) leading a party "Band" with "Hero" on map 7.
    void Lead()
    {
        ASSERT_TRUE(Offer(PacketBuilder(PARTYSETUPPACKETS::SA_Create).U8(0).Skip(3).U32(1).U8(0).Skip(3).Text("Band")));
        ASSERT_TRUE(Offer(MemberNotice(1, 7, "Hero")));
        chat.lines.clear();
        kernel.posted.clear();
    }

    static GH::IParty::IReference& Party() { return *GH::IParty::IReference::ms_pInstance; }
    static GH::IParty::IUIHandler& PartyUI() { return *GH::IParty::IUIHandler::ms_pInstance; }
    static GH::IQuest::IReference& Quests() { return *GH::IQuest::IReference::ms_pInstance; }
    static GH::IQuest::IUIHandler& QuestUI() { return *GH::IQuest::IUIHandler::ms_pInstance; }
    static GH::INPCDialog& Dialog() { return *GH::INPCDialog::IReference::ms_pInstance->GetDialog(); }
    static GH::INPCDialog::IUIHandler& DialogUI() { return *GH::INPCDialog::IUIHandler::ms_pInstance; }
    static GH::IPCDialog::IUIHandler& Menu() { return *GH::IPCDialog::IUIHandler::ms_pInstance; }
    static bool Blocked(std::uint32_t type) { return GH::IWait::ms_pInstance->IsBlocked(type); }

    std::vector<std::string> Answers() const
    {
        std::vector<std::string> answers;
        for (std::uint32_t i = 0; i < Dialog().GetAnswerCount(); ++i)
            answers.push_back(Dialog().GetAnswer(i).strText + "=" + std::to_string(Dialog().GetAnswer(i).dwValue));
        return answers;
    }
    // The number of posted messages of the id.
    std::size_t PostedCount(std::uint32_t id) const
    {
        std::size_t count = 0;
        for (const auto& message : kernel.posted)
            count += message->GetType() == id;
        return count;
    }

    void TearDown() override
    {
        GuildTest::TearDown();
        Framework::DriverKernel::Table::IStringRep::ms_pInstance = &texts;
    }

    Texts wording;
    RecordingEventEffect events;
    Tables tables;
    TalkingNPC npcLogic{kNPCIndex};
    TalkingNPC otherLogic{kOtherNPCIndex};
    Model2::Actor::Repository::Provider actors;
};

} // namespace PartyFixture
