/*
 * Owns the dolls and passes messages to them. The id map decides a doll's lifetime, while the
 * class lists hold the same pointers for ordered walks, so both have to change together.
 * CreateDoll has the factory make a doll, attaches it and files it under its own id; Route then
 * reaches it by that id or through its list.
 */
#include "module/dollstage/doll/reference.h"

#include <algorithm>
#include <cassert>

#include "module/dollstage/message/dollmsg.h"
#include "module/system/message/message.h"

namespace Framework::DollStage::Doll::Reference {

namespace {

constexpr std::uint32_t kTickId = 0x40001;
constexpr std::uint32_t kConsoleId = 0x70004;
constexpr std::uint32_t kClearTraceId = 0x30060035;
constexpr std::uint32_t kEffectResetId = 0x60010010;
constexpr std::uint32_t kPanelFamily = 0x6000;

// True when a doll of the list took the message; the first taker ends the walk.
bool Offer(const std::vector<IDoll*>& dolls, Framework::System::IMessage* message)
{
    for (IDoll* doll : dolls)
        if (doll->OnMessage(message))
            return true;
    return false;
}

} // namespace

Provider::Provider() { Framework::Common::Singleton<IDoll::IReference>::Register(this); }

Provider::~Provider()
{
    // The instance is cleared first, so a doll's destructor cannot reach this registry through the
    // singleton while the map is being walked.
    IReference::Unregister();
    // Each doll's destructor detaches it.
    for (auto& [id, doll] : m_Dolls)
        delete doll;
    m_Dolls.clear();
    m_Effects.clear();
    m_Panels.clear();
    m_Humans.clear();
    m_Fields.clear();
    m_Editors.clear();
}

// Field, item and position dolls share one list, as do panels and papers, and so receive the same
// walks.
Provider::DollList* Provider::ListOf(DollClass dollClass)
{
    switch (dollClass) {
    case DollClass::Human: return &m_Humans;
    case DollClass::Editor: return &m_Editors;
    case DollClass::Field:
    case DollClass::Item:
    case DollClass::Position: return &m_Fields;
    case DollClass::Effect: return &m_Effects;
    case DollClass::Panel:
    case DollClass::Paper: return &m_Panels;
    }
    return nullptr;
}

bool Provider::Register(std::uint32_t id, IDoll* doll)
{
    if (doll == nullptr || m_Dolls.contains(id))
        return false;
    // The list is looked up before anything is stored, so a refused doll leaves no trace and stays
    // with the caller.
    DollList* list = ListOf(doll->GetClass());
    assert(list != nullptr && "GFALSE");
    if (list == nullptr)
        return false;
    m_Dolls.emplace(id, doll);
    list->push_back(doll);
    return true;
}

// Takes the doll out of its list and the map before deleting it, so its destructor no longer finds
// itself by id. The class must be the one it was registered with.
void Provider::Destroy(std::uint32_t id)
{
    const auto found = m_Dolls.find(id);
    if (found == m_Dolls.end())
        return;
    IDoll* doll = found->second;
    if (DollList* list = ListOf(doll->GetClass()); list != nullptr)
        list->erase(std::remove(list->begin(), list->end(), doll), list->end());
    m_Dolls.erase(found);
    delete doll;
}

IDoll* Provider::Find(std::uint32_t id) const
{
    const auto found = m_Dolls.find(id);
    return found != m_Dolls.end() ? found->second : nullptr;
}

bool Provider::CreateDoll(const ICreateDollMsg* message)
{
    IDoll::IFactory* factory = IDoll::IFactory::ms_pInstance;
    // True is returned for refusals as well, so it does not tell the caller that a doll was made.
    if (message == nullptr || factory == nullptr || m_Dolls.contains(message->GetDollId()))
        return true;
    IDoll* doll = factory->Create(message);
    if (doll == nullptr)
        return true;
    doll->Attach();
    if (!Register(doll->GetId(), doll))
        delete doll; // its destructor detaches it
    return true;
}

bool Provider::Route(Framework::System::IMessage* message)
{
    if (message->IsDelivery()) {
        const auto* delivery = static_cast<const Framework::System::Message::IDelivery*>(message);
        IDoll* doll = Find(delivery->GetTarget());
        // An unknown target gives false; the message is not offered to the lists instead.
        return doll != nullptr && doll->OnMessage(message);
    }
    const std::uint32_t id = message->GetType();
    // The effect reset needs its own test: 0x60010010 shifted by 16 is 0x6001, not the panel
    // family 0x6000. An unclaimed tick passes on through fields, humans and editors.
    if (((id >> 16) == kPanelFamily || id == kTickId || id == kEffectResetId) && Offer(m_Panels, message))
        return true;
    if (id == kTickId && Offer(m_Fields, message))
        return true;
    if ((id == kTickId || id == kConsoleId || id == kClearTraceId) && Offer(m_Humans, message))
        return true;
    return Offer(m_Editors, message);
}

} // namespace Framework::DollStage::Doll::Reference
