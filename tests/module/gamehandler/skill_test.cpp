// The skill family: the use check and the begin of a use with CQ_Use, the cast and its single
// CQ_Fire at the fire time, the skill answers and notices, and the skill windows' side.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "inven_fixture.h"
#include "module/controller/message/timemsg.h"
#include "module/gamehandler/maintoolbar.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/process.h"
#include "module/gamehandler/skill/iskill.h"
#include "module/gamehandler/skill/provider.h"
#include "module/modelcenter/model2/message/actormsg.h"
#include "module/modelcenter/model2/message/usermsg.h"
#include "module/system/console/commandmsg.h"
#include "module/system/math/math_util.h"
#include "share/logicobject/article/iskill.h"
#include "share/logicobject/support/target/factory.h"
#include "share/packet/catalogue.h"
#include "share/packet/position.h"

namespace InvenFixture {
namespace {

using Learned = Framework::Article::ISkill;
using Strings = std::vector<std::string>;
using Handler = GH::ISkill::IHandler;

constexpr std::uint16_t kStrike = 40; // an ACTION skill: one 500 ms step, cool 1000
constexpr std::uint16_t kHeavy = 41;  // an ACTION skill that costs 9999 MP

// Fixture for the skill tests: two skill rows, the player at (100, 100) and a monster 3 by 4 units
// away, so that the way to it is 5 long and its direction is 0.6, 0.8. The tests call the handler
// through Skills() or go through the process with Offer and Tick, then compare the sent packets,
// the chat lines and the posted messages.
class SkillTest : public InvenTest {
protected:
    void SetUp() override
    {
        // The rows differ only in index, name and MP cost. The cost of 9999 is what makes CheckUse
        // refuse kHeavy, while 0 lets kStrike pass.
        for (auto [index, mp] : {std::pair<std::uint16_t, std::uint16_t>{kStrike, 0}, {kHeavy, 9999}}) {
            auto row = SkillServices::MakeRow(index, Learned::IFlyweight::TYPE_ACTION, 3, 100, 0, 0, 1000, {500});
            row.strName = index == kStrike ? "Strike" : "Heavy";
            row.dwTarget = 1;
            row.wDistance = 4;
            // Every level gets the same cost, so the level put into the learned skill's word makes
            // no difference to the MP check.
            for (std::uint32_t l = 0; l < row.vLevels.GetCount(); ++l)
                row.vLevels[l].wMP = mp;
            skillServices.rows.Insert(row);
        }
        InvenTest::SetUp();
        other = new StubActor(Model2::AT_MONSTER, kOther);
        other->state.position = {103.0f, 104.0f};
        ASSERT_TRUE(actors.Add(kOther, other));
    }

    // The instance is read again on each call because Renew replaces the handler; a reference kept
    // across Renew would point at the deleted one.
    static Handler& Skills() { return *Handler::ms_pInstance; }
    static GH::ISkill::IReference& Data() { return *GH::ISkill::IReference::ms_pInstance; }
    Learned::IQuickSlot& Slots() { return *Of<Learned::IManager>().GetQuickSlot(); }
    // A learned skill of the index at level 1, made the current skill when asked.
    Learned* Learn(std::uint16_t index, bool current = true)
    {
        // Word packs the index and the level 1 into the number that the use and fire packets carry
        // at offset 16. The tree is checked with EXPECT and not ASSERT, since a fatal assertion
        // can only stand in a function returning void.
        Learned* skill = skillServices.skills.Create(Learned::Word(index, 1));
        EXPECT_TRUE(Of<Learned::IManager>().GetTree()->Add(skill));
        if (current) {
            // The current skill is always put into slot {0, 0}, so a second Learn takes the place
            // of the first: after kHeavy and then kStrike, kStrike is the current one.
            Slots().Set({0, 0}, skill);
            Slots().SetCurrentSlot(0);
        }
        return skill;
    }
    bool Offer(const PacketBuilder& packet) { return Inject(*GH::IProcess::ms_pInstance, packet); }
    // Moves the server clock first and then delivers a tick with the same time, so that code
    // reading the clock and code reading the message agree on what is due.
    bool Tick(std::uint32_t time)
    {
        clock.SetServer(time);
        CTimeMsg tick(0, time, time);
        return GH::IProcess::ms_pInstance->OnMessage(&tick);
    }
    // Counts over everything sent since the test began, so an expected count of 1 also proves that
    // later steps sent no further packet of that opcode.
    std::size_t Sent(std::uint32_t opcode) const
    {
        std::size_t count = 0;
        for (std::size_t i = 0; i < sent.Count(); ++i)
            count += SentOpcode(i) == opcode ? 1 : 0;
        return count;
    }
    // The released skill's hit due at the time.
    static Handler::SkillHit Hit(std::uint32_t time)
    {
        // Style 9 and row byte 0xA1 are easily told apart, so a test can find each at its own
        // offset in CQ_Fire. The position does not depend on the time, which lets a test use
        // Hit(0) just to get it.
        Handler::SkillHit hit;
        hit.attacker = kOwnId;
        hit.hitTime = time;
        hit.skill = kStrike;
        hit.value = 1;
        hit.second = 2;
        hit.style = 9;
        hit.rowA = 0xA1;
        hit.position = Packet::EncodePosition(100.0f, 100.0f, 0.0f);
        return hit;
    }

