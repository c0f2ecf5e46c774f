// The character selection scene. Its packets: 0x02060001 the list begins, 0x02040000 one
// character's Info part, 0x02040001 the next character's suit, 0x02060002 the next character's
// name, 0x02060003 the list ends, 0x03020003 the answer to a deletion. Record parts start at byte
// 24 of their packet; every packet is read through a bounded view.

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "module/controller/message/packetmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/dollcommand.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/notifymsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/itemshapetable/itemshapetable.h"
#include "module/gamehandler/modal.h"
#include "module/gamehandler/selectchannel.h"
#include "module/modelcenter/connect/iconnect.h"
#include "module/modelcenter/message/statemsg.h"
#include "module/modelcenter/model2/actor/info/dress.h"
#include "module/modelcenter/model2/event/packetview.h"
#include "module/modelcenter/model2/remotedoll/remotebody/remotebody.h"
#include "module/modelcenter/model2/remotedoll/remotedoll.h"
#include "module/modelcenter/producer/fadeproducer.h"
#include "module/modelcenter/scene/scenemsg.h"
#include "module/modelcenter/scene/scenes.h"
#include "module/modelcenter/scene/stage.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "module/system/util/util.h"
#include "module/ui/control/basic.h"
#include "module/ui/control/label.h"
#include "module/ui/control/button.h"
#include "module/ui/window.h"
#include "module/uihandler/handler/common/charwnd.h"
#include "module/uihandler/handlers.h"
#include "platform/debug.h"
#include "share/logicobject/article/ipoint.h"
#include "share/logicobject/article/ishape.h"
#include "share/logicobject/article/istate.h"
#include "share/logicobject/article/item/iflyweight.h"
#include "share/logicobject/creature/ipc.h"
#include "share/logicobject/support/map/list/iflyweight.h"

