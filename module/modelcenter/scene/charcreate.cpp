// The character creation scene. Its request 0x03020000 (44 bytes): the name in a 25-byte field at
// 16 (always ending in a zero byte), the start place at 41, the class at 42; its answer 0x03020001
// carries a 32-bit result at 16. Names and rights are the server's to decide: the name filter and
// the name rules here only spare the player a refused request.

#include <cstring>
#include <string>

#include "module/controller/message/packetmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/imagetable.h"
#include "module/dollstage/message/dollcommand.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/notifymsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/fillter.h"
#include "module/modelcenter/message/statemsg.h"
#include "module/modelcenter/model2/event/packetview.h"
#include "module/modelcenter/model2/remotedoll/remotebody/remotebody.h"
#include "module/modelcenter/model2/remotedoll/remotedoll.h"
#include "module/modelcenter/producer/fadeproducer.h"
#include "module/modelcenter/scene/scenemsg.h"
#include "module/modelcenter/scene/scenes.h"
#include "module/modelcenter/scene/stage.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/util/util.h"
#include "module/ui/control/button.h"
#include "module/ui/control/edit.h"
#include "module/ui/control/panel.h"
#include "module/ui/window.h"
#include "module/uihandler/handler/common/charwnd.h"
#include "module/uihandler/handlers.h"
#include "platform/debug.h"

namespace {

using Framework::ModelCenter::Model2::Event::PacketView;
using Framework::UIHandler::Handler::Common::CharCreateWnd;

constexpr std::uint32_t kCreateRequest = 0x03020000;
constexpr std::uint32_t kCreateAnswer = 0x03020001;
constexpr std::uint16_t kCreateLength = 44;
constexpr std::uint32_t kNameAt = 16;
constexpr std::uint32_t kStartPlaceAt = 41;
constexpr std::uint32_t kClassAt = 42;
constexpr const char* kFilterWord = "filter";
// The idle animation plays the special stand every sixth end.
constexpr std::uint32_t kIdleRound = 6;

void PrintCreate(const std::string& text)
{
    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->PrintConsole(text);
}

ICommandFilter* CreateWords()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetCommandFilter() : nullptr;
}

// The text with the word in its one "%s"; a text with no "%s" or with any other conversion gets
// the word after it instead.
std::string WithWord(const std::string& text, const std::string& word)
{
    // The word is spliced in and not formatted, so a "%" inside it is copied as it stands, and a
    // text with unexpected conversions cannot ask for arguments that are not there. "Bad: %s!"
    // with "abc" gives "Bad: abc!", while "100%" gives "100%abc".
    const std::size_t first = text.find('%');
    const bool single = first != std::string::npos && first + 1 < text.size() && text[first + 1] == 's' &&
                        text.find('%', first + 1) == std::string::npos;
    if (!single)
        return text + word;
    return text.substr(0, first) + word + text.substr(first + 2);
}

// The picture of each class's description: image name and index.
struct ClassPicture {
    const char* image;
    std::int32_t index;
};
// Indexed by the class number, 0 to 3, so the order matters; SelectClass checks the range before
// it reads an entry.
constexpr ClassPicture kClassPictures[4] = {{"character_04", 1}, {"character_04", 2}, {"character_03", 2}, {"character_03", 1}};

// The result texts of a refused creation.
struct CreateRefusal {
    std::int32_t result;
    std::uint32_t text;
};
// Maps the server's result to a text id; OnResult searches it and shows an empty text for a result
// not listed.
constexpr CreateRefusal kRefusals[] = {{-1, 0x1E0006}, {-2, 0x1E0007}, {-3, 0x1E0008}, {-11, 0x1E0009}, {-12, 0x1E000A}};

} // namespace

