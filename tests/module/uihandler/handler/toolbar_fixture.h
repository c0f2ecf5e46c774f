#pragma once
// The main toolbar over the real window builder and controls and a real player character (the
// character world of the item and skill tests): a layout with every named control, a recording
// main toolbar UI handler with belt items and slot skills the test gives, recording toggles of the
// windows the toolbar opens, the skill window's cursor skill, the personal store, the chat and a
// recording 3-D environment.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "camera_fake.h"
#include "character_world.h"
#include "chat_lines.h"
#include "fixed_options.h"
#include "module/gamehandler/auction.h"
#include "module/gamehandler/emotimotion.h"
#include "module/gamehandler/helpdialog.h"
#include "module/gamehandler/maintoolbar.h"
#include "module/gamehandler/party.h"
#include "module/gamehandler/pcinfo.h"
#include "module/gamehandler/quest.h"
#include "module/gamehandler/skill/iskill.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "module/ui/construct.h"
#include "module/uihandler/handlers.h"
#include "numbered_text.h"
#include "player_stub.h"
#include "recording_kernel.h"
#include "set_clock.h"
#include "share/logicobject/article/iskill.h"
#include "texture_shelf.h"
#include "toolbar_layout.h"
#include "ui_controls.h"
#include "ui_text.h"

namespace ToolBarWindows {

namespace GH = Framework::GameHandler;
using Framework::Article::IItem;
using Framework::Article::ISkill;
using Strings = std::vector<std::string>;

// The toolbar UI handler: belt items of places 15 to 17, counts and slot skills as the test sets
// them; every request written into the log.
class RecordingBar final : public GH::IMainToolBar::IUIHandler {
public:
    explicit RecordingBar(Strings& log) : m_Log(log) { Register(this); }
    ~RecordingBar() override { Unregister(); }

    std::uint8_t GetRunMode() const override { return run; }
    void SetRun(std::uint8_t value) override
    {
        run = value;
        m_Log.push_back("run " + std::to_string(value));
    }
    void SelectSlot(std::uint32_t slot) override { m_Log.push_back("use slot " + std::to_string(slot)); }
    IItem* GetBeltItem(std::uint32_t place) const override { return place - 15 < 3 ? belt[place - 15] : nullptr; }
    int CountBeltItem(std::uint32_t place) const override { return place - 15 < 3 ? counts[place - 15] : 0; }
    void UseBeltItem(std::uint32_t place) override { m_Log.push_back("use belt " + std::to_string(place)); }
    void SetBeltItem(std::uint32_t place) override { m_Log.push_back("pick belt " + std::to_string(place)); }
    ISkill* GetSlotSkill(std::uint32_t position) const override { return position < 6 ? slots[position] : nullptr; }
    ISkill* GetCurrentSkill() const override { return current; }
    void NextPage() override { m_Log.push_back("next page"); }
    void PreviousPage() override { m_Log.push_back("previous page"); }
    void SetSkillSlot(ISkill* skill, std::uint32_t position) override
    {
        m_Log.push_back(Util::Format("place %u at %u", skill != nullptr ? skill->GetIndex() : 0u, position));
    }

    std::uint8_t run = 1;
    std::array<IItem*, 3> belt = {};
    std::array<int, 3> counts = {};
    std::array<ISkill*, 6> slots = {};
    ISkill* current = nullptr;

private:
    Strings& m_Log;
};

// A feature window that is shown or not as the test says; show and hide go into the log.
template <typename Feature>
class Toggle final : public Feature {
public:
    Toggle(std::string name, Strings& log) : m_strName(std::move(name)), m_Log(log) { Feature::Register(this); }
    ~Toggle() override { Feature::Unregister(); }
    bool IsShown() const override { return shown; }
    void Show() override { m_Log.push_back("show " + m_strName); }
    void Hide() override { m_Log.push_back("hide " + m_strName); }

    bool shown = false;

private:
    std::string m_strName;
    Strings& m_Log;
};

// The skill window: its cursor skill as the test sets it; a cleared cursor goes into the log.
class SkillWindow final : public GH::ISkill::IUIHandler {
public:
    explicit SkillWindow(Strings& log) : m_Log(log) { Register(this); }
    ~SkillWindow() override { Unregister(); }
    bool IsShown() const override { return shown; }
    void Show() override { m_Log.push_back("show skill"); }
    void Hide() override { m_Log.push_back("hide skill"); }
    const ISkill::IFlyweight* GetHeldSkill() const override { return held; }
    void ClearCursor() override
    {
        held = nullptr;
        m_Log.push_back("clear cursor");
    }

    bool shown = false;
    const ISkill::IFlyweight* held = nullptr;

private:
    Strings& m_Log;
};

class Store final : public GH::IAuction {
public:
    explicit Store(Strings& log) : m_Log(log) { Register(this); }
    ~Store() override { Unregister(); }
    void SetStoreAllowed(std::uint8_t value) override { allowed = value; }
    std::uint8_t IsStoreAllowed() const override { return allowed; }
    void SetUpStore() override { m_Log.push_back("set up store"); }

    std::uint8_t allowed = 0;

private:
    Strings& m_Log;
};

class ToolBarTest : public CharacterWorldTest {
protected:
    void SetUp() override
    {
        CharacterWorldTest::SetUp();
        kernel.SetTextMeasurer(&measurer);
        shelf.PutScript("UI/Game2/ui_maintoolbar.txt", ToolBarLayout());
        player->pc = pc;
        clock.SetServer(kStart);
        Framework::UIHandler::CreateHandlers();
    }
    void TearDown() override
    {
        Framework::UIHandler::DestroyHandlers();
        CharacterWorldTest::TearDown();
    }

    static constexpr std::uint32_t kStart = 100000;

    // A learned skill of a row with the index, icon and level values, at level 1.
    ISkill* Learn(std::uint16_t index, std::uint16_t icon, std::uint16_t hp = 0, std::uint16_t mp = 0, std::uint32_t cool = 0)
    {
        ISkill::IFlyweight::Stock stock = SkillServices::MakeRow(index, ISkill::IFlyweight::TYPE_ACTION, 3, 0, 0, 0, cool, {});
        stock.wIconIndex = icon;
        stock.strName = ("Skill" + std::to_string(index)).c_str();
        stock.strDescription = "Cuts";
        stock.vLevels[1].wHP = hp;
        stock.vLevels[1].wMP = mp;
        skillServices.rows.Insert(stock);
        ISkill* skill = skillServices.skills.Create(ISkill::Word(index, 1));
        EXPECT_TRUE(Of<ISkill::IManager>().GetTree()->Add(skill));
        return skill;
    }

    Strings log;
    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    SetClock clock;
    UIDoubles::ByteMeasurer measurer;
    UIDoubles::Log drawn;
    UIDoubles::RecordingDrawFactory draws{drawn};
    Framework::UI::Construct::Provider construct;
    TextureShelf shelf;
    FixedOptions options;
    NumberedText texts;
    ChatLines chat;
    std::unique_ptr<StubPlayer> player = std::make_unique<StubPlayer>();
    RecordingBar bar{log};
    SkillWindow skills{log};
    Toggle<GH::IPCInfo::IUIHandler> state{"state", log};
    Toggle<GH::IEmotiMotion::IUIHandler> emotion{"emotion", log};
    Toggle<GH::IQuest::IUIHandler> quest{"quest", log};
    Toggle<GH::IParty::IUIHandler> party{"party", log};
    Toggle<GH::IHelpDialog::IUIHandler> help{"help", log};
    Store store{log};
    FakeEnvironment environment;
};

} // namespace ToolBarWindows