namespace {

using Framework::Creature::IPC;
using Framework::ModelCenter::Model2::Event::PacketView;
using Framework::UIHandler::Handler::Common::CharSelectWnd;

namespace SelectOpcode {
constexpr std::uint32_t kRequest = 0x02060000;
constexpr std::uint32_t kBegin = 0x02060001;
constexpr std::uint32_t kInfo = 0x02040000;
constexpr std::uint32_t kSuit = 0x02040001;
constexpr std::uint32_t kName = 0x02060002;
constexpr std::uint32_t kEnd = 0x02060003;
constexpr std::uint32_t kDeleteResult = 0x03020003;
} // namespace SelectOpcode

constexpr std::uint32_t kRecordStart = 24;
constexpr std::uint16_t kRequestLength = 24;
// The effect the doll plays the first time a graded item is worn, and for how long.
constexpr std::uint32_t kGradeEffect = 0x7000A;
constexpr std::uint32_t kGradeEffectTime = 3000;
// The deletion answer of a character that is still in a guild.
constexpr std::int32_t kStillInGuild = -20;
constexpr const char* kLeaveGuildFirst = "캐릭터를 지우시려면 먼저 길드에서 탈퇴해주십시오.";
// The facing of the shown character: pi.
constexpr float kSelectFacing = 2.0f;

// Goes to the driver kernel's console. Without a kernel the text is dropped, so callers need no
// check of their own.
void PrintSelect(const std::string& text)
{
    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->PrintConsole(text);
}

// A record part's bytes, [24, length) of the viewed packet, as a block for the character's loaders.
class SelectRecordPart {
public:
    // Copies the bytes from 24 to the packet's end, so a packet of 100 bytes gives a block of 76.
    // The length is compared before the subtraction because the arithmetic is unsigned: 20 - 24
    // would wrap to a huge size. A packet that ends at or before byte 24 leaves an empty block.
    explicit SelectRecordPart(const PacketView& view)
    {
        const std::uint32_t size = view.GetLength() > kRecordStart ? view.GetLength() - kRecordStart : 0u;
        if (const std::uint8_t* bytes = size != 0 ? view.Bytes(kRecordStart, size) : nullptr)
            m_Bytes.assign(bytes, bytes + size);
        m_Block.dwSize = static_cast<std::uint32_t>(m_Bytes.size());
        // The block points into m_Bytes and owns nothing. It is therefore set after the copy, and
        // what Block() returns is good only while this object lives.
        m_Block.pData = m_Bytes.data();
    }
    const Framework::SectionBlock* Block() const { return &m_Block; }

private:
    std::vector<std::uint8_t> m_Bytes;
    Framework::SectionBlock m_Block;
};

// Takes the upgrade grade from the item's row in the item table. Item 0, a missing table and an
// unknown item all give 0, which DressDoll treats as no grade.
std::uint8_t ItemGrade(std::uint16_t item)
{
    using Framework::Article::Item::IFlyweight;
    IFlyweight::IContainer* items = IFlyweight::IContainer::ms_pInstance;
    const IFlyweight* row = item != 0 && items != nullptr ? items->Find(item) : nullptr;
    return row != nullptr ? row->Get()->stStock.stWear.byUpgrade : 0;
}

// Classes 1 to 3 have their own texts; any other value, 0 included, falls back to text 0x1E000C.
std::string ClassText(std::uint8_t classId)
{
    switch (classId) {
    case 1: return SceneStage::Text(0x1E000D);
    case 2: return SceneStage::Text(0x1E000E);
    case 3: return SceneStage::Text(0x1E000F);
    default: return SceneStage::Text(0x1E000C);
    }
}

// Gives an empty string when the map table or the map's row is missing; FillList then leaves the
// map out of the slot's second line.
std::string MapName(std::uint16_t map)
{
    using Framework::Support::Map::List::IFlyweight;
    IFlyweight::IContainer* maps = IFlyweight::IContainer::ms_pInstance;
    const IFlyweight* row = maps != nullptr ? maps->Find(map) : nullptr;
    return row != nullptr ? std::string(row->Get()->strText[0].c_str()) : std::string();
}

std::string CharacterName(const IPC& character)
{
    const Framework::Creature::Info* info = character.GetInfo();
    // The length is bounded by the array's size, so a name that fills szName without a terminating
    // zero is still read only up to its end.
    return info != nullptr ? std::string(info->szName, ::strnlen(info->szName, sizeof info->szName)) : std::string();
}

Framework::GameHandler::ISelectChannel::IUIHandler* Channels()
{
    return Framework::GameHandler::ISelectChannel::IUIHandler::ms_pInstance;
}

// Returns a character to the factory it came from, with the same first argument, 1, that OnPacket
// passes to Create. It is reset before the release, while the pointer is still this scene's to
// use; afterwards the caller must drop it.
void GiveBack(IPC* character)
{
    if (character == nullptr)
        return;
    character->Reset();
    if (IPC::IFactory::ms_pInstance != nullptr)
        IPC::IFactory::ms_pInstance->Release(1, character);
}

} // namespace

CCharSelectScene2::CCharSelectScene2() : CSceneBase("SceneCharSelect", false), m_pStage(std::make_unique<SceneStage::Show>()) {}

CCharSelectScene2::~CCharSelectScene2()
{
    // Leave also releases the characters. Doing it again here is harmless, because
    // ReleaseCharacters empties the list, and it covers a scene destroyed without Leave.
    ReleaseCharacters();
    m_pStage.reset();
}

// Any slot outside the list gives null. Callers rely on this for m_nSelected: -1 cast to size_t
// becomes the largest value, which is never below the list's size.
const IPC* CCharSelectScene2::GetCharacter(std::size_t slot) const
{
    return slot < m_Characters.size() ? m_Characters[slot] : nullptr;
}

Framework::UI::IWindow* CCharSelectScene2::Window() const { return SceneStage::WindowOf(CharSelectWnd::kId); }

void CCharSelectScene2::Enter()
{
    // The table is made first, then filled from the stage file, then handed to the preload queue,
    // so each step needs the one before. The character list is not requested here: OnTick does
    // that once the preload is done.
    m_Stages = SceneStage::MakeTable();
    SceneStage::ReadFile(kStageFile, m_Stages, false);
    SceneStage::Execute("rc_mipmap -10");
    SceneStage::QueuePreload(m_Stages);
    if (Framework::UI::IUIHandler::IFactory::ms_pInstance != nullptr)
        Framework::UI::IUIHandler::IFactory::ms_pInstance->Create(CharSelectWnd::kId);
    m_pFade = SceneStage::NewFade();
    // 255 stands for no channel chosen yet, as -1 stands for no character, class or pending
    // choice. Command 2 is refused while either the channel or the character is missing.
    m_byChannel = 255;
    m_nSelected = -1;
    m_nSelectedClass = -1;
    m_nPending = -1;
    m_bCheckoutSent = false;
    SceneStage::Execute("ds_zfar 1000");
}