// Walks the name as UTF-8 and accepts only ASCII letters, digits and Hangul syllables; a space, a
// sign or a sequence cut short at the end refuses the whole name. The width is 0 on refusal and is
// filled in only at the end. An empty name passes this test, so the caller has to check the width
// as well.
bool CCharCreateScene2::IsAllowedName(const std::string& name, std::uint32_t& width)
{
    width = 0;
    // Read as unsigned, because a plain char may be signed and bytes from 0x80 up would then
    // compare as negative.
    const auto* bytes = reinterpret_cast<const unsigned char*>(name.data());
    const std::size_t size = name.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            const bool alphanumeric = (lead >= 'A' && lead <= 'Z') || (lead >= 'a' && lead <= 'z') || (lead >= '0' && lead <= '9');
            if (!alphanumeric)
                return false;
            ++i;
            continue;
        }
        // A Hangul syllable, U+AC00 to U+D7A3, is three bytes in UTF-8.
        if (i + 2 >= size || (lead & 0xF0) != 0xE0 || (bytes[i + 1] & 0xC0) != 0x80 || (bytes[i + 2] & 0xC0) != 0x80)
            return false;
        // Joins 4, 6 and 6 payload bits. The bytes EA B0 80 give 0xA000 | 0xC00 | 0, which is
        // 0xAC00, the first syllable.
        const std::uint32_t code = (lead & 0x0Fu) << 12 | (bytes[i + 1] & 0x3Fu) << 6 | (bytes[i + 2] & 0x3Fu);
        if (code < 0xAC00 || code > 0xD7A3)
            return false;
        i += 3;
    }
    width = Util::CountWidth(name);
    return true;
}

CCharCreateScene2::CCharCreateScene2() : CSceneBase("SceneCharCreate", false), m_pStage(std::make_unique<SceneStage::Show>()) {}

CCharCreateScene2::~CCharCreateScene2() = default;

// Looked up on every use and not kept, since the window exists only between Enter and Leave;
// callers have to handle null.
Framework::UI::IWindow* CCharCreateScene2::Window() const { return SceneStage::WindowOf(CharCreateWnd::kId); }

// Prepares the scene so that SelectClass(0) at the end finds everything it uses: the stage table
// for the map and the doll, and the window for the buttons and the picture. The fade made here
// stays opaque until OnTick has worked through the preload queue and starts the fade in.
void CCharCreateScene2::Enter()
{
    m_Stages = SceneStage::MakeTable();
    SceneStage::ReadFile(kStageFile, m_Stages, true);
    SceneStage::Execute("rc_mipmap -10");
    if (ICommandFilter* words = CreateWords())
        words->Register(kFilterWord, 1);
    SceneStage::QueuePreload(m_Stages);
    if (Framework::UI::IUIHandler::IFactory::ms_pInstance != nullptr)
        Framework::UI::IUIHandler::IFactory::ms_pInstance->Create(CharCreateWnd::kId);
    m_pFade = SceneStage::NewFade();
    // No class is shown yet. Without this reset SelectClass(0) could take class 0 as already shown
    // and return before it builds the stage.
    m_nShownClass = -1;
    m_nHighlighted = 0;
    m_byStartPlace = 0;
    // Drops a request left over from an earlier visit: if its answer still comes, OnResult only
    // prints a line.
    m_bWaiting = false;
    m_dwIdle = 0;
    m_fFacing = 2.0f;
    m_nTurning = 0;
    SceneStage::Execute("ds_zfar 120");
    SelectClass(0);
}

// Undoes Enter: the console word, the window, the stage, the preload and the fade paper all go.
// The Show object itself stays and is used again on the next visit.
void CCharCreateScene2::Leave()
{
    SceneStage::Execute("rc_mipmap 0");
    if (ICommandFilter* words = CreateWords())
        words->Unregister(kFilterWord);
    if (Framework::UI::IUIHandler::IFactory::ms_pInstance != nullptr)
        Framework::UI::IUIHandler::IFactory::ms_pInstance->Destroy(CharCreateWnd::kId);
    m_pStage->Clear();
    PostMessageToKernel(new CDestroyDollMsg(GetId()));
    SceneStage::ClearPreload();
    m_pFade.reset();
    // Arms the next visit, because Enter does not set this flag: the first tick after it has to
    // run the preload queue again before the fade in.
    m_bWaitPreload = true;
    m_pStage->StopSound();
    m_Stages.clear();
    // With -1 Replay finds no entry, so an animation end that arrives late plays nothing.
    m_nShownClass = -1;
}

