/*
 * Answers the client's clicks on the bag, the belt, the equipment and the ground, and keeps what
 * lies on the ground. The bag, the worn places, the cursor and the purse belong to the World,
 * while the ground and the counters for new ids and serial numbers belong to the feature. An item
 * mostly moves by way of the cursor: one click takes it up and a later one lays, wears, stacks or
 * drops it. TestBag and TestSuit tell what a click would do before anything changes, so a refusal
 * leaves the world as it was. Enter also sets the hooks through which other features lay loot or
 * hand over items.
 */
#include "tools/demo/features/items.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "share/logicobject/article/item/iflyweight.h"
#include "share/logicobject/article/item/ilist.h"
#include "share/packet/catalogue.h"
#include "share/packet/position.h"
#include "tools/demo/features/npc.h"
#include "tools/demo/wire.h"
#include "tools/sampledata/sampledata.h"

// The names stand in a namespace of their own: the features' files are compiled together.
namespace Demo::ItemRules {

namespace {

using Framework::Article::ItemRecord;
using Code = Framework::Article::Item::STOCK::E_CODE;
using Place = Framework::Article::IItem::IList::IPlace::E_TYPE;
// The place numbers index the world's worn items directly, so the two counts have to agree.
static_assert(Place::MAX == World::kWornPlaces);

// The kinds of the item table the equipment places take.
constexpr int kAccessoryKind = 2;
constexpr int kWeaponKind = 4;
// The answers' results: done, or refused (the client then changes nothing).
constexpr std::uint8_t kDone = 0;
constexpr std::uint8_t kRefused = 1;
// What a bag answer did: a stack split, or any other click.
constexpr std::uint8_t kExchanged = 0;
constexpr std::uint8_t kSplit = 5;
// A belt answer's source: an equipment place, or nothing used.
constexpr std::uint32_t kFromSuit = 0;
constexpr std::uint32_t kNothingUsed = 2;
// A ground pick's refusals: no such item, no room for it, the cursor is not free.
constexpr std::uint8_t kNoSuchItem = 1;
constexpr std::uint8_t kNoRoom = 3;
constexpr std::uint8_t kCursorBusy = 4;
// Where a ground pick puts the item.
constexpr std::uint8_t kToCursor = 0;
constexpr std::uint8_t kToBag = 1;

using Cell = ItemGrid::Cell;

std::string Shown(const Cell& cell)
{
    return "page " + std::to_string(cell.page) + " (" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

// What a click with an item (or none) at a place would do.
enum class Test { Blocked, Free, Swap, Stack };

std::uint32_t TypeOf(const ItemRecord& item)
{
    // A row the table does not know gives type 0, which no equipment place takes.
    const SampleData::ItemKind* kind = SampleData::FindItemKind(item.wIndex);
    return kind != nullptr ? static_cast<std::uint32_t>(kind->kind << 8 | kind->sub) : 0;
}

int KindOf(const ItemRecord& item)
{
    const SampleData::ItemKind* kind = SampleData::FindItemKind(item.wIndex);
    // Unknown rows give -1 because 0 is a kind of its own: the types 1 to 3 taken by the belt are
    // kind 0.
    return kind != nullptr ? kind->kind : -1;
}

int MostStack(const ItemRecord& item)
{
    const SampleData::ItemKind* kind = SampleData::FindItemKind(item.wIndex);
    // An unknown row gives 0, which Merge treats as an item that does not stack.
    return kind != nullptr ? kind->mostStack : 0;
}

std::string Shown(const ItemRecord& item)
{
    std::string text = "item " + std::to_string(item.wIndex);
    return item.bStackable == 1 ? text + " x" + std::to_string(item.byStackCount) : text;
}

// Both stacks of one item, so that one merges into the other.
bool StackTogether(const ItemRecord& held, const ItemRecord& arriving)
{
    // Says nothing about room: a full stack still counts as one to stack on, and Merge then moves
    // no pieces.
    return held.wIndex == arriving.wIndex && held.bStackable == 1 && arriving.bStackable == 1;
}

// Merges what fits of the arriving stack into the held one; false when the item does not stack.
bool Merge(ItemRecord& held, ItemRecord& arriving)
{
    const int most = MostStack(held);
    if (held.wIndex != arriving.wIndex || most < 2)
        return false;
    // With a limit of 20, a held 15 and an arriving 8, the room is 5: the held stack ends at 20
    // and 3 stay with the arriving one. The lower bound keeps a stack already over the limit from
    // giving pieces back.
    const int room = std::max(0, most - held.byStackCount);
    const int moved = std::min(room, int{arriving.byStackCount});
    held.byStackCount = static_cast<std::uint8_t>(held.byStackCount + moved);
    arriving.byStackCount = static_cast<std::uint8_t>(arriving.byStackCount - moved);
    return true;
}

bool IsAmmunition(std::uint32_t type) { return type == Code::ARROW || type == Code::BOLT; }

// Whether a weapon of the type may be held beside one of the other type.
bool Pairs(std::uint32_t type, std::uint32_t other)
{
    const auto oneOf = [other](std::initializer_list<std::uint32_t> types) {
        return std::find(types.begin(), types.end(), other) != types.end();
    };
    // Answers for one side only, so TestSuit asks it both ways and needs both to agree. A shield
    // goes beside a sword, mace or ax but not beside another shield, and a bow only with arrows.
    switch (type) {
    case Code::SWORD:
    case Code::MACE:
    case Code::AX: return oneOf({Code::SWORD, Code::MACE, Code::AX, Code::SHIELD});
    case Code::SHIELD: return oneOf({Code::SWORD, Code::MACE, Code::AX});
    case Code::BOW: return other == Code::ARROW;
    case Code::ARROW: return other == Code::BOW;
    case Code::CROSS_BOW: return other == Code::BOLT;
    case Code::BOLT: return other == Code::CROSS_BOW;
    // Types without a case of their own go by number: from SHORT_SWORD to TWIN_SWORD they allow
    // nothing beside them, and outside that range they leave the decision to the other item.
    default: return type < Code::SHORT_SWORD || type > Code::TWIN_SWORD;
    }
}

// Whether the equipment place takes items of the item's row at all.
bool Accepts(std::uint8_t place, const ItemRecord& item)
{
    const std::uint32_t type = TypeOf(item);
    switch (place) {
    case Place::SLOT_0:
    case Place::SLOT_1:
    case Place::SLOT_2:
    case Place::SLOT_3: return KindOf(item) == kAccessoryKind;
    case Place::HAND_0:
    case Place::HAND_1:
    case Place::SPARE_HAND_0:
    // The hands take the whole weapon kind here. Which two go together is left to Pairs.
    case Place::SPARE_HAND_1: return KindOf(item) == kWeaponKind;
    case Place::HELMET: return type == Code::HELMET;
    case Place::COAT: return type == Code::COAT;
    case Place::PANTS: return type == Code::PANTS;
    case Place::GLOVES: return type == Code::GLOVES;
    case Place::BOOTS: return type == Code::BOOTS;
    case Place::BELT_0:
    case Place::BELT_1:
    // Types 1 to 3 are the first sub-kinds of kind 0: sub 2 gives 0 << 8 | 2 = 2.
    case Place::BELT_2: return type >= 1 && type <= 3;
    default: return false;
    }
}

// An item or coins on the ground.
struct Ground {
    float x = 0;
    float y = 0;
    std::uint32_t money = 0;  // coins when not 0, else the item
    ItemRecord item;
};

class Items final : public Feature {
public:
    std::vector<std::pair<std::uint32_t, std::uint16_t>> Requests() const override
    {
        // The lengths cover what the handlers read at fixed offsets: a bag click reads up to byte
        // 20, hence 21, a use of a bag item up to byte 18, hence 19. The weapon swap carries
        // nothing past the header.
        return {{BAGPACKETS::CQPick_Inven, 21},     {BAGPACKETS::CQUse_InvenItem, 19}, {BELTPACKETS::CQ_Use, 20},
                {ITEMPACKETS::CQDrop_Item, 21},     {ITEMPACKETS::CQPick_Item, 21},    {MONEYPACKETS::CQDrop_Money, 28},
                {MONEYPACKETS::CQPick_Money, 20},   {SUITPACKETS::CQPick_Suit, 20},    {SUITPACKETS::CQSwap_Weapon, 16},
                {ACTORPACKETS::CN_ItemExpired, 20}};
    }

    // The lock has filled the bag, the worn places and the cursor: what the client read of the
    // character. A scene built anew changes none of them.
    void Enter(World& world) override
    {
        // The hooks hold this feature and the world by reference, so both have to live as long as
        // the hooks may be called. Entering another scene simply sets them again.
        world.drop = [this, &world](float x, float y, std::uint32_t money, std::uint16_t row) { Lay(world, x, y, money, row); };
        // Unlike drop, this one sends nothing: the item is only noted, and the client sees it when
        // the loop below shows the ground.
        world.lay = [this](float x, float y, const ItemRecord& item) { m_Ground[m_dwNextGround++] = {x, y, 0, item}; };
        world.place = [&world](const ItemRecord& item) { return PlacePicked(world, item, true); };
        // Differs from place in one point: the item never joins a stack in the bag but takes a
        // place of its own.
        world.receive = [&world](const ItemRecord& item) { return PlacePicked(world, item, false); };
        if (!world.AtStart())
            return;  // the ground's items lie on the start map
        // The ground outlives the scene, so everything still lying there is shown again under its
        // old id.
        for (const auto& [id, ground] : m_Ground)
            Show(world, id, ground);
    }

    void Handle(World& world, const Network::PacketBuffer& request) override
    {
        switch (Network::PacketHeader::GetOpcode(request)) {
        case BAGPACKETS::CQPick_Inven: PickBag(world, request); return;
        case BAGPACKETS::CQUse_InvenItem: UseBagItem(world, request); return;
        case BELTPACKETS::CQ_Use: UseBelt(world, request); return;
        case ITEMPACKETS::CQDrop_Item: DropItem(world, request); return;
        case ITEMPACKETS::CQPick_Item: PickItem(world, request); return;
        case MONEYPACKETS::CQDrop_Money: DropMoney(world, request); return;
        case MONEYPACKETS::CQPick_Money: PickMoney(world, request); return;
        case SUITPACKETS::CQPick_Suit: PickSuit(world, request); return;
        case SUITPACKETS::CQSwap_Weapon: SwapWeapons(world, request); return;
        case ACTORPACKETS::CN_ItemExpired: Expire(world, request); return;
        default: return;
        }
    }

private:
    // Whether the cursor holds an item.
    static bool Holding(const World& world) { return world.cursor.wIndex != 0; }
    static ItemRecord Take(ItemRecord& from)
    {
        // Copies before it empties, so the item is never left in two places once the caller has
        // stored the result.
        const ItemRecord taken = from;
        from = {};
        return taken;
    }

    // What laying the item at the cell would do; covered is the place of the one item it would
    // lie over.
    static Test TestBag(const World& world, const Cell& at, const ItemRecord& item, std::optional<std::uint8_t>& covered)
    {
        // Cleared first, so that a free cell never comes back with the place of an earlier test.
        covered.reset();
        const std::optional<std::vector<std::uint8_t>> under =
            SampleData::FindItemKind(item.wIndex) != nullptr ? kBagGrid.Under(world.bag, at, item.wIndex) : std::nullopt;
        // The cursor can take up one item in exchange, so a spot over two or more is blocked. An
        // unknown row is blocked here too.
        if (!under || under->size() > 1)
            return Test::Blocked;
        if (under->empty())
            return Test::Free;
        covered = under->front();
        // No item of the set has a socket, so no stone is ever set into one.
        if (TypeOf(item) == Code::SOCKET_STONE)
            return Test::Blocked;
        return StackTogether(world.bag.at(*covered), item) ? Test::Stack : Test::Swap;
    }

    // What putting the item into the equipment place would do.
    static Test TestSuit(const World& world, std::uint8_t place, const ItemRecord& item)
    {
        // The place is checked against the count first, since it indexes the worn items below.
        if (place >= Place::MAX || !Accepts(place, item))
            return Test::Blocked;
        const std::optional<ItemRecord>& held = world.worn[place];
        const bool hand = place == Place::HAND_0 || place == Place::HAND_1 || place == Place::SPARE_HAND_0 ||
                          place == Place::SPARE_HAND_1;
        // Outside the hands nothing stacks: a potion laid on a belt place with the same potion
        // changes places with it.
        if (!hand)
            return held ? Test::Swap : Test::Free;
        const std::optional<ItemRecord>& other = world.worn[place == Place::HAND_0 ? Place::HAND_1 : Place::HAND_0];
        if (!other) {
            if (held)
                return Test::Swap;
            // Arrows and bolts do not go into an empty hand while the other is empty too: the bow
            // or crossbow has to be there first.
            return IsAmmunition(TypeOf(item)) ? Test::Blocked : Test::Free;
        }
        const std::uint32_t type = TypeOf(item);
        const std::uint32_t otherType = TypeOf(*other);
        // Both directions are asked because the rules in Pairs are not written as mirror images:
        // an item without a case of its own may agree to a partner that refuses it.
        if (!Pairs(type, otherType) || !Pairs(otherType, type))
            return Test::Blocked;
        if (!held)
            return Test::Free;
        // With a bow in one hand and arrows in the other, more of the same arrows join the stack,
        // and arrows of another row change places with it.
        return StackTogether(*held, item) ? Test::Stack : Test::Swap;
    }

    // Puts a picked item where the client puts it: the first active equipment place that takes it,
    // else, when it may stack, into a stack of the bag that takes it whole (the first in the bag's
    // order; a socket stone never joins one), else the first free place; false when none.
    static bool PlacePicked(World& world, const ItemRecord& item, bool stack)
    {
        // Stops before the spare hands, so a picked weapon never lands in the second set. Only
        // empty places are tried, and worn items stay as they are.
        for (std::uint8_t place = 0; place < Place::SPARE_HAND_0; ++place) {
            if (!world.worn[place] && TestSuit(world, place, item) == Test::Free) {
                world.worn[place] = item;
                return true;
            }
        }
        if (stack && item.bStackable == 1 && TypeOf(item) != Code::SOCKET_STONE) {
            for (auto& [place, held] : world.bag) {
                // The item must fit whole: with a limit of 20, a stack of 15 takes 5 more but not
                // 6, and the search then goes on to the next stack.
                if (StackTogether(held, item) && held.byStackCount + item.byStackCount <= MostStack(item)) {
                    // Merge takes pieces off its second argument, so it works on a copy and the
                    // caller's item stays untouched.
                    ItemRecord arriving = item;
                    return Merge(held, arriving);
                }
            }
        }
        // The last resort. Without a free place nothing has been changed, and the caller still has
        // the item.
        const std::optional<std::uint8_t> free = kBagGrid.FirstFree(world.bag, item.wIndex);
        if (free)
            world.bag[*free] = item;
        return free.has_value();
    }

    // A click in the bag, or a stack split.
    void PickBag(World& world, const Network::PacketBuffer& request)
    {
        const Cell at{request.bytes[16], request.bytes[17], request.bytes[18]};
        // The page comes from the client and is compared with the grid's pages before the grid is
        // asked.
        const std::optional<std::uint8_t> under = at.page < kBagGrid.pages ? kBagGrid.Covering(world.bag, at) : std::nullopt;
        std::string summary;
        std::uint8_t result = kRefused;
        std::uint8_t kind = kExchanged;
        if (request.bytes[20] == 0) {
            // A split: count pieces off the stack onto the free cursor, fewer than the stack has.
            const std::uint8_t count = request.bytes[19];
            summary = "split of " + std::to_string(count) + " off " + Shown(at);
            kind = kSplit;
            // Asking for fewer pieces than the stack holds keeps the source from running empty: a
            // stack of 5 gives off 1 to 4.
            if (under && !Holding(world) && world.bag[*under].bStackable == 1 && count >= 1 && count < world.bag[*under].byStackCount) {
                ItemRecord& stack = world.bag[*under];
                stack.byStackCount = static_cast<std::uint8_t>(stack.byStackCount - count);
                // The cursor starts as a copy of the stack, to carry over its row and flags, and
                // then gets its own count: 2 off 5 leave 3 in the bag and 2 on the cursor.
                world.cursor = stack;
                // A new serial number, as the two halves are separate items from now on.
                world.cursor.dwSerialNumber = m_dwNextSerial++;
                world.cursor.byStackCount = count;
                result = kDone;
            }
        } else if (!Holding(world)) {
            summary = "bag click at " + Shown(at) + " with nothing held";
            if (under) {
                // Copied before the erase, which destroys the bag's entry.
                world.cursor = world.bag[*under];
                world.bag.erase(*under);
                result = kDone;
                summary += ": " + Shown(world.cursor) + " taken";
            }
        } else {
            summary = "bag click at " + Shown(at) + " holding " + Shown(world.cursor);
            result = LayHeld(world, at, summary);
        }
        Network::PacketBuffer answer = Answer(BAGPACKETS::SA_Change, 20);
        answer.bytes[16] = result;
        answer.bytes[17] = kind;
        world.Send(answer);
        world.Say(request, summary + ": " + Result(result));
    }

    // Lays the cursor's item at the cell as the cell's test says.
    static std::uint8_t LayHeld(World& world, const Cell& at, std::string& summary)
    {
        std::optional<std::uint8_t> covered;
        switch (TestBag(world, at, world.cursor, covered)) {
        case Test::Free:
            // The bag is keyed by the packed cell the item is laid at. The cells it covers beside
            // that are worked out by the grid.
            world.bag[kBagGrid.Pack(at)] = Take(world.cursor);
            summary += ", laid";
            return kDone;
        case Test::Swap: {
            const ItemRecord taken = world.bag[*covered];
            // The covered item has to go before the held one is laid: both may have the same key,
            // and erasing afterwards would remove the item just put down.
            world.bag.erase(*covered);
            world.bag[kBagGrid.Pack(at)] = world.cursor;
            world.cursor = taken;
            summary += ", exchanged for " + Shown(taken);
            return kDone;
        }
        case Test::Stack:
            Merge(world.bag[*covered], world.cursor);
            // What did not fit stays on the cursor. On a full stack nothing moves, and the click
            // still counts as done.
            if (world.cursor.byStackCount == 0)
                world.cursor = {};
            summary += ", stacked";
            return kDone;
        case Test::Blocked: break;
        }
        return kRefused;
    }

    // Uses up one piece of the item; whether nothing is left of it.
    static bool UseUp(ItemRecord& item)
    {
        // A count of 0 or 1 means that this was the last piece. The count is then left as it is,
        // and the caller has to remove the item.
        if (item.byStackCount <= 1)
            return true;
        --item.byStackCount;
        return false;
    }

    // A draught's effect: the HP it gives back, told to the client.
    static void Drink(World& world)
    {
        World::Player& player = world.player;
        // The limit is the larger of the maximum and the present HP, so a drink never lowers HP.
        // Were the heal 30, 50 of 60 would become 60, and 70 of 60 would stay 70.
        player.hp = std::min(player.hp + kPotionHeal, std::max(player.maxHp, player.hp));
        world.SendPoints(1);
    }

    // Whether the item is one that is used up a piece at a time and heals.
    static bool IsDraught(const ItemRecord& item)
    {
        const std::uint32_t type = TypeOf(item);
        // The belt takes type 3 as well. Such an item is used up there but heals nothing.
        return type == 1 || type == 2;
    }

    void UseBagItem(World& world, const Network::PacketBuffer& request)
    {
        const Cell at{request.bytes[16], request.bytes[17], request.bytes[18]};
        const std::optional<std::uint8_t> under = at.page < kBagGrid.pages ? kBagGrid.Covering(world.bag, at) : std::nullopt;
        std::uint8_t result = kRefused;
        std::string summary = "use of " + Shown(at);
        // Tested in this order because the bag may be read only when an item was found. The dead
        // cannot drink.
        if (under && IsDraught(world.bag[*under]) && !world.player.dead) {
            // The item is named before it is used, as the last piece is erased on the next step.
            summary += ", " + Shown(world.bag[*under]);
            if (UseUp(world.bag[*under]))
                world.bag.erase(*under);
            result = kDone;
        }
        Network::PacketBuffer answer = Answer(BAGPACKETS::SA_Use, 20);
        answer.bytes[16] = result;
        world.Send(answer);
        // The healing follows the answer, so the client hears that the item was used before it
        // gets its new points.
        if (result == kDone)
            Drink(world);
        world.Say(request, summary + ": " + Result(result) + (result == kDone ? ", HP " + std::to_string(world.player.hp) : ""));
    }

    void UseBelt(World& world, const Network::PacketBuffer& request)
    {
        const std::uint32_t place = Network::GetU32(request, 16);
        const bool belt = place >= Place::BELT_0 && place <= Place::BELT_2;
        // The pointer is formed only for a belt place, so a number from the client never reaches
        // past the worn items.
        std::optional<ItemRecord>* held = belt ? &world.worn[place] : nullptr;
        const bool used = held != nullptr && *held && !world.player.dead;
        std::string summary = "belt use of place " + std::to_string(place);
        if (used) {
            summary += ", " + Shown(**held);
            // Asked before the piece is used up, because the last one empties the place and leaves
            // nothing to ask about.
            const bool draught = IsDraught(**held);
            if (UseUp(**held))
                held->reset();
            world.Send(Answer(BELTPACKETS::SA_Use, 24, {kFromSuit, place}));
            if (draught)
                Drink(world);
        } else {
            world.Send(Answer(BELTPACKETS::SA_Use, 24, {kNothingUsed, place}));
        }
        world.Say(request, summary + (used ? ": used, HP " + std::to_string(world.player.hp) : ": nothing used"));
    }

    void PickSuit(World& world, const Network::PacketBuffer& request)
    {
        const std::uint32_t number = Network::GetU32(request, 16);
        std::uint8_t result = kRefused;
        std::string summary = "equipment click at place " + std::to_string(number);
        // Compared at full width before it is narrowed to a byte, where 256 would turn into place
        // 0.
        if (number < Place::MAX) {
            const auto place = static_cast<std::uint8_t>(number);
            std::optional<ItemRecord>& held = world.worn[place];
            if (!Holding(world)) {
                if (held) {
                    summary += ": " + Shown(*held) + " taken off";
                    world.cursor = *held;
                    held.reset();
                    result = kDone;
                }
            } else {
                summary += " holding " + Shown(world.cursor);
                // A full cursor is tested against the place. When it is blocked the result stays
                // refused and both items stay where they are.
                switch (TestSuit(world, place, world.cursor)) {
                case Test::Free:
                case Test::Swap: {
                    // The worn item is set aside before the place is overwritten. Take leaves the
                    // cursor empty, and it is filled again only when something was worn, so
                    // putting on and exchanging share this code.
                    const std::optional<ItemRecord> taken = held;
                    held = Take(world.cursor);
                    if (taken)
                        world.cursor = *taken;
                    summary += ", worn";
                    result = kDone;
                    break;
                }
                case Test::Stack:
                    Merge(*held, world.cursor);
                    if (world.cursor.byStackCount == 0)
                        world.cursor = {};
                    summary += ", stacked";
                    result = kDone;
                    break;
                case Test::Blocked: break;
                }
            }
        }
        Network::PacketBuffer answer = Answer(SUITPACKETS::SA_Change, 20);
        answer.bytes[16] = result;
        world.Send(answer);
        world.Say(request, summary + ": " + Result(result));
    }

    void SwapWeapons(World& world, const Network::PacketBuffer& request)
    {
        // Whole places are exchanged, empty ones included, so the swap always succeeds and can
        // leave the hands bare.
        std::swap(world.worn[Place::HAND_0], world.worn[Place::SPARE_HAND_0]);
        std::swap(world.worn[Place::HAND_1], world.worn[Place::SPARE_HAND_1]);
        Network::PacketBuffer answer = Answer(SUITPACKETS::SA_SwapWeapon, 20);
        // This answer has its result at byte 17, unlike the equipment and bag changes, which have
        // it at 16.
        answer.bytes[17] = kDone;
        world.Send(answer);
        world.Say(request, "weapon sets swapped: accepted");
    }

    void DropItem(World& world, const Network::PacketBuffer& request)
    {
        const Packet::Position at = Packet::DecodePosition(request.bytes + 16);
        Network::PacketBuffer answer = Answer(ITEMPACKETS::SA_Drop, 20);
        if (!Holding(world)) {
            answer.bytes[16] = kRefused;
            world.Send(answer);
            world.Say(request, "drop with nothing held: refused");
            return;
        }
        // Taken off the cursor before it is laid, so the item is never held and on the ground at
        // once. The answer goes out before LayItem shows the item to the client.
        const ItemRecord dropped = Take(world.cursor);
        answer.bytes[16] = kDone;
        world.Send(answer);
        const std::uint32_t id = LayItem(world, at.fX, at.fY, dropped);
        world.Say(request, "drop of " + Shown(dropped) + ": accepted, on the ground as " + Hex(id));
    }

    void PickItem(World& world, const Network::PacketBuffer& request)
    {
        const std::uint32_t id = Network::GetU32(request, 16);
        const std::uint8_t destination = request.bytes[20];
        const auto found = m_Ground.find(id);
        // The order of the checks matters. The first one guards the later reads of the found
        // entry, and coins count as no item here. PlacePicked comes last because it does not only
        // test but already puts the item away, so it may run only when nothing else can refuse.
        std::uint8_t result = kDone;
        if (found == m_Ground.end() || found->second.money != 0)
            result = kNoSuchItem;
        else if (destination == kToCursor && Holding(world))
            result = kCursorBusy;
        else if (destination != kToCursor && destination != kToBag)
            result = kRefused;
        else if (destination == kToBag && !PlacePicked(world, found->second.item, true))
            result = kNoRoom;
        Network::PacketBuffer answer = Answer(ITEMPACKETS::SA_Pick, 16 + ItemRecord::kRawSize + 2);
        std::string summary = "pick of " + Hex(id) + (destination == kToCursor ? " onto the cursor" : " into the bag");
        if (result == kDone) {
            // A copy, because Remove further down erases the entry it comes from.
            const ItemRecord item = found->second.item;
            if (destination == kToCursor)
                world.cursor = item;
            std::uint8_t raw[ItemRecord::kRawSize];
            item.WriteRaw(raw);
            std::memcpy(answer.bytes + 16, raw, sizeof raw);
            summary += ", " + Shown(item);
        }
        answer.bytes[16 + ItemRecord::kRawSize] = destination;
        answer.bytes[16 + ItemRecord::kRawSize + 1] = result;
        world.Send(answer);
        // The item leaves the ground only after the answer that carries it has been sent. A
        // refused pick leaves it lying.
        if (result == kDone)
            Remove(world, id);
        world.Say(request, summary + ": " + Result(result));
    }

    void DropMoney(World& world, const Network::PacketBuffer& request)
    {
        const Packet::Position at = Packet::DecodePosition(request.bytes + 16);
        const std::uint32_t amount = Network::GetU32(request, 24);
        // Nothing and more than the purse holds are both refused, so the subtraction cannot fall
        // below zero.
        const bool dropped = amount != 0 && amount <= world.player.money;
        if (dropped)
            world.player.money -= amount;
        // Carries the purse as it stands after the drop, or unchanged when the drop is refused.
        Network::PacketBuffer answer = Answer(MONEYPACKETS::SA_Drop, 24, {world.player.money});
        answer.bytes[20] = dropped ? kDone : kRefused;
        world.Send(answer);
        std::string summary = "drop of " + std::to_string(amount) + " coins";
        if (dropped)
            summary += ": accepted, on the ground as " + Hex(LayMoney(world, at.fX, at.fY, amount));
        else
            summary += ": refused";
        world.Say(request, summary);
    }

    void PickMoney(World& world, const Network::PacketBuffer& request)
    {
        const std::uint32_t id = Network::GetU32(request, 16);
        const auto found = m_Ground.find(id);
        // An item on the ground has 0 coins, so its id is refused here just like one that does not
        // exist.
        const std::uint32_t amount = found != m_Ground.end() ? found->second.money : 0;
        std::uint8_t result = kDone;
        // The room in the purse is worked out by subtraction, so no sum can overflow, and the
        // inner minimum keeps it from going below zero. With a limit of 1000 and 990 in the purse
        // the room is 10, and a heap of 30 is refused whole.
        if (amount == 0)
            result = kNoSuchItem;
        else if (amount > World::kMostMoney - std::min(World::kMostMoney, world.player.money))
            result = kNoRoom;
        Network::PacketBuffer answer = Answer(MONEYPACKETS::SA_Pick, 24, {result == kDone ? amount : 0});
        answer.bytes[20] = result;
        world.Send(answer);
        if (result == kDone) {
            world.player.money += amount;
            Remove(world, id);
        }
        world.Say(request, "pick of coins " + Hex(id) + (amount != 0 ? ", " + std::to_string(amount) : "") + ": " + Result(result));
    }

    void Expire(World& world, const Network::PacketBuffer& request)
    {
        const std::uint32_t id = Network::GetU32(request, 16);
        // Looked up before the removal, since the log line below still needs to know. An id that
        // was already picked up is ignored.
        const bool lying = m_Ground.count(id) != 0;
        if (lying)
            Remove(world, id);
        world.Say(request, "ground item " + Hex(id) + " expired: " + (lying ? "taken away" : "none such, ignored"));
    }

    // Loot of the world: coins, an item of the row, or both a little apart.
    void Lay(World& world, float x, float y, std::uint32_t money, std::uint16_t row)
    {
        if (money != 0)
            LayMoney(world, x, y, money);
        // A row the table does not know adds no item, so the loot can be coins alone.
        const SampleData::ItemKind* kind = SampleData::FindItemKind(row);
        if (kind == nullptr)
            return;
        ItemRecord item;
        item.wIndex = row;
        item.dwSerialNumber = m_dwNextSerial++;
        // Items that may lie in stacks start as a stack of one, so that PlacePicked can add them
        // to others of their row.
        if (kind->mostStack >= 2) {
            item.bStackable = 1;
            item.byStackCount = 1;
        }
        // Beside coins the item is moved one cell along x: coins at 5 put it at 6. Alone it lies
        // on the spot itself.
        LayItem(world, money != 0 ? x + 1.0f : x, y, item);
    }

    // Lays the item or the coins on the ground and shows them; their id.
    std::uint32_t LayGround(World& world, const Ground& ground)
    {
        // Each thing laid gets the next number, and a number is not used again after its item is
        // gone.
        const std::uint32_t id = m_dwNextGround++;
        m_Ground[id] = ground;
        Show(world, id, ground);
        return id;
    }
    std::uint32_t LayItem(World& world, float x, float y, const ItemRecord& item) { return LayGround(world, {x, y, 0, item}); }
    std::uint32_t LayMoney(World& world, float x, float y, std::uint32_t amount) { return LayGround(world, {x, y, amount, {}}); }

    // Lets the item or the coins on the ground enter the player's view.
    static void Show(World& world, std::uint32_t id, const Ground& ground)
    {
        const Packet::WirePosition at = Packet::EncodePosition(ground.x, ground.y, 0.0f);
        // Coins and items enter by packets of their own. Both have the id at 16 and the place from
        // 20, but the amount follows at 28 and the item's row at 26.
        if (ground.money != 0) {
            Network::PacketBuffer packet = Answer(MONEYPACKETS::SN_Enter, 32, {id});
            at.Write(packet.bytes + 20);
            Network::PutU32(packet, 28, ground.money);
            world.Send(packet);
        } else {
            Network::PacketBuffer packet = Answer(ITEMPACKETS::SN_Enter, 28, {id});
            at.Write(packet.bytes + 20);
            Network::PutU16(packet, 26, ground.item.wIndex);
            world.Send(packet);
        }
    }

    // Takes the item or the coins off the ground and out of the player's view.
    void Remove(World& world, std::uint32_t id)
    {
        // Does not look whether the id exists: the callers have found it before, and the leave is
        // sent in any case.
        m_Ground.erase(id);
        world.Send(Answer(ACTIONPACKETS::SN_Leave, 20, {id}));
    }

    // Ordered by id, so Enter shows things in the order in which they were laid.
    std::map<std::uint32_t, Ground> m_Ground;
    // The leave packet holds only an id and also serves the monster's body, so the ground's
    // numbers have to keep clear of those of the creatures.
    std::uint32_t m_dwNextGround = kFirstGroundId;
    // The serial numbers of the items the server makes: above those of the start.
    std::uint32_t m_dwNextSerial = 1000;
};

} // namespace

} // namespace Demo::ItemRules

namespace Demo {

// The class is hidden in its file, and the rest of the program gets it only as a Feature.
std::unique_ptr<Feature> MakeItems() { return std::make_unique<ItemRules::Items>(); }

} // namespace Demo