    // The handler deleted and made again.
    static void Renew()
    {
        // Destroying comes first so that the old handler's own clean-up runs, which is what the
        // observer test looks at, before a new one takes its place.
        Framework::Common::DestroyIfPresent<Handler>();
        Framework::Common::CreateIfAbsent<Handler, GH::Skill::Handler>();
    }

    static constexpr std::uint32_t kOther = 0x00020002;
    Framework::Support::Target::Factory targets;
    StubActor* other = nullptr;
};

// Walks CheckUse through its results in turn: kNoSkill without a current skill, 1 for too little
// MP, 0 when the skill may be used, and kNoSkill again once a cast is running.
TEST_F(SkillTest, CheckUseRefusesWithoutACurrentSkillOrWhileBusyAndShowsTheRefusals)
{
    EXPECT_EQ(Skills().CheckUse(), Handler::kNoSkill);
    Learn(kHeavy);
    EXPECT_EQ(Skills().CheckUse(), 1u); // not enough MP
    EXPECT_EQ(Lines(), (Strings{"6|0:60:20"}));
    ASSERT_FALSE(events.calls.empty());
    // The MP refusal reaches the player in two ways, as the chat line and as this event, and both
    // must come from the one CheckUse call.
    EXPECT_EQ(events.calls.back().args[0], 22u);
    EXPECT_EQ(events.calls.back().args[1], 3u);

    Learn(kStrike);
    EXPECT_EQ(Skills().CheckUse(), 0u);
    const Handler::Selected* selected = Skills().GetSelected();
    // A passed check leaves the selection behind for the caller: the row's target value 1 comes
    // back as kActorTarget and its distance 4 as the range 4.0.
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->number, kStrike);
    EXPECT_EQ(selected->targets, Handler::Selected::kActorTarget);
    EXPECT_EQ(selected->range, 4.0f);