// Handles the scene's own messages and passes each one not marked as taken on to the stage. Ticks
// and animation ends are acted on here but never marked, so the stage receives them too.
bool CCharCreateScene2::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    bool taken = false;
    switch (message->GetType()) {
    case CTimeMsg::kType: OnTick(static_cast<const CTimeMsg*>(message)->m_dwElapsed); break;
    case CReceivePacketMsg::kType: {
        const auto& received = *static_cast<const CReceivePacketMsg*>(message);
        if (received.m_dwOpcode == kCreateAnswer) {
            // The 32-bit result at 16 ends at byte 20, hence the length asked for. The answer
            // counts as taken even if the view turns out invalid.
            const PacketView view(received, 20);
            if (view)
                OnResult(view.I32(16));
            taken = true;
        }
        break;
    }
    case CConsoleCommandMsg::kType: {
        const auto& command = *static_cast<const CConsoleCommandMsg*>(message);
        if (command.word == kFilterWord) {
            // "filter 1" turns the name checks on; any other argument turns them off.
            m_bFilter = command.GetArg(0) == "1";
            taken = true;
        }
        break;
    }
    case CNotifyDollEventMsg::kType:
        if (static_cast<const CNotifyDollEventMsg*>(message)->m_dwKind == CNotifyDollEventMsg::kAnimationEnd) {
            // Counted before Replay, which compares the count with kIdleRound and starts it over.
            ++m_dwIdle;
            Replay();
        }
        break;
    case CCreateCharInAccountMsg::kType:
        // Second half of the confirm command: OnCommand posts the name from the edit field to the
        // kernel, and it comes back here to be checked and sent.
        CheckAndSend(static_cast<const CCreateCharInAccountMsg*>(message)->m_strName);
        taken = true;
        break;
    case CCreateCharMsg::kType: {
        const auto* command = static_cast<const CCreateCharMsg*>(message);
        taken = OnCommand(command->m_dwAction, command->m_dwValue);
        break;
    }
    default: break;
    }
    if (!taken)
        m_pStage->OnMessage(message);
    return taken;
}

// The first tick of a visit only empties the preload queue and starts the fade in. Later ticks
// step the fade, and the end of a fade out is what leaves the scene, whether the player cancelled
// or the server accepted the character.
void CCharCreateScene2::OnTick(std::uint32_t elapsed)
{
    if (m_bWaitPreload) {
        // The whole queue within this tick.
        while (!SceneStage::StepPreload(CCharSelectScene2::kPreloadBudget)) {
        }
        m_bWaitPreload = false;
        if (m_pFade != nullptr)
            m_pFade->RunScript("Producer\\SceneFadeIn.txt", CFadeProducer::kFadeIn);
        return;
    }
    // A tick above the limit is skipped, not shortened, so one long stall does not make the fade
    // jump.
    if (elapsed > CCharSelectScene2::kLongestFadeTick || m_pFade == nullptr)
        return;
    // After a fade in, Update answers kFadeIn on every tick, which is ignored here; only a
    // finished fade out changes the scene.
    if (m_pFade->Update(elapsed) == CFadeProducer::kFadeOut) {
        PostMessageToKernel(new Model::Message::Scene::CharSelect());
        // The finished fade would answer kFadeOut on each further tick and post the scene change
        // again. A new one answers kNone until it is given a script. It is made before the old one
        // is destroyed and starts opaque, so the screen stays black.
        m_pFade = SceneStage::NewFade();
    }
}

// Runs a window command by its number. The answer tells OnMessage whether the message ends here;
// 12 and 13, which stop and advance the turning, answer false so that the stage sees them as well.
bool CCharCreateScene2::OnCommand(std::uint32_t action, std::uint32_t value)
{
    switch (action) {
    // Only starts the fade out; OnTick changes the scene once it has ended.
    case 0:
        if (m_pFade != nullptr)
            m_pFade->RunScript("Producer\\SceneFadeOut.txt", CFadeProducer::kFadeOut);
        return true;
    case 1: {
        Framework::UI::IWindow* window = Window();
        Framework::UI::IControl::IComposite* composite = window != nullptr ? window->FindByName("edit_text") : nullptr;
        const auto* edit = composite != nullptr ? dynamic_cast<const Framework::UI::Control::Edit*>(composite->GetControl()) : nullptr;
        if (edit == nullptr)
            Platform::DebugTrap("pEdit != NULL");
        // A missing edit control is treated like an empty name, so the player gets the error box
        // and nothing is posted.
        const std::string name = edit != nullptr ? edit->GetText() : std::string();
        if (name.empty())
            SceneStage::OpenErrorBox(SceneStage::Text(0x1E0001));
        else
            PostMessageToKernel(new CCreateCharInAccountMsg(name));
        return true;
    }
    // Actions 2 and 3 only choose the direction; the doll moves when action 13 calls Turn with the
    // elapsed time.
    case 2: m_nTurning = 1; return true;
    case 3: m_nTurning = 2; return true;
    case 4:
    case 5:
    case 6:
    // Action 4 is class 0 and action 7 is class 3.
    case 7: SelectClass(static_cast<std::int32_t>(action) - 4); return true;
    case 8:
    case 9: return true;
    case 10: m_byStartPlace = 0; return true;
    // The start place is only remembered here and goes into the request at kStartPlaceAt.
    case 11: m_byStartPlace = 7; return true;
    case 12: m_nTurning = 0; return false;
    case 13: Turn(value); return false;
    default: return false;
    }
}

