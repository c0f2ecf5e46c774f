// The NPC's talk: its menu of jobs, the quest it gives and the teleport it offers; and the
// requests each service takes.

#include "tools/demo/features/npc.h"

#include <iterator>
#include <string>

#include "tools/demo/wire.h"
#include "tools/sampledata/sampledata.h"

namespace Demo {

namespace {

// The quest's notices and the dialog's.
constexpr std::uint32_t kQuestCancel = 0x050F0000, kQuestCancelled = 0x050F0001, kQuestStart = 0x050F0002,
                        kQuestCount = 0x050F0003, kQuestState = 0x050F0004, kQuestFinish = 0x050F0005,
                        kQuestLine = 0x050F0006, kQuestDialog = 0x050F0007, kQuestAnswer = 0x050F0008,
                        kQuestRecord = 0x050F0009;
// Talk, menu answer, icon request and end of talk come in from the client; the menu, the icon
// answer and the talk's end go out. Only the incoming ones stand in Requests and Handle.
constexpr std::uint32_t kTalk = 0x05050001, kMenu = 0x05050002, kMenuAnswer = 0x05050003, kIconRequest = 0x05050005,
                        kIconAnswer = 0x05050006, kEndTalk = 0x05050007, kTalkEnded = 0x05050008;
// The selection is the one that comes in; the opening goes out from Menu and the answer from
// Teleport.
constexpr std::uint32_t kTeleportOpen = 0x05170000, kTeleportSelect = 0x05170001, kTeleportAnswer = 0x05170002;
// The services' openings.
constexpr std::uint32_t kShopOpen = 0x050A0000, kStorageOpen = 0x050B0000, kRepairOpen = 0x051B000D,
                        kUpgradeOpen = 0x051C0000;
// The teleport's refusals: the money is short; the destination is not offered.
constexpr std::uint32_t kTeleportPoor = 2, kTeleportRefused = 3;
// The quest icon over the NPC: none, or its quest mark.
constexpr std::uint8_t kNoIcon = 0, kQuestMark = 1;

// A quest notice of the quest with a u16 and a byte after it.
Network::PacketBuffer QuestNotice(std::uint32_t opcode, std::uint16_t second = 0, std::uint8_t third = 0)
{
    // Twenty bytes are the 16 that come before a packet's fields and 4 of fields: the quest's
    // index at 16, the rest from 18. Killed overwrites bytes 18 and 19 afterwards where it needs
    // two single bytes there.
    Network::PacketBuffer packet = Answer(opcode, 20);
    Network::PutU16(packet, 16, SampleData::kQuestIndex);
    Network::PutU16(packet, 18, second);
    packet.bytes[19] = third;
    return packet;
}

// The words the NPC says about the quest: its id at 16, the quest at 20 and the message at 22.
// Dialog reads the player's answer from the same offsets, so the two layouts have to change
// together.
Network::PacketBuffer QuestDialog(std::uint32_t npc, std::uint16_t message)
{
    Network::PacketBuffer packet = Answer(kQuestDialog, 24, {npc});
    Network::PutU16(packet, 20, SampleData::kQuestIndex);
    Network::PutU16(packet, 22, message);
    return packet;
}

// Returns a pointer into kPlaces itself, or null for an index that is not in the table, so a
// caller has to test it before use.
const SampleData::Place* FindPlace(std::uint16_t index)
{
    for (const SampleData::Place& place : SampleData::kPlaces) {
        if (place.index == index)
            return &place;
    }
    return nullptr;
}

} // namespace

// Each opcode this feature takes with the packet's length in bytes. The handlers read at fixed
// offsets and do not look at the length, so a length must cover the last field read: a menu answer
// is 16 bytes, a u32 for the NPC and one byte for the slot, 21 in all.
std::vector<std::pair<std::uint32_t, std::uint16_t>> NpcServices::Requests() const
{
    return {{kTalk, 20},
            {kMenuAnswer, 21},
            {kIconRequest, 20},
            {kEndTalk, 16},
            {kQuestAnswer, 24},
            {kQuestCancel, 18},
            {kTeleportSelect, 22},
            {0x050A0001, 26},  // shop: buy
            {0x050A0003, 22},  // sell
            {0x050A0005, 16},  // close
            {0x050B0001, 19},  // storage: a place's item to or from the cursor
            {0x050B0003, 20},  // money in
            {0x050B0005, 20},  // money out
            {0x050B0007, 16},  // close
            {0x051B0000, 16},  // repair: clear the choices
            {0x051B0002, 18},  // choose a worn item
            {0x051B0004, 20},  // choose a bag item
            {0x051B0006, 16},  // repair the chosen
            {0x051B0008, 16},  // repair what is worn
            {0x051B000A, 16},  // repair everything
            {0x051B000E, 16},  // close
            {0x051C0001, 26},  // upgrade
            {0x051C0003, 16}}; // close
}

// The listener holds bare pointers to this object and to the world, so both must stay where they
// are for as long as world.killed can call it.
void NpcServices::Enter(World& world)
{
    // The listener is added at the first entry only. A second one would run Killed twice for one
    // death and count each hog double.
    if (!m_bListening) {
        m_bListening = true;
        World* in = &world;
        world.killed.push_back([this, in](std::uint16_t row) { Killed(*in, row); });
    }
}

// The default takes the four close requests of the shop, storage, repair and upgrade. An opcode
// added to Requests without a case here would therefore be answered as a close.
void NpcServices::Handle(World& world, const Network::PacketBuffer& request)
{
    switch (Network::PacketHeader::GetOpcode(request)) {
    case kTalk: Talk(world, request); return;
    case kMenuAnswer: Menu(world, request); return;
    case kIconRequest: Icon(world, request); return;
    case kEndTalk:
        world.Send(Answer(kTalkEnded, 16));
        world.Say(request, "end of the talk: ended");
        return;
    case kQuestAnswer: Dialog(world, request); return;
    case kQuestCancel: CancelQuest(world, request); return;
    case kTeleportSelect: Teleport(world, request); return;
    case 0x050A0001: Buy(world, request); return;
    case 0x050A0003: Sell(world, request); return;
    case 0x050B0001: Stow(world, request); return;
    case 0x050B0003:
    case 0x050B0005: StorageMoney(world, request); return;
    case 0x051B0002:
    case 0x051B0004: Mark(world, request); return;
    case 0x051B0000:
    case 0x051B0006:
    case 0x051B0008:
    case 0x051B000A: Repair(world, request); return;
    case 0x051C0001: Upgrade(world, request); return;
    default: Close(world, request); return;
    }
}

void NpcServices::Talk(World& world, const Network::PacketBuffer& request)
{
    const std::uint32_t npc = Network::GetU32(request, 16);
    // An unknown id gets no packet back, only a line in the log; Menu, in contrast, ends the talk.
    if (npc != world.npcId) {
        world.Say(request, "talk to " + Hex(npc) + ": ignored, no NPC of that id");
        return;
    }
    // Every job is offered; the quest's only until it is finished.
    std::vector<std::uint8_t> slots;
    // The menu carries slot numbers of kNpcJobs, not positions in the list, so leaving out the
    // finished quest does not shift the others. With four jobs and the quest in slot 1, the list
    // becomes 0, 2, 3, and Menu can still use the answer as an index.
    for (std::uint8_t slot = 0; slot < std::size(SampleData::kNpcJobs); ++slot) {
        if (SampleData::kNpcJobs[slot].kind != SampleData::kQuestJob || world.player.quest != Quest::Finished)
            slots.push_back(slot);
    }
    // The id fills 16 to 19, the count stands at 20 and one byte per slot follows: three slots
    // make 24 bytes.
    Network::PacketBuffer menu = Answer(kMenu, static_cast<std::uint16_t>(21 + slots.size()), {npc});
    menu.bytes[20] = static_cast<std::uint8_t>(slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i)
        menu.bytes[21 + i] = slots[i];
    world.Send(menu);
    world.Say(request, "talk to the NPC: its menu of " + std::to_string(slots.size()) + " answers");
}

void NpcServices::Menu(World& world, const Network::PacketBuffer& request)
{
    const std::uint32_t npc = Network::GetU32(request, 16);
    const std::uint8_t slot = request.bytes[20];
    // The slot comes from the client, so its range is tested before it indexes kNpcJobs.
    if (npc != world.npcId || slot >= std::size(SampleData::kNpcJobs)) {
        world.Send(Answer(kTalkEnded, 16));
        world.Say(request, "menu answer " + std::to_string(slot) + " to " + Hex(npc) + ": refused, the talk ended");
        return;
    }
    const SampleData::NpcJob& job = SampleData::kNpcJobs[slot];
    std::string summary;
    switch (job.kind) {
    case SampleData::kShopJob: {
        Network::PacketBuffer open = Answer(kShopOpen, 22, {npc});
        Network::PutU16(open, 20, job.value);
        world.Send(open);
        summary = "the shop opened";
        break;
    }
    case SampleData::kQuestJob: {
        // Indexed by the number of the Quest state, so the entries must keep the order of that
        // enum and a new state needs its own. The finished state needs one too: its job is left
        // out of the menu, but a client may still send the slot.
        static constexpr std::uint16_t kWords[] = {SampleData::kQuestOffer, SampleData::kQuestWaiting,
                                                   SampleData::kQuestReport, SampleData::kQuestReport};
        const std::uint16_t words = kWords[static_cast<int>(world.player.quest)];
        world.Send(QuestDialog(npc, words));
        summary = "the quest's words " + std::to_string(words);
        break;
    }
    case SampleData::kStorageJob:
        world.Send(Answer(kStorageOpen, 16));
        summary = "the storage opened";
        break;
    case SampleData::kRepairJob:
        // Marks left from an earlier visit are dropped, so the repair opens with nothing chosen.
        m_SuitMarks.clear();
        m_BagMarks.clear();
        world.Send(Answer(kRepairOpen, 16));
        summary = "the repair opened";
        break;
    case SampleData::kUpgradeJob:
        world.Send(Answer(kUpgradeOpen, 16));
        summary = "the upgrade opened";
        break;
    default: {
        // Away from the start its journey is the way back.
        Network::PacketBuffer open = Answer(kTeleportOpen, 20);
        Network::PutU16(open, 16, SampleData::kNpcIndex);
        Network::PutU16(open, 18, world.AtStart() ? job.value : SampleData::kReturnIndex);
        world.Send(open);
        summary = "the teleport's list opened";
        break;
    }
    }
    world.Say(request, "menu answer " + std::to_string(slot) + ": " + summary);
}

// Message and state must fit together for a step to happen: accepting needs an offered quest, the
// reward a done one. Any other pair changes nothing and sends no packet.
void NpcServices::Dialog(World& world, const Network::PacketBuffer& request)
{
    const std::uint32_t npc = Network::GetU32(request, 16);
    const std::uint16_t quest = Network::GetU16(request, 20);
    const std::uint16_t message = Network::GetU16(request, 22);
    const std::string asked = "quest " + std::to_string(quest) + " answer " + std::to_string(message) + ": ";
    if (npc != world.npcId || quest != SampleData::kQuestIndex) {
        world.Say(request, asked + "ignored, no such NPC or quest");
        return;
    }
    World::Player& player = world.player;
    if (message == SampleData::kQuestAccept && player.quest == Quest::Offered) {
        player.quest = Quest::Running;
        // The count starts at zero here, before Killed begins to add to it in the running state.
        player.hogs = 0;
        world.Send(QuestNotice(kQuestStart));
        world.Send(QuestNotice(kQuestLine, SampleData::kQuestCountLine));
        world.Say(request, asked + "the quest started");
    } else if (message == SampleData::kQuestReward && player.quest == Quest::Done) {
        // The state moves on before the pay, so a repeated reward request no longer finds the
        // quest done and falls through to the last branch without paying again.
        player.quest = Quest::Finished;
        world.Send(QuestNotice(kQuestFinish));
        world.Send(QuestNotice(kQuestRecord));
        world.AddMoney(SampleData::kQuestPay);
        // Kept from before the experience is given, since player refers to the live record and its
        // level may rise in GainExp; the log compares the two.
        const std::uint16_t level = player.level;
        world.GainExp(SampleData::kQuestExp);
        world.Say(request, asked + "the quest finished, " + std::to_string(SampleData::kQuestPay) + " paid, " +
                               std::to_string(SampleData::kQuestExp) + " experience given" +
                               (player.level != level ? ", level " + std::to_string(player.level) + " reached" : ""));
    } else {
        world.Say(request, asked + "nothing follows");
    }
}

// The request names only the quest, with no NPC id, so it does not depend on a talk.
void NpcServices::CancelQuest(World& world, const Network::PacketBuffer& request)
{
    const std::uint16_t quest = Network::GetU16(request, 16);
    World::Player& player = world.player;
    // A done quest can still be given up before its reward is taken. A finished one cannot, which
    // keeps it from going back to offered and being paid twice.
    if (quest != SampleData::kQuestIndex || (player.quest != Quest::Running && player.quest != Quest::Done)) {
        world.Say(request, "quest " + std::to_string(quest) + " given up: ignored, not running");
        return;
    }
    player.quest = Quest::Offered;
    player.hogs = 0;
    world.Send(QuestNotice(kQuestCancelled));
    world.Say(request, "quest " + std::to_string(quest) + " given up: accepted");
}

// Called through world.killed with the row of the creature that died; it counts only the quest's
// monster, and only while the quest runs.
void NpcServices::Killed(World& world, std::uint16_t row)
{
    World::Player& player = world.player;
    if (player.quest != Quest::Running || row != SampleData::kMonsterIndex)
        return;
    ++player.hogs;
    Network::PacketBuffer count = QuestNotice(kQuestCount);
    count.bytes[18] = 0;
    count.bytes[19] = player.hogs;
    world.Send(count);
    world.Send(QuestNotice(kQuestLine, SampleData::kQuestCountLine));
    // If kQuestHogs were 3, the third kill would send the count 3, the line and then the state
    // notice. A fourth would stop at the first test, as the quest is then done, so the count stays
    // at 3.
    if (player.hogs >= SampleData::kQuestHogs) {
        player.quest = Quest::Done;
        Network::PacketBuffer state = QuestNotice(kQuestState);
        state.bytes[18] = 1;
        state.bytes[19] = 0;
        world.Send(state);
    }
}

void NpcServices::Icon(World& world, const Network::PacketBuffer& request)
{
    const std::uint32_t npc = Network::GetU32(request, 16);
    if (npc != world.npcId) {
        world.Say(request, "quest icon of " + Hex(npc) + ": ignored, no NPC of that id");
        return;
    }
    // The mark shows when the NPC has something to give, the quest or its reward; a running or
    // finished quest shows none. It is worked out at each request, and the quest's steps send no
    // icon themselves.
    const bool mark = world.player.quest == Quest::Offered || world.player.quest == Quest::Done;
    Network::PacketBuffer answer = Answer(kIconAnswer, 21, {npc});
    answer.bytes[20] = mark ? kQuestMark : kNoIcon;
    world.Send(answer);
    world.Say(request, std::string("quest icon of the NPC: ") + (mark ? "the quest mark" : "none"));
}

void NpcServices::Teleport(World& world, const Network::PacketBuffer& request)
{
    const std::uint16_t list = Network::GetU16(request, 18);
    const std::uint16_t destination = Network::GetU16(request, 20);
    // May be null for a destination the client made up; the result below decides whether it is
    // used.
    const SampleData::Place* place = FindPlace(destination);
    std::uint32_t result = 0;
    // List and destination must both match where the player stands: the outward pair at the start,
    // the way back elsewhere.
    const bool offered = world.AtStart() ? list == SampleData::kTeleportIndex && destination == SampleData::kTeleportPlace
                                         : list == SampleData::kReturnIndex && destination == SampleData::kReturnPlace;
    // The null place is caught here, before the money is looked at, so a result of 0 means that
    // place can be read, both below and in the log.
    if (!offered || place == nullptr)
        result = kTeleportRefused;
    else if (world.player.money < SampleData::kTeleportCost)
        result = kTeleportPoor;
    // The result stands at 16. The map, the position and the cost are filled in only when it is 0.
    Network::PacketBuffer answer = Answer(kTeleportAnswer, 32, {result});
    if (result == 0) {
        // The client pays the cost itself.
        world.player.money -= SampleData::kTeleportCost;
        // The world's player moves to the same map and position that the answer carries, so server
        // and client agree on where it stands.
        world.player.map = place->map;
        world.player.x = place->x;
        world.player.y = place->y;
        Network::PutU16(answer, 20, place->map);
        Network::PutU16(answer, 22, place->x);
        Network::PutU16(answer, 24, place->y);
        Network::PutU32(answer, 28, SampleData::kTeleportCost);
        // The client builds the scene of the place anew; then its creatures enter.
        world.sceneAt = world.now + World::kSceneAfter;
    }
    world.Send(answer);
    world.Say(request, "teleport to " + std::to_string(destination) + ": " +
                           (result == 0 ? "to map " + std::to_string(place->map) + ", " + std::to_string(SampleData::kTeleportCost) + " paid"
                                        : Result(static_cast<std::int32_t>(result))));
}

} // namespace Demo
