/*
 * Holds the name tables of the user interface controls and builds the text commands that use them.
 * LoadCommandTable registers the table's own words with the command filter and then feeds a script
 * line by line to ApplyTableLine, which registers a further command or appends a name to a
 * section. A name's position in its section is its number, and Index and Name convert between the
 * two. The Make methods compose command lines, and ExecuteLine has the filter parse such a line
 * and posts the result to the kernel. Load the table before converting, or the fallbacks are
 * returned.
 */
#include "module/modelcenter/uimodel/uicommon/uicommand.h"

#include <algorithm>

#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/idfactory.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/script.h"
#include "module/script/scriptresource.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/util/util.h"

namespace {

constexpr const char* kCommandWord = "#uicommand";
// The section words in the order of the sections.
constexpr const char* kSectionWords[] = {"#uicontrol_kind",     "#uicontrol_style",    "#uicontrol_state",
                                         "#uicontrol_drawdiv",  "#uicontrol_fonttype", "#uicontrol_chartype",
                                         "#uicontrol_bartype",  "#uicontrol_movetype"};
// The name of a number outside each section.
constexpr const char* kOutsideNames[] = {"panel", "none", "normal", "none", "normal", "none", "none", "none"};

// Null while there is no kernel; the callers then skip their registration or drop the line.
ICommandFilter* CommandFilter()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetCommandFilter() : nullptr;
}

IIDFactory* IdFactory()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetIDFactory() : nullptr;
}

const char* TrueFalse(bool flag) { return flag ? "true" : "false"; }

} // namespace

CUICommand::~CUICommand()
{
    if (ICommandFilter* filter = CommandFilter(); filter != nullptr) {
        // Withdraws just the words recorded by this object, including those that came from the
        // script.
        for (const std::string& word : m_Registered)
            filter->Unregister(word);
    }
    // An id of -1 means that none was taken, so there is nothing to give back.
    if (IIDFactory* ids = IdFactory(); ids != nullptr && m_nId != -1)
        ids->Release(0, static_cast<std::uint32_t>(m_nId));
}

bool CUICommand::LoadCommandTable(const std::string& fileName)
{
    // The table's own words are registered once; a second load finds m_Registered filled and goes
    // straight to its script.
    if (ICommandFilter* filter = CommandFilter(); filter != nullptr && m_Registered.empty()) {
        // The count of 3 covers the words after #uicommand: the command, its argument count and
        // its usage text.
        filter->Register(kCommandWord, 3, "[command] [arg_count] [comment]");
        m_Registered.emplace_back(kCommandWord);
        for (const char* word : kSectionWords) {
            filter->Register(word, 1, "[string]");
            m_Registered.emplace_back(word);
        }
    }
    // The id is taken on the first load that finds an ID factory and kept until the destructor
    // returns it.
    if (IIDFactory* ids = IdFactory(); ids != nullptr && m_nId == -1)
        m_nId = static_cast<std::int32_t>(ids->Generate(0, __FILE__, __LINE__));

    Framework::ResManager::Resource::Units::Script* script = ScriptResource::Load(fileName);
    if (script == nullptr) {
        Util::FormatDebug("UI command table missing: %s", fileName.c_str());
        return false;
    }
    std::vector<std::string> tokens;
    for (const std::string& line : script->GetLines()) {
        Util::TokenizeLine(line, tokens);
        if (!tokens.empty())
            ApplyTableLine(tokens);
    }
    // The loop reads the lines inside the script, so the reference is given back after it. The
    // names needed later have been copied into the tables.
    Framework::ResManager::IResource::IRepository::ms_pInstance->Release(script);
    // Malformed lines are reported and skipped, so true means that the script was found, not that
    // each line was usable.
    return true;
}

void CUICommand::ApplyTableLine(const std::vector<std::string>& tokens)
{
    if (tokens.empty())
        return;
    if (tokens[0] == kCommandWord) {
        // The word itself counts as a token, so three arguments make four: "#uicommand
        // control_group 2 usage" registers control_group with 2 arguments.
        if (tokens.size() < 4) {
            Util::FormatDebug("UI command line without its word, count and usage: %s", tokens[0].c_str());
            return;
        }
        if (ICommandFilter* filter = CommandFilter(); filter != nullptr) {
            filter->Register(tokens[1], Util::ToInt(tokens[2]), tokens[3]);
            // A command listed twice is recorded once, so the destructor unregisters it once.
            if (std::find(m_Registered.begin(), m_Registered.end(), tokens[1]) == m_Registered.end())
                m_Registered.push_back(tokens[1]);
        }
        return;
    }
    // The position of the word in kSectionWords is the section's index, so both must keep the same
    // order. A line whose first word matches no section is ignored without a message.
    for (std::size_t section = 0; section < kSectionCount; ++section) {
        if (tokens[0] != kSectionWords[section])
            continue;
        if (tokens.size() < 2) {
            Util::FormatDebug("UI command section line without its name: %s", tokens[0].c_str());
            return;
        }
        // The order of the lines sets the numbers: the first name of a section is 0, the next 1. A
        // further load appends after the names already there.
        m_Tables[section].push_back(tokens[1]);
        return;
    }
}

bool CUICommand::OnMessage(Framework::System::IMessage*) { return false; }

