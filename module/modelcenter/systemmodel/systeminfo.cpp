/*
 * Writes the kernel's named values as lines of text on one paper and lets a console word show or
 * hide it. Init makes the paper and has to run first, since the later messages address it by kId.
 * Time messages drive Refresh, which works only while m_bVisible is set; the results leave as
 * messages posted to the kernel.
 */
#include "module/modelcenter/systemmodel/systeminfo.h"

#include <string>
#include <vector>

#include "module/controller/message/timemsg.h"
#include "module/dollstage/framedescription.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/dollstage/message/papermsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/propertymanager.h"
#include "module/driverkernel/manager/systeminformation.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/util/util.h"

namespace {

constexpr const char* kUsage = "systeminformationvisible arg0( '0' : hide '1' : show )";

// Null without a kernel, so that Init and the destructor skip the console word.
ICommandFilter* Commands()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetCommandFilter() : nullptr;
}

std::int32_t DisplayHeight()
{
    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    if (kernel == nullptr || kernel->GetPropertyManager() == nullptr)
        return 0;
    return Util::ToInt(kernel->GetPropertyManager()->GetValue("display_height"));
}

} // namespace

CSystemInfoModel::~CSystemInfoModel()
{
    // m_bRegistered keeps a model whose Init found no command filter from removing a word it did
    // not add.
    if (ICommandFilter* commands = Commands(); commands != nullptr && m_bRegistered)
        commands->Unregister(kWord);
}

void CSystemInfoModel::Init()
{
    auto* paper = new CPaperMakeMsg(kId, 0);
    // With its top at the display height the paper starts just below the screen; Refresh gives it
    // its real place and size.
    paper->m_nY = DisplayHeight();
    paper->m_nLayer = kLayer;
    paper->m_nImageWidth = 1;
    paper->m_nImageHeight = 1;
    PostMessageToKernel(paper);
    PostMessageToKernel(new CPaperColorMsg(kId, true, kBackColor));
    Refresh();
    if (ICommandFilter* commands = Commands(); commands != nullptr && !m_bRegistered) {
        commands->Register(kWord, 1, kUsage);
        m_bRegistered = true;
    }
}

bool CSystemInfoModel::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    if (message->GetType() == CTimeMsg::kType) {
        Refresh();
        return false;
    }
    if (message->GetType() != CConsoleCommandMsg::kType)
        return false;
    const auto& command = *static_cast<const CConsoleCommandMsg*>(message);
    if (command.word != kWord)
        return false;
    SetVisible(command.GetArg(0));
    return true;
}

void CSystemInfoModel::SetVisible(const std::string& argument)
{
    // Only the flag and the paper change here; the text is filled in by the next time message.
    m_bVisible = argument != "0";
    PostMessageToKernel(new CPaperVisibleMsg(kId, m_bVisible));
}

void CSystemInfoModel::Refresh()
{
    if (!m_bVisible)
        return;
    std::vector<std::string> lines = {"SystemInfomation", "----------------"};
    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    if (kernel != nullptr && kernel->GetSystemInformation() != nullptr) {
        for (const auto& [key, value] : kernel->GetSystemInformation()->GetEntries())
            lines.push_back(key + " : " + value);
    }
    auto* text = new Framework::DollStage::Message::Panel::Text(kId);
    std::int32_t y = 0;
    for (std::string& line : lines) {
        PanelTextLine entry;
        entry.text = std::move(line);
        entry.y = y;
        entry.font = kFont;
        entry.color = kTextColor;
        text->Add(std::move(entry));
        y += kLineHeight;
    }
    PostMessageToKernel(text);
    // After the loop y is the height of the whole text: two heading lines and three entries make 5
    // * 16 = 80, so on a display 768 high the paper moves to 688 and becomes 640 by 80.
    PostMessageToKernel(new CPaperMoveMsg(kId, 0, DisplayHeight() - y));
    PostMessageToKernel(new CPaperSizeMsg(kId, kWidth, y));
}