    Handler::UseRequest request;
    request.target = kOther;
    // No tick follows, so the cast is still running when CheckUse is asked again.
    Skills().Use(request);
    EXPECT_TRUE(Skills().IsCasting());
    EXPECT_EQ(Skills().CheckUse(), Handler::kNoSkill);
}

// Pins the creature form of CQ_Use byte by byte. After the 16 byte header come the skill word at
// 16, the kind 1 at 18, three zero bytes, the target id at 22, the facing at 26 and the request's
// argument at 32.
TEST_F(SkillTest, UseOnACreatureSendsItsIdTheFacingAndTheDetailAndStartsTheSkill)
{
    Learn(kStrike);
    Handler::UseRequest request;
    request.target = kOther;
    request.argument = 0xF7;
    Skills().Use(request);
    ASSERT_EQ(sent.Count(), 1u);
    const Network::PacketBuffer& use = sent.Packet(0);
    // Written as a number and not through the catalogue, so that a changed catalogue entry fails
    // here.
    EXPECT_EQ(SentOpcode(0), 0x05150008u);
    EXPECT_EQ(SentLength(0), 36);
    EXPECT_EQ(Network::PacketHeader::GetTime(use), kNow);
    EXPECT_EQ(Network::GetU16(use, 16), Learned::Word(kStrike, 1));
    // The four bytes are compared as one list, so a failure prints them together.
    EXPECT_EQ(Strings({std::to_string(use.bytes[18]), std::to_string(use.bytes[19]), std::to_string(use.bytes[20]), std::to_string(use.bytes[21])}),
              (Strings{"1", "0", "0", "0"}));
    EXPECT_EQ(Network::GetU32(use, 22), kOther);
    // The target point is the creature's; the direction points at it from the player.
    float point[2];
    float aim[2];
    Skills().GetTargetPoint(point);
    Skills().GetAim(aim);
    EXPECT_EQ(point[0], 103.0f);
    EXPECT_EQ(point[1], 104.0f);
    // The way from (100, 100) to (103, 104) is (3, 4) with length 5, hence 3 / 5 = 0.6 and 4 / 5 =
    // 0.8.
    EXPECT_FLOAT_EQ(aim[0], 0.6f);
    EXPECT_FLOAT_EQ(aim[1], 0.8f);
    // The place in the packet is the player's own, not the target's; only the yaw comes from the
    // aim.
    const Packet::WirePosition facing = Packet::EncodePosition(100.0f, 100.0f, Math::YawFromDirection({0.6f, 0.8f}));
    EXPECT_EQ(Network::GetU16(use, 26), facing.wX);
    EXPECT_EQ(Network::GetU16(use, 28), facing.wY);
    // Here just the low byte of the direction travels and the high byte is zero, unlike the point
    // form in the next test, which sends the whole word.
    EXPECT_EQ(Network::GetU16(use, 30), facing.wDirection & 0xFF);
    EXPECT_EQ(use.bytes[32], 0xF7);
    EXPECT_TRUE(Skills().IsCasting());
    EXPECT_EQ(Lines(), (Strings{"6|0:60:24Strike]"}));
}

// The aimed point is the player's own place, so the way to it has no length and no direction can
// be worked out of it. The packet then carries the yaw of (1, 0), while GetAim falls back to the
// way the player is facing.
TEST_F(SkillTest, UseAtAPointSendsTheWirePointWithTheDirectionOfOneZeroAndAShortWayTakesTheFacing)
{
    Learn(kStrike);
    Handler::UseRequest request;
    request.targetKind = Handler::kAtPoint;
    request.point[0] = 100.0f;
    request.point[1] = 100.0f;
    Skills().Use(request);
    const Network::PacketBuffer& use = sent.Packet(0);
    const Packet::WirePosition point = Packet::EncodePosition(100.0f, 100.0f, Math::YawFromDirection({1.0f, 0.0f}));
    // In this form the kind is 2 and the point starts at 20, two bytes before the place of the id
    // in the creature form.
    EXPECT_EQ(use.bytes[18], 2);
    EXPECT_EQ(use.bytes[19], 0);
    EXPECT_EQ(Network::GetU16(use, 20), point.wX);
    EXPECT_EQ(Network::GetU16(use, 22), point.wY);
    EXPECT_EQ(Network::GetU16(use, 24), point.wDirection);
    float aim[2];
    Skills().GetAim(aim);
    EXPECT_EQ(aim[0], own->state.direction.x);
    EXPECT_EQ(aim[1], own->state.direction.y);

    // A record of kind 2 keeps what was stored.
    GH::ISkill::UseRecord none;
    // 5.0 is a marker: it would show up in the stored target if the record were taken over.
    none.target[0] = 5.0f;
    Data().SetUseRecord(none);
    // The use at a point was stored as kind 1 although byte 18 of its packet says 2, so the
    // record's kinds and the packet's kinds are not the same numbering.
    EXPECT_EQ(Data().GetUseRecord().kind, 1u);
    EXPECT_EQ(Data().GetUseRecord().target[0], 100.0f);
}

// Follows one use through its three packets: CQ_Use from Use, CQ_Cast from SendUse, and CQ_Fire,
// which SendHit only prepares and a later tick sends.
TEST_F(SkillTest, TheCastCarriesTheActionWordsAndTheFireGoesOnceWhenItsTimeHasCome)
{
    Learn(kStrike);
    Handler::UseRequest request;
    request.target = kOther;
    Skills().Use(request);
    Packet::ActionRecord record;
    Packet::ActionRecord::InitSkill(record, kNow, 0);
    // The values are chosen so that each part can be traced into the cast. 0x0123 moved up four
    // bits with the 2 of the byte 0x02 below it gives 0x1232 at offset 16, the top byte 0x45 lands
    // at 18, and the top byte 0x77 of the next word at 19.
    record.SetU32<12>(0x45020123);
    record.SetU32<16>(0x77000000);
    record.SetPosition(Packet::EncodePosition(100.0f, 100.0f, 1.0f));
    Skills().SendUse(kNow + 5, record);
    ASSERT_EQ(Sent(SKILLPACKETS::CQ_Cast), 1u);
    const Network::PacketBuffer& cast = sent.Packet(1);
    EXPECT_EQ(SentLength(1), 28);
    // The clock still stands at kNow, so the header time must be the one passed to SendUse.
    EXPECT_EQ(Network::PacketHeader::GetTime(cast), kNow + 5);
    EXPECT_EQ(Network::GetU16(cast, 16), 0x1232);
    EXPECT_EQ(cast.bytes[18], 0x45);
    EXPECT_EQ(cast.bytes[19], 0x77);
    EXPECT_EQ(Network::GetU16(cast, 20), record.GetPosition().wX);
    EXPECT_EQ(Network::GetU16(cast, 24), record.GetPosition().wDirection);

    // The hit lies ahead: nothing until the skill acts and a tick reaches the fire time.
    Skills().SendHit(kNow, Hit(kNow + 300));
    // One millisecond early must send nothing, and the exact fire time must send: the comparison
    // includes the due time itself.
    Tick(kNow + 299);
    EXPECT_EQ(Sent(SKILLPACKETS::CQ_Fire), 0u);
    Tick(kNow + 300); // the skill acts
    ASSERT_EQ(Sent(SKILLPACKETS::CQ_Fire), 1u);
    const Network::PacketBuffer& fire = sent.Packet(sent.Count() - 1);
    EXPECT_EQ(SentLength(sent.Count() - 1), 32);
    EXPECT_EQ(Network::PacketHeader::GetTime(fire), kNow + 300);
    EXPECT_EQ(Network::GetU16(fire, 16), Learned::Word(kStrike, 1));
    EXPECT_EQ(fire.bytes[18], 2);    // the combo step
    EXPECT_EQ(fire.bytes[19], 0xA1); // the row's byte
    EXPECT_EQ(fire.bytes[21], 9);    // the style
    EXPECT_EQ(Network::GetU16(fire, 24), Hit(0).position.wX);
    // A second hit of the same cast sends nothing.
    Skills().SendHit(kNow + 310, Hit(kNow + 310));
    // The second hit was due at 310 and the tick is past it, so it is the fire already sent that
    // holds it back, not the time.
    Tick(kNow + 320);
    EXPECT_EQ(Sent(SKILLPACKETS::CQ_Fire), 1u);
}

// The millisecond clock is 32 bits wide and wraps. From the fire time 0xFFFFFFF8 to the tick at
// 0x10 is 0x18, or 24 ms, yet 0x10 is the smaller number; a plain comparison of the two would hold
// the fire back.
TEST_F(SkillTest, AFireTimeAcrossTheClocksWrapIsDue)
{
    Learn(kStrike);
    Handler::UseRequest request;
    request.target = kOther;
    // The clock is moved before Use, so that the use itself begins shortly before the wrap.
    clock.SetServer(0xFFFFFF00u);
    Skills().Use(request);
    Packet::ActionRecord record;
    Packet::ActionRecord::InitSkill(record, kNow, 0);
    Skills().SendUse(0xFFFFFF00u, record);
    Tick(0xFFFFFFF0u); // the cast is over, the skill acts
    // The hit is due 8 ms after the last tick, so it has to wait for the next one, which lies
    // beyond the wrap.
    Skills().SendHit(0xFFFFFFF0u, Hit(0xFFFFFFF8u));
    EXPECT_EQ(Sent(SKILLPACKETS::CQ_Fire), 0u);
    Tick(0x10);
    EXPECT_EQ(Sent(SKILLPACKETS::CQ_Fire), 1u);
}

TEST_F(SkillTest, ForceStopWhileCastingPostsTheCancelTheInterruptAndAStand)
{
    // Idle: nothing.
    EXPECT_TRUE(Offer(PacketBuilder(SKILLPACKETS::SN_FORCESTOP).U8(2)));
    // The packet counts as taken even with no cast to stop, but it leaves no message behind.
    EXPECT_TRUE(kernel.posted.empty());

    Learn(kStrike);
    Handler::UseRequest request;
    request.target = kOther;
    Skills().Use(request);
    // The hit is due far too late to fire in this test. It is there for its style 9, the value
    // expected as the argument of the stand.
    Skills().SendHit(kNow, Hit(kNow + 9000));
    // Messages posted by the use itself are dropped, so the counts below belong to the force stop
    // alone.
    kernel.posted.clear();
    EXPECT_TRUE(Offer(PacketBuilder(SKILLPACKETS::SN_FORCESTOP).U8(2)));
    const auto cancels = kernel.PostedOf<GH::Message::Skill::Cancel>();
    // The packet's reason byte 2 travels on in a posted message; the next test hands such a
    // message to the process and sees the cast end.
    ASSERT_EQ(cancels.size(), 1u);
    EXPECT_EQ(cancels[0]->m_dwReason, 2u);
    EXPECT_EQ(cancels[0]->m_dwTime, kNow);
    ASSERT_EQ(kernel.PostedOf<::Model::Message::User::Interrupt>().size(), 1u);
    const auto actions = kernel.PostedOf<::Model::Message::Actor::Action>();
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0]->m_dwActor, kOwnId);
    EXPECT_EQ(actions[0]->m_Record.GetType(), Packet::ActionType::STAND);
    EXPECT_EQ(actions[0]->m_Record.GetArgument(), 9); // byte 19 of the fire record
}