void CCharSelectScene2::Leave()
{
    if (Framework::GameHandler::ISelectChannel::IUIHandler* channels = Channels())
        channels->Hide();
    SceneStage::Execute("rc_mipmap 0");
    m_pStage->Clear();
    m_pFade.reset();
    PostMessageToKernel(new CDestroyDollMsg(GetId()));
    if (Framework::UI::IUIHandler::IFactory::ms_pInstance != nullptr)
        Framework::UI::IUIHandler::IFactory::ms_pInstance->Destroy(CharSelectWnd::kId);
    SceneStage::ClearPreload();
    // Set again for the next Enter, whose first ticks must work through the preload before the
    // list is requested and the scene fades in.
    m_bWaitPreload = true;
    m_pStage->StopSound();
    ReleaseCharacters();
    m_Stages.clear();
}

bool CCharSelectScene2::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    bool taken = false;
    switch (message->GetType()) {
    case CTimeMsg::kType: OnTick(static_cast<const CTimeMsg*>(message)->m_dwElapsed); break;
    case CReceivePacketMsg::kType: taken = OnPacket(*static_cast<const CReceivePacketMsg*>(message)); break;
    case CNotifyDollEventMsg::kType:
        if (static_cast<const CNotifyDollEventMsg*>(message)->m_dwKind == CNotifyDollEventMsg::kAnimationEnd) {
            // Counts finished animations since the last SelectSlot. The first end gives 1 and
            // plays the special idle; ends two to five play the plain one; the sixth plays the
            // plain one too and sets the count back to 0. The seventh end is special again, so one
            // idle in six is.
            ++m_dwIdle;
            const bool special = m_dwIdle == 1;
            if (m_dwIdle >= 6)
                m_dwIdle = 0;
            PlayIdle(special);
        }
        break;
    case CSelectCharMsg::kType: {
        const auto* command = static_cast<const CSelectCharMsg*>(message);
        taken = OnCommand(command->m_dwAction, command->m_dwSlot);
        break;
    }
    case CSelectChannelMsg::kType: {
        const auto* channel = static_cast<const CSelectChannelMsg*>(message);
        if (channel->m_dwZero == 0) {
            // The connect button is enabled only together with a stored channel. A message whose
            // m_dwZero is not 0 changes nothing here and goes on to the stage.
            m_byChannel = static_cast<std::uint8_t>(channel->m_dwChannel);
            if (Framework::UI::IWindow* window = Window())
                if (Framework::UI::IControl::IComposite* connect = window->FindByName("btn_connect"))
                    connect->SetEnable(true);
            taken = true;
        }
        break;
    }
    default: break;
    }
    // The stage gets what the scene has not taken. Ticks and doll events are among these even
    // though they were handled above, since those cases leave taken false.
    if (!taken)
        m_pStage->OnMessage(message);
    return taken;
}

void CCharSelectScene2::OnTick(std::uint32_t elapsed)
{
    // While the preload runs, each tick spends one budget on it and does nothing else. The tick
    // that finishes it requests the list and starts the fade in; the fade itself first moves on
    // the next tick.
    if (m_bWaitPreload) {
        if (SceneStage::StepPreload(kPreloadBudget)) {
            m_bWaitPreload = false;
            RequestList();
            if (m_pFade != nullptr)
                m_pFade->RunScript("Producer\\SceneFadeIn.txt", CFadeProducer::kFadeIn);
        }
        return;
    }
    // A tick longer than kLongestFadeTick is left out of the fade altogether, so one long stall
    // does not skip through it. The code below runs only when Update reports the fade out, so a
    // choice made in OnCommand waits in m_nPending until then.
    if (elapsed > kLongestFadeTick || m_pFade == nullptr || m_pFade->Update(elapsed) != CFadeProducer::kFadeOut)
        return;
    // The fade answers its mode on every later step too: the choice is carried out once.
    const std::int32_t pending = m_nPending;
    m_nPending = -1;
    switch (pending) {
    case 0: PostMessageToKernel(new Model::Message::Scene::CharCreate()); break;
    case 1: PostMessageToKernel(new Model::Message::State::Logout()); break;
    case 2: {
        const IPC* character = GetCharacter(static_cast<std::size_t>(m_nSelected));
        // The character is looked up again here, since the list may have been released after the
        // choice was made. With no character the name stays empty and no checkout is posted.
        const std::string name = character != nullptr ? CharacterName(*character) : std::string();
        if (!name.empty() && !m_bCheckoutSent) {
            // Stays set until the next Enter, so one stay in the scene posts at most one checkout.
            m_bCheckoutSent = true;
            PostMessageToKernel(new Model::Message::State::Checkout(m_byChannel, name));
        }
        break;
    }
    default: break;
    }
}

