/*
 * Links the quest window to the quest list, the player's diary and the server. It keeps no list of
 * its own: lookups go to the IReference singleton, finished quests come from the diary, and
 * showing, hiding and refreshing are messages posted to the kernel. As an observer of the list it
 * posts a refresh after each rebuild. The list has to exist before this object is made, because
 * the constructor attaches to it.
 */
#include <cassert>
#include <string>

#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/quest/provider.h"
#include "module/gamehandler/request.h"
#include "module/modelcenter/connect/iconnect.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/network/packet.h"
#include "module/system/console/commandmsg.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/iquest.h"
#include "share/logicobject/creature/ipc.h"
#include "share/packet/catalogue.h"

namespace Framework::GameHandler::Quest {

namespace {

namespace QM = Framework::GameHandler::Message::Quest;

IQuest::IReference* List() { return IQuest::IReference::ms_pInstance; }

// The local player's finished quests; null (the walk is empty) without a character.
Framework::Article::IQuest::IDiary* Diary()
{
    const Framework::Creature::IPC* pc = Framework::ModelCenter::Model2::LocalPC();
    auto* quests = pc != nullptr ? pc->GetArticleOf<Framework::Article::IQuest::IManager>() : nullptr;
    return quests != nullptr ? quests->GetDiary() : nullptr;
}

// A request of 20 bytes carrying one quest index.
void SendQuest(std::uint32_t opcode, std::uint16_t quest, Request::Stamp stamp = Request::Stamp::ServerTime)
{
    Network::PacketBuffer* request = Request::Begin(opcode, 4, stamp);
    Network::PutU16(*request, Request::kPayloadAt, quest);
    Request::Send(request);
}

// The developer's words send only while the connection is a developer's; the server decides all
// the same.
bool IsDeveloper()
{
    const Model::IConnect* connect = Model::IConnect::ms_pInstance;
    // Without a connection nobody counts as a developer.
    return connect != nullptr && connect->GetPrivilege() == Model::IConnect::kDeveloper;
}

} // namespace

UIHandler::UIHandler()
    : m_Words({{"show_quest", 0, ""},
               {"hide_quest", 0, ""},
               {"quest_endlist", 0, ""},
               {"quest_record", 1, ""},
               {"quest_delete", 1, ""}})
{
    assert(List() != nullptr && "IQuest::IREFERENCE() != NULL");
    IQuest::IUIHandler::Register(this);
    // From here on each NotifyAll of the list reaches Notify.
    if (List() != nullptr)
        List()->Attach(this);
}

// Detaching keeps the list from notifying a destroyed observer. The list may already be gone at
// this point, hence the test.
UIHandler::~UIHandler()
{
    IQuest::IUIHandler::Unregister();
    if (List() != nullptr)
        List()->Detach(this);
}

void UIHandler::ShowQuest()
{
    // The flag changes at once and the window learns of it through the message, so IsShown tells
    // what was asked for last.
    m_bShown = true;
    PostMessageToKernel(new QM::ShowUI());
}

bool UIHandler::HideQuest()
{
    m_bShown = false;
    PostMessageToKernel(new QM::HideUI());
    return true;
}

bool UIHandler::OnMessage(Framework::System::IMessage* message)
{
    // No match means the message is not one of these words; false reports it as not handled.
    const CConsoleCommandMsg* command = m_Words.Match(message);
    if (command == nullptr)
        return false;
    const std::string& word = command->word;
    if (word == "show_quest")
        Show();
    else if (word == "hide_quest")
        Hide();
    else if (word == "quest_endlist") {
        // 0 ends the walk, both for an empty diary and for a missing character.
        for (std::uint16_t quest = FirstDoneQuest(); quest != 0; quest = NextDoneQuest()) {
            if (IDriverKernel::ms_pInstance != nullptr)
                IDriverKernel::ms_pInstance->PrintConsole(Util::Format("EndQuest %u", quest));
        }
    } else if (command->args.size() == 1 && IsDeveloper()) {
        // Only "quest_record" and "quest_delete" get this far. The cast keeps the low 16 bits, so
        // 65537 would be sent as 1.
        const auto quest = static_cast<std::uint16_t>(Util::ToInt(command->args[0]));
        SendQuest(word == "quest_record" ? DEVELOPERPACKETS::CQ_QuestRecord : DEVELOPERPACKETS::CQ_QuestDelete, quest,
                  Request::Stamp::None);
    }
    // A known word counts as handled even when nothing was sent, for instance without developer
    // privilege.
    return true;
}

std::uint32_t UIHandler::GetCount() const { return List() != nullptr ? List()->GetCount() : 0; }

IQuest* UIHandler::GetAt(std::uint32_t index) const
{
    // Checking the index here gives callers a null before the list's own assertion could fire.
    return List() != nullptr && index < List()->GetCount() ? List()->GetAt(index) : nullptr;
}

IQuest* UIHandler::FindTitle(std::uint16_t title) const { return List() != nullptr ? List()->FindTitle(title) : nullptr; }

void UIHandler::SetSelection(bool flag, std::int32_t questId)
{
    m_bTag = flag;
    m_nSelected = questId;
}

void UIHandler::GetSelection(bool& flag, std::int32_t& questId) const
{
    // The range is tested before the cast, because 65541 would otherwise shrink to 5 and could
    // match another quest. HasQuest accepts titles as well as steps.
    const bool known = m_nSelected >= 0 && m_nSelected <= 0xFFFF && List() != nullptr &&
                       List()->HasQuest(static_cast<std::uint16_t>(m_nSelected));
    // A selection that a rebuild has removed is forgotten on reading, which is why the member is
    // mutable in this const method. The flag is kept as it was set.
    if (!known)
        m_nSelected = -1;
    flag = m_bTag;
    questId = m_nSelected;
}

// The window names a title, but the request carries the step in progress under it: for title 10
// with step 12 in the book, 12 is sent. Without a tree or such a step the index is 0.
void UIHandler::CancelQuest(std::uint16_t title)
{
    const IQuest::IQuestTreeInfo* tree = IQuest::IQuestTreeInfo::ms_pInstance;
    SendQuest(QUESTPACKETS::CQ_Cancel, tree != nullptr ? tree->GetCurrentQuest(title) : 0);
}

// The entry has no steps and lasts until the next Rebuild, which clears the list.
void UIHandler::AddTitle(std::uint16_t title)
{
    if (List() != nullptr)
        List()->Add(std::make_unique<Provider>(title));
}

// The diary is fetched again by each call and holds the position of the walk, so NextDoneQuest
// continues where this one began. Two walks at once would disturb each other.
std::uint16_t UIHandler::FirstDoneQuest()
{
    Framework::Article::IQuest::IDiary* diary = Diary();
    return diary != nullptr ? diary->First() : 0;
}

std::uint16_t UIHandler::NextDoneQuest()
{
    Framework::Article::IQuest::IDiary* diary = Diary();
    return diary != nullptr ? diary->Next() : 0;
}

void UIHandler::Notify() { PostMessageToKernel(new QM::RefreshAll()); }

} // namespace Framework::GameHandler::Quest
