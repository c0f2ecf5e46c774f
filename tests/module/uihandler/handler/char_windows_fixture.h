#pragma once
// The character window's pages and the small game windows over the real window builder: a text
// table of the texts a test gives, recording stand-ins of the skill, character information and
// emotion features that write their calls into one log, and a skill reference that hands out the
// skill points and learnt skills the test sets.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "module/driverkernel/table/stringrep.h"
#include "module/gamehandler/emotimotion.h"
#include "module/gamehandler/pcinfo.h"
#include "module/gamehandler/skill/iskill.h"
#include "module/system/util/util.h"
#include "module/ui/control/label.h"
#include "module/uihandler/handler/wndtools.h"
#include "window_handlers_fixture.h"

namespace WindowHandlers {

// The text of the window's label of the name; "<none>" without one.
inline std::string LabelTextOf(const Framework::UI::IUIHandler& wnd, const std::string& name)
{
    auto* label = Framework::UIHandler::Handler::FindControl<Framework::UI::Control::Label>(wnd, name);
    return label != nullptr ? label->GetTitle().text : "<none>";
}

// Texts by type and key; a missing one reads "Code Error". GetCount counts the codes of a category.
class MapText final : public Framework::DriverKernel::Table::IStringRep {
public:
    MapText() { Register(this); }
    ~MapText() override { Unregister(); }
    void Put(std::int32_t type, std::uint16_t category, std::uint16_t code, std::string text)
    {
        m_Texts[{type, (static_cast<std::uint32_t>(category) << 16) | code}] = std::move(text);
    }
    std::uint16_t GetCount(Framework::DriverKernel::Table::TextType type, std::uint16_t category) override
    {
        std::uint16_t count = 0;
        for (const auto& [key, text] : m_Texts)
            count += key.first == type && (key.second >> 16) == category ? 1 : 0;
        return count;
    }
    std::string GetTextWithReplacements(Framework::DriverKernel::Table::TextType type, Framework::DriverKernel::Table::TextId id,
                                const Replacements& replacements) override
    {
        std::string text = GetText(type, id);
        for (const auto& [from, to] : replacements)
            Util::ReplaceAll(text, from, to);
        return text;
    }
    const std::string& GetText(Framework::DriverKernel::Table::TextType type, Framework::DriverKernel::Table::TextId id) override
    {
        const auto found = m_Texts.find({type, id});
        return found != m_Texts.end() ? found->second : m_Missing;
    }
    void Reload() override {}

private:
    std::map<std::pair<std::int32_t, std::uint32_t>, std::string> m_Texts;
    std::string m_Missing = "Code Error";
};

// A feature window that writes "show NAME" and "hide NAME" into the log; a refused hide keeps it
// shown.
template <typename Interface>
class RecordingToggle : public Interface {
public:
    RecordingToggle(std::string name, std::vector<std::string>& log) : m_log(log), m_name(std::move(name))
    {
        this->Register(this);
    }
    ~RecordingToggle() override { this->Unregister(); }
    bool IsShown() const override { return shown; }
    void Show() override
    {
        shown = true;
        m_log.push_back("show " + m_name);
    }
    void Hide() override
    {
        shown = refuseHide && shown;
        m_log.push_back("hide " + m_name);
    }

    bool shown = false;
    bool refuseHide = false;

protected:
    std::vector<std::string>& m_log;

private:
    std::string m_name;
};

class RecordingPCInfo final : public RecordingToggle<Framework::GameHandler::IPCInfo::IUIHandler> {
public:
    explicit RecordingPCInfo(std::vector<std::string>& log) : RecordingToggle("state", log) {}
    void RaiseStat(std::uint32_t index) override { m_log.push_back("raise " + std::to_string(index)); }
};

class RecordingEmotions final : public RecordingToggle<Framework::GameHandler::IEmotiMotion::IUIHandler> {
public:
    explicit RecordingEmotions(std::vector<std::string>& log) : RecordingToggle("emotion", log) {}
    void Play(std::int32_t motion) override { m_log.push_back("play " + std::to_string(motion)); }
};

using RecordingSkillUI = RecordingToggle<Framework::GameHandler::ISkill::IUIHandler>;

// The skill packets a window asks for, as "reset" and "levelup N".
class RecordingSkillNet final : public Framework::GameHandler::ISkill::INetHandler {
public:
    explicit RecordingSkillNet(std::vector<std::string>& log) : m_log(log) { Register(this); }
    ~RecordingSkillNet() override { Unregister(); }
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    void SendReset() override { m_log.push_back("reset"); }
    void SendLevelUp(std::uint16_t index) override { m_log.push_back("levelup " + std::to_string(index)); }

private:
    std::vector<std::string>& m_log;
};

// The skill points and the learnt skills the test sets; everything else answers nothing.
class SkillPoints final : public Framework::GameHandler::ISkill::IReference {
public:
    using UseRecord = Framework::GameHandler::ISkill::UseRecord;
    using FireRecord = Framework::GameHandler::ISkill::FireRecord;
    SkillPoints() { Register(this); }
    ~SkillPoints() override { Unregister(); }
    Framework::Article::ISkill* GetCurrentSkill() const override { return nullptr; }
    bool SelectSkill(Framework::Article::ISkill*) override { return false; }
    Framework::Article::ISkill* GetSelectedSkill() const override { return nullptr; }
    void ResetSelectedSkill() override {}
    void SetTarget(const UseRecord&) override {}
    Framework::Support::ITarget* GetTarget() const override { return nullptr; }
    void SetFireRecord(const FireRecord&) override {}
    const FireRecord& GetFireRecord() const override { return m_Fire; }
    void SetUseRecord(const UseRecord&) override {}
    const UseRecord& GetUseRecord() const override { return m_Use; }
    bool IsIdle() const override { return true; }
    std::uint32_t GetState() const override { return 0; }
    std::uint16_t GetSkillPoints() const override { return points; }
    std::uint16_t GetSelectedIndex() const override { return 0; }
    std::uint8_t GetSelectedLevel() const override { return 0; }
    Framework::Article::ISkill::ITree* GetSkillList() const override { return learnt; }

    std::uint16_t points = 0;
    Framework::Article::ISkill::ITree* learnt = nullptr;

private:
    FireRecord m_Fire{};
    UseRecord m_Use;
};

} // namespace WindowHandlers