bool CCharSelectScene2::OnPacket(const CReceivePacketMsg& message)
{
    switch (message.m_dwOpcode) {
    case SelectOpcode::kBegin: PrintSelect("...............receive pclist ack start"); return true;
    case SelectOpcode::kInfo: {
        const PacketView view(message, kRecordStart);
        if (!view)
            return true;
        // The limit is checked before the factory is asked, so a surplus record costs no character
        // and the list never outgrows the kMaxCharacters slot buttons.
        if (m_Characters.size() >= kMaxCharacters) {
            Util::FormatDebug("A character beyond the list's %u is ignored %s(%d)", static_cast<unsigned>(kMaxCharacters),
                              __FILE__, __LINE__);
            return true;
        }
        IPC::IFactory* factory = IPC::IFactory::ms_pInstance;
        IPC* character = factory != nullptr ? factory->Create(1, nullptr) : nullptr;
        if (character == nullptr)
            return true;
        const SelectRecordPart part(view);
        // A character whose Info part fails to load goes back to the factory before it reaches
        // m_Characters, so the list holds only loaded ones.
        if (!character->LoadInfoStream(part.Block())) {
            Util::FormatDebug("A character's Info part does not read %s(%d)", __FILE__, __LINE__);
            GiveBack(character);
            return true;
        }
        // The clock is read once, so the state and point managers start from the same server time.
        // Both are set before Refresh.
        const std::uint32_t now = Clock::ServerTime();
        if (auto* state = character->GetArticleOf<Framework::Article::IState::IManager>())
            state->SetLastUpdate(now);
        if (auto* points = character->GetArticleOf<Framework::Article::IPoint::IManager>())
            points->SetLastRegen(now);
        character->Refresh();
        m_Characters.push_back(character);
        return true;
    }
    case SelectOpcode::kSuit: {
        const PacketView view(message, kRecordStart);
        if (!view)
            return true;
        // Suits carry no slot that is read here; they are matched by order of arrival. m_nEquipped
        // is the index of the next character to dress: with two characters listed, 0 and 1 are
        // accepted and a third suit is dropped.
        if (m_nEquipped >= m_Characters.size()) {
            Util::FormatDebug("A suit without its character is ignored %s(%d)", __FILE__, __LINE__);
            return true;
        }
        const SelectRecordPart part(view);
        if (!m_Characters[m_nEquipped]->LoadSuit(part.Block()))
            Util::FormatDebug("A character's suit part does not read %s(%d)", __FILE__, __LINE__);
        // Counted even when the suit did not load, so that the next suit goes to the next
        // character and not to this one again.
        ++m_nEquipped;
        return true;
    }
    case SelectOpcode::kName: {
        const PacketView view(message, kRecordStart);
        if (!view)
            return true;
        if (m_nNamed >= m_Characters.size()) {
            Util::FormatDebug("A name without its character is ignored %s(%d)", __FILE__, __LINE__);
            return true;
        }
        // Names follow their own counter, m_nNamed, so they need not alternate with the suits. The
        // text is read up to kNameSize - 1, which leaves room for the terminating zero.
        m_Characters[m_nNamed]->SetName(view.Text(kRecordStart, Framework::Creature::Info::kNameSize - 1).c_str());
        ++m_nNamed;
        return true;
    }
    case SelectOpcode::kEnd: FillList(); return true;
    case SelectOpcode::kDeleteResult: {
        // The view is given 20 because the result is a 32-bit value at byte 16 and so ends at byte
        // 20.
        const PacketView view(message, 20);
        if (!view)
            return true;
        const std::int32_t result = view.I32(16);
        // Zero and above mean success. The list is then requested afresh instead of having one
        // entry removed here. Failures are printed with their number, and only -20 also opens a
        // box for the player.
        if (result >= 0) {
            PrintSelect("Destroy Character OK!!");
            RequestList();
            return true;
        }
        if (result == kStillInGuild)
            SceneStage::OpenErrorBox(kLeaveGuildFirst);
        PrintSelect(Util::Format("Destroy Character Fail(%d)!!", result));
        return true;
    }
    default: return false;
    }
}

