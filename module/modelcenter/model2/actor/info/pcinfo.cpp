/*
 * Turns the record of a player character's logic object into a name label, a dressed doll and
 * sounds. Methods that need the record fetch it for the current server time, and without one they
 * fall back to zero, an empty name or no refresh. A shape message first writes the look and name
 * into the logic object, and RefreshDoll then reads the look back from there, so that order
 * matters. RefreshDoll compares look and weapon style with those of its previous run and rebuilds
 * only what differs, through DressArmour and AttachWeapons.
 */
#include "module/gamehandler/party.h"
#include "module/modelcenter/model2/actor/info/pcinfo.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/itemshapetable/itemshapetable.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/operation.h"
#include "module/modelcenter/connect/iconnect.h"
#include "module/modelcenter/effect/ieffect.h"
#include "module/modelcenter/eventeffect/eventeffect.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/info/attacksound.h"
#include "module/modelcenter/model2/actor/info/dress.h"
#include "module/modelcenter/model2/actor/info/label.h"
#include "module/modelcenter/model2/actor/localplayer.h"
#include "module/modelcenter/model2/actor/servertime.h"
#include "module/modelcenter/model2/message/actormsg.h"
#include "module/modelcenter/model2/remotedoll/remotebody/remotebody.h"
#include "module/modelcenter/model2/remotedoll/remotedoll.h"
#include "module/resmanager/resource.h"
#include "share/logicobject/article/item/iflyweight.h"
#include "share/packet/actionrecord.h"