// Both reasons end the cast, but only 3 adds a notice: 4 lies above the named reasons and cancels
// silently.
TEST_F(SkillTest, TheCancelMessageCancelsOnlyWhileCastingAndNamesReasonsUpToThree)
{
    GH::Message::Skill::Cancel idle(1, kNow);
    EXPECT_TRUE(GH::IProcess::ms_pInstance->OnMessage(&idle));
    EXPECT_TRUE(Lines().empty());
    Learn(kStrike);
    Handler::UseRequest request;
    request.target = kOther;
    for (std::uint32_t reason : {4u, 3u}) {
        chat.lines.clear();
        Skills().Use(request);
        ASSERT_TRUE(Skills().IsCasting()) << reason;
        GH::Message::Skill::Cancel cancel(reason, kNow + 1);
        EXPECT_TRUE(GH::IProcess::ms_pInstance->OnMessage(&cancel));
        EXPECT_FALSE(Skills().IsCasting());
        const Strings expected = reason == 3 ? Strings{"6|0:60:24Strike]", "6|0:60:18"} : Strings{"6|0:60:24Strike]"};
        EXPECT_EQ(Lines(), expected);
        // Takes the clock well past the skill's 500 ms step and its cool time of 1000 before the
        // next round uses the skill again.
        Tick(kNow + 5000);
    }
}