bool CCharSelectScene2::OnCommand(std::uint32_t action, std::uint32_t slot)
{
    switch (action) {
    case 0:
        // With a full list the command is still taken, but no fade starts and no choice is kept.
        if (m_Characters.size() < kMaxCharacters) {
            m_nPending = 0;
            StartFadeOut();
        }
        return true;
    case 1:
        m_nPending = 1;
        StartFadeOut();
        return true;
    case 2:
        // m_nPending is set together with the fade, since OnTick acts on it only when the fade out
        // is reported.
        if (m_nSelected >= 0 && m_byChannel != 255) {
            m_nPending = 2;
            StartFadeOut();
        }
        return true;
    case 3: {
        // Without a selected character there is nothing to delete.
        const IPC* character = GetCharacter(static_cast<std::size_t>(m_nSelected));
        if (character == nullptr)
            return true;
        m_nPending = 3;
        using Framework::GameHandler::IModal;
        IModal::IReference* reference = IModal::IReference::ms_pInstance;
        if (IModal* modal = reference != nullptr ? reference->GetModal() : nullptr) {
            modal->Set(IModal::kDeleteChar, SceneStage::Text(0x1E000B));
            // The deletion message is built now, with the selected character's name, and handed to
            // the modal. Nothing is removed from the list here; that waits for the kDeleteResult
            // packet.
            modal->SetSend(Framework::GameHandler::Modal::Send::CreateDeleteChar(CharacterName(*character)));
            if (IModal::IUIHandler::ms_pInstance != nullptr)
                IModal::IUIHandler::ms_pInstance->Show();
        }
        return true;
    }
    case 4: SelectSlot(static_cast<std::int32_t>(slot)); return true;
    default: return false;
    }
}

void CCharSelectScene2::StartFadeOut()
{
    if (m_pFade != nullptr)
        m_pFade->RunScript("Producer\\SceneFadeOut.txt", CFadeProducer::kFadeOut);
}

// The two arrival counters are indexes into m_Characters, so they go back to 0 whenever it is
// emptied. Otherwise the suits and names of the next list would start at the wrong character.
void CCharSelectScene2::ReleaseCharacters()
{
    for (IPC* character : m_Characters)
        GiveBack(character);
    m_Characters.clear();
    m_nEquipped = 0;
    m_nNamed = 0;
}

void CCharSelectScene2::RequestList()
{
    // The old characters go before the request is sent, so the Info parts that answer it are
    // appended to an empty list.
    ReleaseCharacters();
    Network::PacketBuffer* packet = Network::PacketHeader::Make(SelectOpcode::kRequest, kRequestLength, 0);
    const std::uint32_t serial = Model::IConnect::ms_pInstance != nullptr ? Model::IConnect::ms_pInstance->GetSerialKey() : 0;
    // The four bytes of the serial key fill bytes 16 to 19 of the 24-byte request; without a
    // connection the key is 0.
    std::memcpy(packet->bytes + 16, &serial, sizeof serial);
    if (CSenderSelector::ms_pInstance != nullptr)
        CSenderSelector::ms_pInstance->Send(packet);
    else
        delete packet;
}

