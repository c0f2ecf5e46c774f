/*
 * Makes dolls from create messages and keeps the damage numbers' look and the split-mesh script.
 * Provider::Create picks a strategy by the message's create kind; KindStrategy checks kind and
 * class again before Make builds the doll, which the caller then owns. The strategies come from a
 * table of slots, made once in the constructor. Script and damage file both come from the resource
 * repository: the script is held until it is released or reloaded, while the damage file is parsed
 * into m_Damage and given back at once.
 */
#include "module/dollstage/doll/factory.h"

#include "module/dollstage/doll/human.h"
#include "module/dollstage/doll/human/humanimpl.h"
#include "module/dollstage/doll/luascript.h"
#include "module/dollstage/doll/panel.h"
#include "module/dollstage/doll/placed.h"
#include "module/dollstage/message/effectmsg.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/dollstage/message/papermsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/itemshapetable/itemshapetable.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/script.h"
#include "module/resmanager/resource/units/wholefile.h"
#include "module/script/scriptresource.h"
#include "module/system/util/util.h"

namespace Framework::DollStage::Doll::Factory {

namespace {

// Given to all four tracks, with or without keys.
constexpr std::int32_t kDamageTrackLength = 1000;
// How long an item's drop effect plays, in ms.
constexpr std::uint32_t kDropEffectLifetime = 2000;

// The cells of a line: split at every comma, empty cells kept, nothing trimmed.
std::vector<std::string> Cells(const std::string& line)
{
    std::vector<std::string> cells;
    Util::Split(line, cells, ",");
    return cells;
}

// The track from the pairs of cells after the first: key time, value.
void ReadTrack(const std::vector<std::string>& cells, DollStage::Effect::KeyVariable<float>& track)
{
    std::vector<DollStage::Effect::KeyVariable<float>::Key> keys;
    // Six cells give (6 - 1) / 2 = 2 pairs, cells 1 to 4; the last cell, a time without a value,
    // is dropped. The test for empty keeps the unsigned size from wrapping below zero.
    const std::size_t pairs = cells.empty() ? 0 : (cells.size() - 1) / 2;
    for (std::size_t k = 0; k < pairs; ++k)
        keys.push_back({Util::ToInt(cells[1 + 2 * k]), Util::ToFloat(cells[2 + 2 * k])});
    track.SetKeys(false, kDamageTrackLength, keys);
}

// The second cell, or "" when the line has none.
std::string SecondCell(const std::vector<std::string>& cells) { return cells.size() >= 2 ? cells[1] : std::string(); }

} // namespace

namespace Strategy {

class CPaper final : public KindStrategy<CPaperMakeMsg> {
    // Qualified because plain CPaper would name this strategy itself.
    IDoll* Make(const CPaperMakeMsg& message) override { return new Doll::CPaper(message); }
};

class CEffect final : public KindStrategy<Message::Effect::Create> {
    IDoll* Make(const Message::Effect::Create& message) override { return new Effect(message); }
};

// Only the panel id of the message reaches the doll.
class Panel final : public KindStrategy<Message::Panel::Create> {
    IDoll* Make(const Message::Panel::Create& message) override { return new CPanel(message.GetPanelId()); }
};

} // namespace Strategy

namespace {

// Every create kind's slot; filled as the program gains the kind's doll.
constexpr StrategySlot kProgramStrategies[] = {
    {ICreateDollMsg::kEditor, &MakeStrategy<Strategy::CEditor>},
    {ICreateDollMsg::kEffect, &MakeStrategy<Strategy::CEffect>},
    {ICreateDollMsg::kFieldItem, &MakeStrategy<Strategy::CFieldItem>},
    {ICreateDollMsg::kFlyObject, &MakeStrategy<Strategy::CFlyObject>},
    {ICreateDollMsg::kHuman, &MakeStrategy<Strategy::CHuman>}, // human
    {ICreateDollMsg::kPaper, &MakeStrategy<Strategy::CPaper>},
    {ICreateDollMsg::kPanel, &MakeStrategy<Strategy::Panel>},
};

} // namespace

// The span views a constant array that lives as long as the program, so it may be kept.
std::span<const StrategySlot> ProgramStrategies() { return kProgramStrategies; }

DamageEffect ReadDamageEffect(const std::vector<std::string>& lines)
{
    DamageEffect damage;
    DollStage::Effect::KeyVariable<float>* const tracks[] = {&damage.alpha, &damage.scale, &damage.height, &damage.move};
    // Every track gets its length with no keys first, so that a file that ends early still leaves
    // all four set up.
    for (DollStage::Effect::KeyVariable<float>* track : tracks)
        track->SetKeys(false, kDamageTrackLength, {});
    for (std::size_t at = 1; at < lines.size() && at <= 7; ++at) {
        const std::vector<std::string> cells = Cells(lines[at]);
        if (at <= 4)
            ReadTrack(cells, *tracks[at - 1]);
        else if (at == 5)
            damage.duration = static_cast<std::uint32_t>(Util::ToInt(SecondCell(cells)));
        else if (at == 6)
            damage.longDuration = static_cast<std::uint32_t>(Util::ToInt(SecondCell(cells)));
        else
            damage.secondScale = Util::ToFloat(SecondCell(cells));
    }
    return damage;
}

IDoll* Strategy::CHuman::Make(const CCreateHumanDollMsg& message)
{
    std::unique_ptr<Human::IMainBody> body = Human::CreateHumanBody(message);
    // The body moves into the doll; without a body no doll is made.
    return body != nullptr ? new Human::HumanImpl(std::move(body), message) : nullptr;
}

IDoll* Strategy::CEditor::Make(const CCreateEditorDollMsg& message)
{
    switch (message.m_nDollType) {
    case CCreateEditorDollMsg::kFieldDoll:
        // release hands the doll to the caller, and gives null when Create made none.
        return Field::Create(message).release();
    case CCreateEditorDollMsg::kEditorDoll:
        return Editor::Create(message).release();
    default:
        return nullptr;
    }
}

IDoll* Strategy::CFieldItem::Make(const CCreateFieldItemDollMsg& message)
{
    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    ItemShapeTable::CItemShapeTable* shapes = kernel != nullptr ? kernel->GetItemShapeTable() : nullptr;
    if (shapes == nullptr)
        return nullptr;
    // Money is looked up by its amount, anything else by its item number.
    const ItemShapeTable::ShapeEntry& shape =
        message.m_byMoney != 0 ? shapes->GetMoneyShape(message.m_dwAmount) : shapes->GetShape(0, 0, message.m_wItem);
    FieldItemDesc desc;
    desc.id = message.GetDollId();
    desc.mesh = shape.field_mesh;
    desc.texturePack = shape.field_tpack;
    desc.twoSided = shape.field_twoside;
    desc.x = message.m_fPosition[0] + shape.field_pos.x;
    // The message's position has two parts, and the second is z, not y; the shape's own offset is
    // added to both.
    desc.z = message.m_fPosition[1] + shape.field_pos.z;
    desc.rotation = shape.field_rot;
    desc.scale = shape.field_scale;
    // Held by a unique_ptr so that a failed Init frees the doll on the way out.
    auto item = std::make_unique<Item>(desc);
    if (!item->Init())
        return nullptr;
    // Posted only once Init has succeeded, so a doll that fails leaves no effect behind. The
    // messages name the doll by id, as the caller does not have it yet.
    auto* registration = new Message::Effect::Register();
    registration->m_dwEffectId = static_cast<std::uint32_t>(shape.field_effectid);
    registration->m_dwDoll = desc.id;
    registration->m_dwId = desc.id;
    PostMessageToKernel(registration);
    auto* play = new Message::Effect::Play();
    // The id given by the registration above, which is why that message is posted first.
    play->m_dwId = desc.id;
    play->m_dwScene = static_cast<std::uint32_t>(shape.field_effectflag);
    play->m_dwLifetime = kDropEffectLifetime;
    play->m_dwLoop = 0;
    play->m_dwStart = 0;
    PostMessageToKernel(play);
    return item.release();
}

IDoll* Strategy::CFlyObject::Make(const CCreateFlyObjectDollMsg& message) { return new Position(message); }

Provider::Provider(std::span<const StrategySlot> strategies)
{
    m_pSplit = LoadLuaScriptResource(kSplitScript);
    for (const StrategySlot& slot : strategies) {
        // The first slot of a kind wins; a slot with no maker or a kind beyond the array is passed
        // over.
        if (slot.make != nullptr && slot.kind < m_Strategies.size() && m_Strategies[slot.kind] == nullptr)
            m_Strategies[slot.kind] = slot.make();
    }
    LoadDamage();
    // Comes last, so that nobody reaches the factory through the instance before its strategies
    // and damage table are ready.
    Register(this);
}

Provider::~Provider()
{
    // The instance is cleared before the script goes, so GetSplitScript is no longer reached
    // through it.
    Unregister();
    ReleaseSplit();
}

IDoll* Provider::Create(const ICreateDollMsg* message)
{
    // A null message, a kind out of range and a kind without a strategy all end in null.
    IStrategy* strategy = message != nullptr ? GetStrategy(message->GetCreateKind()) : nullptr;
    return strategy != nullptr ? strategy->Create(message) : nullptr;
}

IStrategy* Provider::GetStrategy(std::uint32_t kind) const
{
    return kind < m_Strategies.size() ? m_Strategies[kind].get() : nullptr;
}

void Provider::ReleaseSplit()
{
    if (m_pSplit == nullptr)
        return;
    if (auto* repository = Framework::ResManager::IResource::IRepository::ms_pInstance)
        repository->Release(m_pSplit);
    // Cleared even when there is no repository to give it back to.
    m_pSplit = nullptr;
}

bool Provider::ReloadSplit()
{
    // Taken away from its key first, so that the text is read from the disk again.
    if (auto* repository = Framework::ResManager::IResource::IRepository::ms_pInstance; repository != nullptr && m_pSplit != nullptr)
        repository->Detach(m_pSplit);
    // The old script is given up before the new one is loaded, so a failed load leaves none and
    // returns false.
    ReleaseSplit();
    m_pSplit = LoadLuaScriptResource(kSplitScript);
    return m_pSplit != nullptr;
}

void Provider::LoadDamage()
{
    Framework::ResManager::Resource::Units::Script* script = ScriptResource::Load(kDamageFile);
    if (script == nullptr) {
        Util::FormatDebug("Damage effect file missing: %s", kDamageFile);
        // A missing file replaces the table too: the tracks lose their keys and the old look is
        // not kept.
        m_Damage = ReadDamageEffect({});
        return;
    }
    m_Damage = ReadDamageEffect(script->GetLines());
    // Released only after the lines have been parsed, as they belong to the script.
    Framework::ResManager::IResource::IRepository::ms_pInstance->Release(script);
}

// m_Damage is assigned in place, so a reference from GetDamageTable shows the new values
// afterwards.
void Provider::RefreshDamage()
{
    // Taken out of the repository first, so that LoadDamage does not get the script already held
    // under this key.
    if (auto* repository = Framework::ResManager::IResource::IRepository::ms_pInstance)
        repository->Remove(Framework::ResManager::ResourceKey{kDamageFile, Framework::ResManager::ResourceType::Script});
    LoadDamage();
}

} // namespace Framework::DollStage::Doll::Factory