// A slot changes when the answer arrives, not when the bar asks. The result codes are not shared:
// 2 refuses a setting but confirms a clearing, while 1 leaves the slot as it was.
TEST_F(SkillTest, SlotAnswersReleaseTheirWaitAndSetTheSkillTheListFindsThen)
{
    Learned* skill = Learn(kStrike, false);
    auto& bar = *GH::IMainToolBar::IUIHandler::ms_pInstance;
    bar.SetSkillSlot(skill, 2);
    EXPECT_TRUE(Offer(PacketBuilder(SKILLPACKETS::SA_SetSlot).U8(0)));
    EXPECT_FALSE(GH::IWait::ms_pInstance->IsBlocked(GH::E_TYPE::SKILL_SLOT));
    EXPECT_EQ(Slots().Find({0, 2}), skill);

    bar.SetSkillSlot(skill, 3);
    EXPECT_TRUE(Offer(PacketBuilder(SKILLPACKETS::SA_SetSlot).U8(2)));
    EXPECT_EQ(Slots().Find({0, 3}), nullptr);
    EXPECT_EQ(Lines(), (Strings{"6|0:60:27"}));

    bar.SetSkillSlot(nullptr, 2);
    EXPECT_TRUE(Offer(PacketBuilder(SKILLPACKETS::SA_ClearSlot).U8(1)));
    EXPECT_EQ(Slots().Find({0, 2}), skill);
    bar.SetSkillSlot(nullptr, 2);
    EXPECT_TRUE(Offer(PacketBuilder(SKILLPACKETS::SA_ClearSlot).U8(2)));
    EXPECT_EQ(Slots().Find({0, 2}), nullptr);
    EXPECT_EQ(Lines(), (Strings{"6|0:60:27", "6|0:60:28"}));

    // A skill forgotten before the answer leaves the slot empty; a short answer frees the wait.
    bar.SetSkillSlot(skill, 4);
    // The skill goes between the request and its answer, so the handler has to look it up again
    // when the answer comes instead of relying on the pointer from the request.
    Of<Learned::IManager>().GetTree()->Remove(kStrike);
    EXPECT_TRUE(Offer(PacketBuilder(SKILLPACKETS::SA_SetSlot).U8(0)));
    EXPECT_EQ(Slots().Find({0, 4}), nullptr);
    GH::IWait::ms_pInstance->Block(GH::E_TYPE::SKILL_SLOT);
    // An answer without its result byte must still free the wait, or the slot type would stay
    // blocked for the player.
    EXPECT_TRUE(Offer(PacketBuilder(SKILLPACKETS::SA_SetSlot)));
    EXPECT_FALSE(GH::IWait::ms_pInstance->IsBlocked(GH::E_TYPE::SKILL_SLOT));
}