// Updates the window first and then the stage. Choosing the class already shown refreshes the
// buttons and the picture and turns the doll back to facing 2, but does not rebuild the stage.
void CCharCreateScene2::SelectClass(std::int32_t classId)
{
    m_nHighlighted = classId;
    if (Framework::UI::IWindow* window = Window()) {
        // Button names count from 1 and classes from 0, so btn_list_3 stands for class 2. Names
        // that the window lacks are skipped.
        for (std::int32_t i = 1; i <= 6; ++i) {
            Framework::UI::IControl::IComposite* composite = window->FindByName("btn_list_" + std::to_string(i));
            auto* button = composite != nullptr ? dynamic_cast<Framework::UI::Control::Button*>(composite->GetControl()) : nullptr;
            if (button == nullptr)
                continue;
            // The chosen button is checked even while hidden; the others are unchecked only if
            // visible.
            if (i - 1 == classId)
                button->SetCheck(true);
            else if (composite->GetState().visible)
                button->SetCheck(false);
        }
        Framework::UI::IControl::IComposite* composite = window->FindByName("pan_class_desc");
        auto* panel = composite != nullptr ? dynamic_cast<Framework::UI::Control::Panel*>(composite->GetControl()) : nullptr;
        const auto* names = Framework::DollStage::IImageTable::IImageString::ms_pInstance;
        if (panel != nullptr && classId >= 0 && classId < 4) {
            // Starts from the panel's current image, so that fields other than the id and the
            // index keep their values.
            Framework::UI::ImageInfo image = panel->GetImage();
            image.imageId = names != nullptr ? static_cast<std::int32_t>(names->FindId(kClassPictures[classId].image)) : 0;
            image.index = kClassPictures[classId].index;
            panel->SetImage(image);
        }
    }
    m_fFacing = 2.0f;
    m_nTurning = 0;
    // Applies the reset facing to the doll on stage; for an unchanged class this is the last step.
    Replay();
    if (classId == m_nShownClass)
        return;
    // The old map and doll go before the new entry is looked up, so a class without an entry
    // leaves the stage empty.
    m_pStage->Clear();
    const auto found = m_Stages.find(static_cast<std::uint8_t>(classId));
    if (found == m_Stages.end())
        return;
    const SceneStage::Entry& entry = found->second;
    m_pStage->LoadMap(entry);
    m_nShownClass = classId;
    Framework::ModelCenter::Model2::RemoteDoll::CRemoteDoll* doll =
        m_pStage->MakeDoll(entry, static_cast<std::uint8_t>(classId), m_fFacing);
    Framework::ModelCenter::Model2::RemoteDoll::CRemoteBody* main =
        doll != nullptr && doll->GetBodyMgr() != nullptr ? doll->GetBodyMgr()->FindMainBody() : nullptr;
    if (main != nullptr) {
        // Each mesh name of the entry yields a pair of files: "body" would become "body.mesh" and
        // "body.tpack".
        std::vector<MeshPartDesc> parts;
        for (const std::string& mesh : entry.meshes)
            parts.push_back({mesh + ".mesh", mesh + ".tpack", 0});
        main->SetMeshes(parts);
    }
    m_pStage->Play(entry, m_fFacing, false);
}