// The first match wins if a name is listed twice. An unknown name gives 0, or the default font
// type in that section, so the caller cannot tell it from a name that really has that number.
std::int32_t CUICommand::Index(Section section, const std::string& name) const
{
    const std::vector<std::string>& table = m_Tables[section];
    const auto found = std::find(table.begin(), table.end(), name);
    if (found == table.end())
        return section == kFontType ? kDefaultFontType : 0;
    return static_cast<std::int32_t>(found - table.begin());
}

// Reverse of Index. With a first section of "panel" and "button", 1 gives "button", while -1 or 5
// gives that section's fallback, "panel".
std::string CUICommand::Name(Section section, std::int32_t number) const
{
    const std::vector<std::string>& table = m_Tables[section];
    if (number < 0 || static_cast<std::size_t>(number) >= table.size())
        return kOutsideNames[section];
    return table[static_cast<std::size_t>(number)];
}

void CUICommand::ExecuteLine(std::int32_t id, const std::string& line)
{
    ICommandFilter* filter = CommandFilter();
    if (filter == nullptr)
        return;
    CConsoleCommandMsg* command = filter->Parse(line);
    // A line the filter cannot turn into a command is dropped here without a message.
    if (command == nullptr)
        return;
    // The sender has to be set before posting, while the message is still in this method's hands.
    command->m_nSender = id;
    PostMessageToKernel(command);
}

std::string CUICommand::MakeAddLine(std::int32_t kind, const std::string& name) const
{
    // A temporary string returned by KindName lives until the whole expression ends, so its
    // pointer stays valid during Format.
    return Util::Format("control_add %s %s", KindName(kind).c_str(), name.c_str());
}

std::string CUICommand::MakeParentLine(const std::string& name, const std::string& parent) const
{
    return Util::Format("control_parent %s %s", name.c_str(), parent.c_str());
}

// The group is written as a plain number: "list" and 3 give "control_group list 3".
std::string CUICommand::MakeGroupLine(const std::string& name, std::int32_t group) const
{
    return Util::Format("control_group %s %d", name.c_str(), group);
}

std::string CUICommand::MakeStyleLine(const std::string& name, std::int32_t style) const
{
    return Util::Format("control_style %s %s", name.c_str(), StyleName(style).c_str());
}

// The states arrive as finished text and are inserted unchanged, whereas MakeImageStateLine turns
// a state number into its name.
std::string CUICommand::MakeImageLine(const std::string& name, const std::string& states, const std::string& texture,
                                      std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) const
{
    return Util::Format("control_image %s %s %s %d %d %d %d", name.c_str(), states.c_str(), texture.c_str(), left, top, width,
                        height);
}

std::string CUICommand::MakeImageStateLine(const std::string& name, std::int32_t state) const
{
    return Util::Format("control_imagestate %s %s", name.c_str(), StateName(state).c_str());
}

// The values follow the switch in the order a, r, g, b: "title", true, 255, 10, 20, 30 gives
// "control_color title true 255 10 20 30".
std::string CUICommand::MakeColorLine(const std::string& name, bool on, std::int32_t a, std::int32_t r, std::int32_t g,
                                      std::int32_t b) const
{
    return Util::Format("control_color %s %s %d %d %d %d", name.c_str(), TrueFalse(on), a, r, g, b);
}

// The division is written by name and the count as a number.
std::string CUICommand::MakeDrawDivLine(const std::string& name, std::int32_t division, std::int32_t count) const
{
    return Util::Format("control_drawdiv %s %s %d", name.c_str(), DrawDivName(division).c_str(), count);
}

std::string CUICommand::MakeDrawSizeLine(const std::string& name, std::int32_t width, std::int32_t height) const
{
    return Util::Format("control_drawsize %s %d %d", name.c_str(), width, height);
}

std::string CUICommand::MakeDrawPointLine(const std::string& name, std::int32_t x, std::int32_t y) const
{
    return Util::Format("control_drawpoint %s %d %d", name.c_str(), x, y);
}

// The text goes last and without quotes, so spaces inside it appear in the line as they are.
std::string CUICommand::MakeTextLine(const std::string& name, std::int32_t x, std::int32_t y, const std::string& text) const
{
    return Util::Format("control_text %s %d %d %s", name.c_str(), x, y, text.c_str());
}

// The font goes in as a number, without the name lookup used for styles, states and divisions.
std::string CUICommand::MakeTextFontLine(const std::string& name, std::int32_t font) const
{
    return Util::Format("control_textfont %s %d", name.c_str(), font);
}

// Takes three colour values, without the switch and the leading a value of MakeColorLine.
std::string CUICommand::MakeTextColorLine(const std::string& name, std::int32_t r, std::int32_t g, std::int32_t b) const
{
    return Util::Format("control_textcolor %s %d %d %d", name.c_str(), r, g, b);
}

std::string CUICommand::MakeEnableLine(const std::string& name, bool enabled) const
{
    return Util::Format("control_enable %s %s", name.c_str(), TrueFalse(enabled));
}

// The flag is spelled as the word "true" or "false", not as 1 or 0.
std::string CUICommand::MakeVisibleLine(const std::string& name, bool visible) const
{
    return Util::Format("control_visible %s %s", name.c_str(), TrueFalse(visible));
}