void CCharSelectScene2::FillList()
{
    Framework::UI::IWindow* window = Window();
    // Finds a slot's button by its number. Without the window it gives null, so the loops below
    // skip the buttons but the characters are still printed and one is still selected.
    auto button = [window](std::size_t i) -> Framework::UI::IControl::IComposite* {
        if (window == nullptr)
            return nullptr;
        Framework::UI::IControl::IComposite* found = window->FindByName("character_list_btn_" + std::to_string(i));
        if (found == nullptr)
            Platform::DebugTrap("pButton != NULL");
        return found;
    };
    // All slots are hidden first and only those with a character shown again. After a deletion the
    // list is shorter, and the last slot would otherwise keep its old text.
    for (std::size_t i = 0; i < kMaxCharacters; ++i)
        if (Framework::UI::IControl::IComposite* composite = button(i))
            composite->SetVisible(false);
    // Cleared before SelectSlot is called below. If the new list's last index equalled the old
    // selection, SelectSlot would return early and leave the former character's doll standing.
    m_nSelected = -1;
    for (std::size_t i = 0; i < m_Characters.size(); ++i) {
        const IPC& character = *m_Characters[i];
        const std::string name = CharacterName(character);
        PrintSelect(Util::Format("%u ", static_cast<unsigned>(i)) + name);
        const Framework::Creature::InfoRecord& record = character.GetInfo()->stRecord;
        if (Framework::UI::IControl::IComposite* composite = button(i)) {
            // The slot keeps its layout's font and colour; the scene places and writes its text.
            Framework::UI::IControl* control = composite->GetControl();
            // A control that is not a button has no title to start from, so a default one is used.
            const auto* slot = dynamic_cast<const Framework::UI::Control::Button*>(control);
            Framework::UI::TitleInfo title = slot != nullptr ? slot->GetTitle() : Framework::UI::TitleInfo{};
            title.x = 10;
            title.y = 5;
            title.multiline = true;
            // The two lines a label's line apart, or the slot font's line when that is taller (a
            // button's title has no line height of its own: lines 1 pixel apart lie on each other).
            std::int32_t lineWidth = 0;
            std::int32_t fontLine = 0;
            Framework::UI::Control::Measure(title.font, "|", lineWidth, fontLine);
            title.lineHeight = std::max(Framework::UI::Control::Label::kLineHeight, fontLine);
            // The backslash separates the two lines. A level 12 character gives its escaped name,
            // then "LV 12", two spaces and the class text.
            title.text = Framework::ModelCenter::Model2::Actor::Info::EscapeName(name) + "\\" +
                         Util::Format("LV %d  ", static_cast<int>(record.LEVEL)) + ClassText(record.PCCLASS);
            // The map's name apart from the class's, as the level stands apart from it.
            if (const std::string map = MapName(record.MAPINDEX); !map.empty())
                title.text += "  " + map;
            if (control != nullptr)
                control->SetTitle(title);
            composite->SetVisible(true);
        }
    }
    // Selects the last character: index 2 of three. An empty list gives -1, which makes SelectSlot
    // show the stage without a doll.
    SelectSlot(static_cast<std::int32_t>(m_Characters.size()) - 1);
    if (Framework::GameHandler::ISelectChannel::IUIHandler* channels = Channels()) {
        if (m_nSelected < 0)
            channels->Hide();
        else
            channels->Show();
    }
    if (window != nullptr) {
        if (Framework::UI::IControl::IComposite* create = window->FindByName("btn_create_char"))
            create->SetEnable(m_Characters.size() < kMaxCharacters);
        else
            Platform::DebugTrap("pButton != NULL");
    }
}