TEST_F(SkillTest, ResetInfoAndTheResetWordOpenTheResetWindow)
{
    Of<Learned::IManager>().GetPointPool()->SetSkillPoints(2);
    EXPECT_TRUE(Offer(PacketBuilder(SKILLPACKETS::SN_ResetInfo).U32(0).U32(700).U8(3)));
    CConsoleCommandMsg word("show_resetskill", {}, "show_resetskill");
    EXPECT_TRUE(GH::IProcess::ms_pInstance->OnMessage(&word));
    const auto shown = kernel.PostedOf<GH::Message::Skill::ResetShowUI>();
    ASSERT_EQ(shown.size(), 2u);
    // The 2 comes from the point pool, not from the packet; 3 is the packet's last byte and 700
    // its second word. The console word has no such data and opens the window with zeros.
    EXPECT_EQ(std::vector<std::uint32_t>(shown[0]->m_dwValues, shown[0]->m_dwValues + 4), (std::vector<std::uint32_t>{4, 2, 3, 700}));
    EXPECT_EQ(std::vector<std::uint32_t>(shown[1]->m_dwValues, shown[1]->m_dwValues + 4), (std::vector<std::uint32_t>{0, 0, 0, 0}));
    // Too short: dropped.
    EXPECT_TRUE(Offer(PacketBuilder(SKILLPACKETS::SN_ResetInfo).U32(0).U32(700)));
    EXPECT_EQ(kernel.PostedOf<GH::Message::Skill::ResetShowUI>().size(), 2u);
}