namespace Framework::ModelCenter::Model2::Actor::Info {

namespace {

using Framework::Creature::IMiniPC;
using ItemStock = Framework::Article::Item::STOCK;

// The effect the main body plays the first time a graded mesh is worn.
constexpr std::uint32_t kGradeEffect = 0x7000A;
constexpr std::uint32_t kGradeEffectTime = 3000;
// The record's visibility state of a hidden character.
constexpr std::uint32_t kHidden = 2;
// The category of linked weapon bodies.
const DollCategory kWeaponCategory{DollCategory::NONE, 0};
// Indexed by hand, left first. RefreshDoll removes the bodies by these names and AttachWeapons
// adds them by the same names, so both must use this table.
constexpr const char* kWeaponBodies[2] = {"LWeapon", "RWeapon"};
constexpr std::size_t kLeftHand = 0;
constexpr std::size_t kRightHand = 1;
// Places 0 and 1 are the hands. The shape table counts armour parts from this place, so the coat
// at place 3 is part 1 and the boots at place 6 are part 4.
constexpr std::size_t kFirstArmourPlace = 2;
constexpr std::size_t kCoatPlace = 3;
constexpr std::size_t kBootsPlace = 6;

// Item 0 stands for an empty place and is not looked up. The result is null for it, for an unknown
// item and while there is no table.
const ItemStock* ItemRow(std::uint16_t item)
{
    using Framework::Article::Item::IFlyweight;
    IFlyweight::IContainer* table = IFlyweight::IContainer::ms_pInstance;
    const IFlyweight* row = item != 0 && table != nullptr ? table->Find(item) : nullptr;
    return row != nullptr ? &row->Get()->stStock : nullptr;
}

// An empty result means an unknown item, which stays distinct from a row whose type is 0.
// PickWeapons takes this function as its lookup.
std::optional<std::uint32_t> ItemClass(std::uint16_t item)
{
    const ItemStock* row = ItemRow(item);
    return row != nullptr ? std::optional<std::uint32_t>(row->dwType) : std::nullopt;
}

ItemShapeTable::ShapeEntry* Shape(std::uint8_t classByte, std::uint32_t part, std::uint16_t item)
{
    ItemShapeTable::CItemShapeTable* shapes =
        IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetItemShapeTable() : nullptr;
    // GetShape returns a reference, so null here means only that the kernel or its shape table is
    // missing. An empty place, item 0, still gets an entry.
    return shapes != nullptr ? &shapes->GetShape(classByte, part, item) : nullptr;
}

// The enchant value of each socket stone set in the hand's weapon.
std::vector<std::uint32_t> EnchantValues(const HandWeapon& weapon)
{
    std::vector<std::uint32_t> values;
    // The count comes with the look, so it is capped at the array's size to keep the loop inside
    // the sockets.
    const std::size_t count = std::min<std::size_t>(weapon.socketCount, weapon.sockets.size());
    // Empty sockets and unknown stones are skipped, so the list can be shorter than the socket
    // count and its indices are not slot numbers. Only the low byte of the effect counts: 0x1234
    // gives 0x34.
    for (std::size_t slot = 0; slot < count; ++slot)
        if (const ItemStock* stone = ItemRow(weapon.sockets[slot]))
            values.push_back(stone->dwStoneEffect & 0xFF);
    return values;
}

} // namespace

CPCInfo::CPCInfo(std::uint32_t id, IMiniPC* pc) : m_dwId(id), m_pPC(pc)
{
    // Stored before the label is posted, so that the first tick posts an update only if the colour
    // has changed since.
    m_dwLabelColour = LabelColour();
    std::string name;
    GetName(name);
    PostMessageToKernel(new Framework::GameHandler::Message::Chat::CreateBubble(
        Framework::GameHandler::Message::Chat::BUBBLE_NPC, m_dwId, m_dwLabelColour, name));
}

CPCInfo::~CPCInfo()
{
    PostMessageToKernel(new Framework::GameHandler::Message::Chat::DestroyBubble(m_dwId));
    if (m_pPC != nullptr && IMiniPC::IFactory::ms_pInstance != nullptr)
        IMiniPC::IFactory::ms_pInstance->Release(1, m_pPC);
}

int CPCInfo::GetKind() const { return AT_PC; }

Framework::ICreature* CPCInfo::GetLogicCreature() const { return m_pPC; }

const IMiniPC::MiniPCRecord* CPCInfo::Record() const { return m_pPC != nullptr ? m_pPC->GetRecord(ServerNow()) : nullptr; }

bool CPCInfo::IsLocalPlayer() const { return Actor::IsLocalPlayer(m_dwId); }

std::uint32_t CPCInfo::LabelColour() const
{
    // Membership is tested by name, not by id. Without a party handler or a record the character
    // counts as a stranger.
    const Framework::GameHandler::IParty::IUIHandler* party = Framework::GameHandler::IParty::IUIHandler::ms_pInstance;
    const IMiniPC::MiniPCRecord* record = Record();
    return PCLabelColour(party != nullptr && record != nullptr && party->IsPartyMember(record->szName));
}

bool CPCInfo::OnMessage(Framework::System::IMessage* message, const Context& context)
{
    if (message == nullptr)
        return false;
    if (message->GetType() == CTimeMsg::kType) {
        // Worked out again on every tick, but compared with the stored colour so that a label
        // message goes out only on a change.
        const std::uint32_t colour = LabelColour();
        if (colour != m_dwLabelColour) {
            m_dwLabelColour = colour;
            std::string name;
            GetName(name);
            PostMessageToKernel(new Framework::GameHandler::Message::Chat::UpdateBubble(
                Framework::GameHandler::Message::Chat::BUBBLE_NPC, m_dwId, colour, name));
        }
        return false;
    }
    if (message->GetType() != Model::Message::Actor::ChangeShape::kType)
        return false;
    const auto& shape = *static_cast<const Model::Message::Actor::ChangeShape*>(message);
    if (shape.m_dwActor != m_dwId)
        return false;
    if (m_pPC != nullptr) {
        IMiniPC::Look look;
        // The size is that of the destination, so the message's appearance array must be at least
        // as long as byShape.
        std::memcpy(look.byShape, shape.m_byAppearance, sizeof look.byShape);
        look.byClass = shape.m_byClass;
        look.byValue = shape.m_byValue;
        m_pPC->SetLook(look);
        // The length is bounded by the room in the message, so a name that fills it without a
        // terminating zero is still read correctly.
        m_pPC->SetName(std::string(shape.m_szName, ::strnlen(shape.m_szName, Model::Message::Actor::ChangeShape::kNameRoom)));
    }
    // Must come after SetLook, because the refresh reads the look from the record and not from the
    // message.
    RefreshDoll(context.doll);
    return true;
}

float CPCInfo::GetMoveSpeed(bool running) const
{
    const float walk = Framework::GameHandler::LocalWalkSpeed();
    return running ? walk * 2.0f : walk;
}

void CPCInfo::RefreshDoll(RemoteDoll::CRemoteDoll* doll)
{
    const IMiniPC::MiniPCRecord* record = Record();
    if (doll == nullptr || record == nullptr)
        return;
    Packet::ActionRecord action;
    // The raw action bytes are copied into an ActionRecord so that it can decode the weapon style
    // from its argument. byData must be at least as large as byAction.
    std::memcpy(action.byData, record->byAction, sizeof record->byAction);
    const std::uint8_t style = action.GetArgument();
    const IMiniPC::Look look = record->stLook;
    // The flag forces a full dressing on the first run, when m_LastLook holds no look that was
    // ever worn.
    const bool lookChanged = !m_bDressed || !SameDress(look, m_LastLook);

    // The early return above lies before this call, so each BeginBatch meets its EndBatch. Keep
    // new returns out of the stretch between them.
    doll->BeginBatch();
    doll->SetVisible(record->dwValueB != kHidden);
    if (lookChanged)
        DressArmour(*doll, look);
    // The style decides which bone a weapon hangs from, so a new style with the same look rebuilds
    // the weapons and leaves the armour alone.
    if (lookChanged || style != m_byLastStyle) {
        PostMessageToKernel(new CClearTraceMsg(m_dwId));
        if (IEffect::IReference* effects = IEffect::IReference::ms_pInstance)
            effects->RemoveLines(m_dwId);
        // Both bodies go, whatever is worn now, since AttachWeapons only adds. Without this a hand
        // that has just been emptied would keep its old weapon.
        if (RemoteDoll::CRemoteBodyMgr* bodies = doll->GetBodyMgr())
            for (const char* name : kWeaponBodies)
                bodies->RemoveBody(name);
        AttachWeapons(*doll, look, style);
    }
    doll->EndBatch();
    // Remembered only after a completed refresh. A call that returned early for want of a doll or
    // record leaves these unchanged, so the next one still sees the difference.
    m_byLastStyle = style;
    m_LastLook = look;
    m_bDressed = true;
}

void CPCInfo::DressArmour(RemoteDoll::CRemoteDoll& doll, const IMiniPC::Look& look)
{
    const Appearance appearance = ReadAppearance(look);
    std::vector<MeshPartDesc> parts;
    for (std::size_t place = kFirstArmourPlace; place < appearance.items.size(); ++place) {
        const std::uint16_t item = appearance.items[place];
        const ItemShapeTable::ShapeEntry* shape = Shape(appearance.classByte, static_cast<std::uint32_t>(place - kFirstArmourPlace), item);
        if (shape == nullptr)
            continue;
        // Grade also has a side effect: the first graded part starts the grade effect while the
        // list is still being built.
        parts.push_back({shape->game_mesh, shape->game_tpack, static_cast<std::uint8_t>(Grade(doll, item, false))});
    }
    // The main body gets the complete list in one call. Without a shape table that list is empty.
    if (RemoteDoll::CRemoteBodyMgr* bodies = doll.GetBodyMgr())
        if (RemoteDoll::CRemoteBody* main = bodies->FindMainBody())
            main->SetMeshes(parts);
}

void CPCInfo::AttachWeapons(RemoteDoll::CRemoteDoll& doll, const IMiniPC::Look& look, std::uint8_t style)
{
    RemoteDoll::CRemoteBodyMgr* bodies = doll.GetBodyMgr();
    if (bodies == nullptr)
        return;
    const Appearance appearance = ReadAppearance(look);
    // Each element belongs to one hand, and an empty one means that the hand shows no weapon.
    const std::array<std::optional<HandWeapon>, 2> hands = PickWeapons(appearance, ItemClass);
    for (const std::size_t hand : {kRightHand, kLeftHand}) {
        if (!hands[hand])
            continue;
        const HandWeapon& weapon = *hands[hand];
        const ItemStock* row = ItemRow(weapon.item);
        // For weapons the part number is the hand itself, 0 or 1, without the offset that armour
        // places need.
        const ItemShapeTable::ShapeEntry* shape = Shape(appearance.classByte, static_cast<std::uint32_t>(hand), weapon.item);
        if (row == nullptr || shape == nullptr)
            continue;
        const char* name = kWeaponBodies[hand];
        const char* bone = WeaponBone(appearance.classByte, row->dwType, hand == kRightHand, style);
        // The weapon hangs under the main body, linked at the bone.
        bodies->AddBody(name, RemoteDoll::CRemoteBodyMgr::kMainBody, Framework::ResManager::IResource::IBoneID::IdOf(bone),
                        kWeaponCategory);
        // The new body is fetched by its name. If it is not found, this hand is skipped and the
        // loop goes on to the other.
        RemoteDoll::CRemoteBody* body = bodies->FindBody(name);
        if (body == nullptr)
            continue;
        body->AddMesh(shape->game_mesh, shape->game_tpack, static_cast<std::uint8_t>(Grade(doll, weapon.item, true)));
        const std::uint32_t level = EnchantLevel(weapon.socketCount, SocketKind(row->stWear.byValue31, row->stWear.byValue32),
                                                 EnchantValues(weapon));
        // A level above the limit means no glow. Level 0 lies within it and is attached like the
        // others.
        if (level <= kMaxGlowLevel)
            body->AttachEffect(name, 1, 0, level);
    }
}

std::uint32_t CPCInfo::Grade(RemoteDoll::CRemoteDoll& doll, std::uint16_t item, bool weapon)
{
    const ItemStock* row = ItemRow(item);
    // An item without a row is graded as if its upgrade were 0.
    const std::uint32_t grade = MeshGrade(row != nullptr ? row->stWear.byUpgrade : 0, weapon);
    // The flag belongs to the character, not to the item, so later graded items stay quiet. It is
    // set even when no main body is found.
    if (grade != 0 && !m_bGradeShown) {
        m_bGradeShown = true;
        if (RemoteDoll::CRemoteBodyMgr* bodies = doll.GetBodyMgr())
            if (RemoteDoll::CRemoteBody* main = bodies->FindMainBody())
                main->PlayEffect(kGradeEffect, 1, kGradeEffectTime);
    }
    return grade;
}

std::uint8_t CPCInfo::GetStyle() const
{
    const IMiniPC::MiniPCRecord* record = Record();
    return record != nullptr ? record->byStyle : 0;
}

std::uint32_t CPCInfo::PlaceSound(std::size_t place) const
{
    const IMiniPC::MiniPCRecord* record = Record();
    if (record == nullptr)
        return 0;
    // The place is not checked against the array, so callers must pass a valid one; those here
    // pass constants. An empty place or unknown item gives 0.
    const ItemStock* row = ItemRow(ReadAppearance(record->stLook).items[place]);
    return row != nullptr ? row->dwSound : 0;
}

int CPCInfo::GetSoundClass() const { return static_cast<int>(PlaceSound(kCoatPlace)); }

int CPCInfo::GetSoundClass2() const { return static_cast<int>(PlaceSound(kBootsPlace)); }

std::uint8_t CPCInfo::GetBloodKind() const
{
    const Model::IConnect* connect = Model::IConnect::ms_pInstance;
    return connect != nullptr && connect->GetLoginFlag() != 0 ? 1 : 0;
}

void CPCInfo::GetName(std::string& name) const
{
    const IMiniPC::MiniPCRecord* record = Record();
    // The length is bounded by the array, so an unterminated name does not run past it. Without a
    // record the caller's string is emptied rather than left as it was.
    name = record != nullptr ? EscapeName(std::string_view(record->szName, ::strnlen(record->szName, sizeof record->szName)))
                             : std::string();
}

void CPCInfo::PlayFootstep(bool walking, std::uint32_t groundKind, std::uint32_t elapsed)
{
    const IMiniPC::MiniPCRecord* record = Record();
    // Without a record the step is still played, with class 0 and a boots sound of 0.
    const std::uint8_t classByte = record != nullptr ? record->stLook.byClass : 0;
    m_Footsteps.Play({m_dwId, IsLocalPlayer(), classByte, PlaceSound(kBootsPlace)}, walking, groundKind, elapsed);
}

void CPCInfo::PlayHurtSound()
{
    const IMiniPC::MiniPCRecord* record = Record();
    PlayEventEffectBetween({0, 3, 0, record != nullptr ? record->stLook.byClass : 0u, m_dwId}, m_dwHurtVariant);
    // Flips between 0 and 1, so that successive hurts pass 0, 1, 0 and so on.
    m_dwHurtVariant ^= 1;
}

void CPCInfo::PlayDeathSound()
{
    const IMiniPC::MiniPCRecord* record = Record();
    PlayEventEffect(0, 4, 0, record != nullptr ? record->stLook.byClass : 0u, m_dwId);
}

void CPCInfo::PlayAttackSound()
{
    if (!IsLocalPlayer())
        return;
    const IMiniPC::MiniPCRecord* record = Record();
    const std::uint32_t right = PlaceSound(kRightHand);
    // The right hand's sound wins, and the left hand's is used only when the right gives 0. With
    // right 0 and left 12, 12 is passed.
    PlayPCAttackSound(m_dwId, record != nullptr ? record->stLook.byClass : 0, right != 0 ? right : PlaceSound(kLeftHand),
                      m_dwAttackVariant);
}

void CPCInfo::PlayGuardSound(int kind)
{
    // The namespace is needed: the bare name would find this method instead of the free function.
    // Only the left hand's item supplies the sound.
    Info::PlayGuardSound(m_dwId, static_cast<std::uint32_t>(kind), PlaceSound(kLeftHand), true);
}

} // namespace Framework::ModelCenter::Model2::Actor::Info