void CCharCreateScene2::Turn(std::uint32_t elapsed)
{
    if (m_nTurning == 0)
        return;
    // Scaled by the elapsed time, so the turning speed does not depend on how often the command
    // comes. Direction 1 raises the facing and direction 2 lowers it.
    const float change = kTurnSpeed * static_cast<float>(elapsed);
    m_fFacing += m_nTurning == 1 ? change : -change;
    Replay();
}

// Plays the shown class's stand again with the current facing. OnMessage raises the count right
// before it calls this, so the first five animation ends play the ordinary stand and the sixth
// plays the special one and resets the count. Calls from Turn and SelectClass find the count below
// six and do not disturb the round.
void CCharCreateScene2::Replay()
{
    const bool special = m_dwIdle >= kIdleRound;
    if (special)
        m_dwIdle = 0;
    // The sign is tested before the cast, since -1 would turn into key 255.
    const auto found = m_nShownClass >= 0 ? m_Stages.find(static_cast<std::uint8_t>(m_nShownClass)) : m_Stages.end();
    if (found != m_Stages.end())
        m_pStage->Play(found->second, m_fFacing, special);
}

// Checks the name in a fixed order and stops at the first refusal: class, pending request, length,
// word filter, name rules. Only then is the packet built. With the filter switched off the last
// two checks are skipped, but the length check still holds.
void CCharCreateScene2::CheckAndSend(const std::string& name)
{
    if (m_nShownClass < 0 || m_nShownClass > 3)
        return;
    if (m_bWaiting) {
        PrintCreate("Already Wait for Creating Character!!");
        return;
    }
    // A name longer than the request's field would reach the server cut: refused whatever the
    // filter says, with the same box as a name the rules refuse.
    if (name.size() > kLongestName) {
        SceneStage::OpenErrorBox(SceneStage::Text(0x1E0003));
        return;
    }
    if (m_bFilter) {
        std::string word;
        if (const auto* filter = Framework::GameHandler::IFillter::ICreateName::ms_pInstance) {
            word = filter->FindContained(name);
            // The exact search runs only if no contained word was found. Without a filter object
            // the word stays empty and the name rules alone decide.
            if (word.empty())
                word = filter->FindExact(name);
        }
        if (!word.empty()) {
            SceneStage::OpenErrorBox(WithWord(SceneStage::Text(0x1E0002), word));
            return;
        }
        std::uint32_t width = 0;
        if (!IsAllowedName(name, width) || width < kShortestName) {
            SceneStage::OpenErrorBox(SceneStage::Text(0x1E0003));
            return;
        }
    }
    Util::FormatDebug("Create Char : %s %u", name.c_str(), static_cast<unsigned>(m_nShownClass));
    Network::PacketBuffer* packet = Network::PacketHeader::Make(kCreateRequest, kCreateLength, 0);
    // Copies the name's bytes without a terminator, so the zero that ends the field has to be in
    // the packet already.
    std::memcpy(packet->bytes + kNameAt, name.data(), name.size());
    packet->bytes[kStartPlaceAt] = m_byStartPlace;
    packet->bytes[kClassAt] = static_cast<std::uint8_t>(m_nShownClass);
    // Without a sender nobody takes the packet over, so it is deleted here.
    if (CSenderSelector::ms_pInstance != nullptr)
        CSenderSelector::ms_pInstance->Send(packet);
    else
        delete packet;
    // Holds back further requests until OnResult handles an answer or the scene is entered again.
    m_bWaiting = true;
}

// Accepts an answer only while a request is pending. Success starts the fade out, at whose end
// OnTick returns to the character selection; a refusal keeps the scene open with an error box.
void CCharCreateScene2::OnResult(std::int32_t result)
{
    if (!m_bWaiting) {
        PrintCreate("Not Wait For Creating Character!!");
        return;
    }
    // Cleared before the result is judged, so that after a refusal the player can send another
    // name.
    m_bWaiting = false;
    if (result >= 0) {
        PrintCreate("Create Character OK!!");
        if (m_pFade != nullptr)
            m_pFade->RunScript("Producer\\SceneFadeOut.txt", CFadeProducer::kFadeOut);
        return;
    }
    std::string text;
    for (const CreateRefusal& refusal : kRefusals)
        if (refusal.result == result)
            text = SceneStage::Text(refusal.text);
    SceneStage::OpenErrorBox(text);
    PrintCreate(text);
}