void CCharSelectScene2::SelectSlot(std::int32_t slot)
{
    m_dwIdle = 0;
    const IPC* character = slot >= 0 ? GetCharacter(static_cast<std::size_t>(slot)) : nullptr;
    if (character == nullptr) {
        // Stage entry 0 is the one shown without a character; if the table lacks it, the stage is
        // just left cleared.
        m_pStage->Clear();
        if (const auto found = m_Stages.find(0); found != m_Stages.end())
            m_pStage->LoadMap(found->second);
        return;
    }
    // Choosing the same slot again keeps the doll and its map. Only the idle count, reset above,
    // starts over.
    if (slot == m_nSelected)
        return;
    // Reset with each newly selected character, so DressDoll may play the grade effect once for
    // it.
    m_bGradeShown = false;
    m_nSelected = slot;
    const std::uint8_t classId = character->GetInfo()->stRecord.PCCLASS;
    // Kept for PlayIdle, which finds the stage entry by class when an animation ends.
    m_nSelectedClass = classId;
    m_pStage->Clear();
    const auto found = m_Stages.find(classId);
    if (found != m_Stages.end()) {
        const SceneStage::Entry& entry = found->second;
        m_pStage->LoadMap(entry);
        // Dressing and playing both need the doll, so they are skipped when it cannot be made; the
        // map stays loaded.
        if (m_pStage->MakeDoll(entry, classId, kSelectFacing) != nullptr) {
            DressDoll(*character, entry);
            m_pStage->Play(entry, kSelectFacing, false);
        }
    }
    if (Framework::UI::IWindow* window = Window()) {
        for (std::size_t i = 0; i < kMaxCharacters; ++i) {
            Framework::UI::IControl::IComposite* composite = window->FindByName("character_list_btn_" + std::to_string(i));
            // Every slot button is set, not just the new one, so that the former selection loses
            // its check.
            if (auto* listButton = composite != nullptr ? dynamic_cast<Framework::UI::Control::Button*>(composite->GetControl()) : nullptr)
                listButton->SetCheck(static_cast<std::int32_t>(i) == m_nSelected);
        }
    }
}

void CCharSelectScene2::DressDoll(const IPC& character, const SceneStage::Entry&)
{
    Framework::ModelCenter::Model2::RemoteDoll::CRemoteDoll* doll = m_pStage->GetDoll();
    Framework::ModelCenter::Model2::RemoteDoll::CRemoteBody* main =
        doll != nullptr && doll->GetBodyMgr() != nullptr ? doll->GetBodyMgr()->FindMainBody() : nullptr;
    if (main == nullptr)
        return;
    IPC& dressed = const_cast<IPC&>(character);
    auto* shapes = dressed.GetArticleOf<Framework::Article::IShape::IManager>();
    // The shapes are refreshed before the record is read. If there is no record, the doll keeps
    // the look MakeDoll gave it.
    if (shapes != nullptr)
        shapes->Refresh();
    const Framework::Article::ShapeRecord* shape =
        shapes != nullptr && shapes->GetValue() != nullptr ? shapes->GetValue()->GetShape() : nullptr;
    if (shape == nullptr)
        return;
    // The order matters: the position in this array is the part number given to the shape table,
    // from 0 for the helmet to 4 for the boots.
    const std::array<std::uint16_t, 5> items = {shape->wHelmet, shape->wCoat, shape->wPants, shape->wGloves, shape->wBoots};
    ItemShapeTable::CItemShapeTable* table =
        IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetItemShapeTable() : nullptr;
    std::vector<MeshPartDesc> parts;
    for (std::size_t part = 0; part < items.size(); ++part) {
        const std::uint8_t grade = ItemGrade(items[part]);
        // One effect covers the whole outfit: with graded gloves and boots, the gloves start it
        // and the boots find the flag set.
        if (grade != 0 && !m_bGradeShown) {
            m_bGradeShown = true;
            main->PlayEffect(kGradeEffect, 1, kGradeEffectTime);
        }
        // Only the meshes need the shape table, so the loop goes on without it and the grade
        // effect can still play.
        if (table == nullptr)
            continue;
        const ItemShapeTable::ShapeEntry& entry = table->GetShape(shape->byClass, static_cast<std::uint32_t>(part), items[part]);
        parts.push_back({entry.game_mesh, entry.game_tpack,
                         static_cast<std::uint8_t>(Framework::ModelCenter::Model2::Actor::Info::MeshGrade(grade, false))});
    }
    // The parts are gathered first and set in one call; an item number of 0 is looked up like the
    // others, so with a table there are five entries.
    main->SetMeshes(parts);
}

void CCharSelectScene2::PlayIdle(bool special)
{
    // Before any selection the class is -1. It is tested before the cast, which would otherwise
    // turn it into 255 and look that up as a class.
    const auto found = m_nSelectedClass >= 0 ? m_Stages.find(static_cast<std::uint8_t>(m_nSelectedClass)) : m_Stages.end();
    if (found != m_Stages.end())
        m_pStage->Play(found->second, kSelectFacing, special);
}