TEST_F(SkillTest, AResetAnswerResetsSetsTheMoneyAndRefreshesOrSaysWhyNot)
{
    Learn(kStrike);
    // The answer carries the new money before the result byte. On 0 the money is set, the learned
    // skill leaves the tree, and the toolbar and the skill windows are refreshed once each.
    EXPECT_TRUE(Offer(PacketBuilder(SKILLPACKETS::SA_Reset).U32(1234).U8(0)));
    EXPECT_EQ(Money(), 1234u);
    EXPECT_EQ(Of<Learned::IManager>().GetTree()->Find(kStrike), nullptr);
    EXPECT_EQ(toolbar.updates, 1);
    EXPECT_EQ(kernel.PostedOf<GH::Message::Skill::RefreshAll>().size(), 1u);
    // These refusals carry the money 5, which must not be applied, so Money stays at 1234. Results
    // 1 to 3 have a line each and 9 stands for an unlisted one, which gets the general line; the
    // first line below is from the success above.
    for (std::uint8_t result : {1, 2, 3, 9})
        EXPECT_TRUE(Offer(PacketBuilder(SKILLPACKETS::SA_Reset).U32(5).U8(result)));
    EXPECT_EQ(Lines(), (Strings{"6|스킬이 초기화 되었습니다", "6|더 이상 초기화 할 수 없습니다", "6|초기화 할 스킬이 없습니다",
                                "6|딜이 부족합니다", "6|초기화 할 수 없습니다"}));
    EXPECT_EQ(Money(), 1234u);
}

// Unlike CQ_Use, CQ_Cast and CQ_Fire, these two leave the header time at 0. The level request
// names the bare index and not the word with the level in it.
TEST_F(SkillTest, LevelAndResetRequestsCarryNoTime)
{
    GH::ISkill::INetHandler::ms_pInstance->SendLevelUp(kStrike);
    GH::ISkill::INetHandler::ms_pInstance->SendReset();
    ASSERT_EQ(sent.Count(), 2u);
    EXPECT_EQ(SentOpcode(0), 0x05150002u);
    EXPECT_EQ(SentLength(0), 20);
    EXPECT_EQ(Network::GetU16(sent.Packet(0), 16), kStrike);
    EXPECT_EQ(Network::PacketHeader::GetTime(sent.Packet(0)), 0u);
    EXPECT_EQ(SentOpcode(1), 0x0515000fu);
    EXPECT_EQ(SentLength(1), 16);
    EXPECT_EQ(Network::PacketHeader::GetTime(sent.Packet(1)), 0u);
}

// The message names the skill by index; it needs to be learned but not to sit in a quick slot,
// hence the false. Showing the window drops the held skill, and picking and showing together post
// two cursor refreshes.
TEST_F(SkillTest, TheCursorSkillFollowsTheRegistryMessageAndShowAndHideClearIt)
{
    Learn(kStrike, false);
    auto& window = *GH::ISkill::IUIHandler::ms_pInstance;
    GH::Message::Skill::RefreshRegistry pick(kStrike);
    EXPECT_TRUE(GH::IProcess::ms_pInstance->OnMessage(&pick));
    ASSERT_NE(window.GetHeldSkill(), nullptr);
    EXPECT_EQ(window.GetHeldSkill()->Get()->wIndex, kStrike);
    window.Show();
    EXPECT_TRUE(window.IsShown());
    EXPECT_EQ(window.GetHeldSkill(), nullptr);
    EXPECT_EQ(kernel.PostedOf<GH::Message::Skill::RefreshCursor>().size(), 2u);
    window.ShowNotice("");
    EXPECT_TRUE(Lines().empty());
}

} // namespace
} // namespace InvenFixture

namespace InvenFixture {
namespace {

TEST_F(SkillTest, TheObserverIsMadeOnceAndTheHandlerDetachesItThroughTheList)
{
    Skills().AttachObserver();
    Skills().AttachObserver();
    ASSERT_NE(skillServices.observers.First(), nullptr);
    // First restarts the walk and Next goes on from there, so a null here means that the second
    // attach added no second observer.
    EXPECT_EQ(skillServices.observers.Next(), nullptr);
    Renew();
    EXPECT_EQ(skillServices.observers.First(), nullptr);
    // A list that already let it go leaves the handler nothing to delete.
    Skills().AttachObserver();
    // The list is emptied before the handler goes, so its clean-up must cope with an observer that
    // is no longer filed there.
    skillServices.observers.Clear();
    Renew();
    EXPECT_EQ(skillServices.observers.First(), nullptr);
}

} // namespace
} // namespace InvenFixture
