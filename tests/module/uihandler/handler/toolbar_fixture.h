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

// The toolbar's layout; `without` names a control left out.
inline Strings ToolBarLayout(const std::string& without = "")
{
    Strings lines = {"<window> name bar rect 0 500 800 100 </window>",
                     "<panel> id pan_pcname rect 0 0 80 16 </panel>",
                     "<panel> id pan_class rect 80 0 16 16 <image> screen cls index 9 color ff00ff00 </image> </panel>",
                     "<panel> id pan_pclevel rect 100 0 40 16 </panel>",
                     "<label> id lbl_pcname rect 0 0 10 10 </label>"};
    for (const char* bar : {"hp", "mp", "exp"}) {
        lines.push_back(Util::Format("<label> id lbl_%s rect 0 20 80 16 </label>", bar));
        lines.push_back(Util::Format("<processbar> id %s rect 0 40 200 8 maxsize 200 </processbar>", bar));
    }
    for (int i = 0; i < 3; ++i) {
        lines.push_back(Util::Format("<item> id item%d rect %d 60 32 32 cellsize 32 32 </item>", i, 300 + i * 40));
        lines.push_back(Util::Format("<label> id lbl_item%d rect %d 92 32 8 </label>", i, 300 + i * 40));
    }
    for (const char* button : {"btn_char", "btn_quest", "btn_inv", "btn_party", "btn_cam", "btn_system", "btn_help", "btn_run",
                               "btn_pcstore", "btn_slot_up", "btn_slot_down"})
        lines.push_back(Util::Format("<button> id %s rect 600 0 20 20 "
                                     "<image> key 0 screen btn index 1 </image> <image> key 1 screen btn index 2 </image> "
                                     "<image> key 4 screen btn index 5 </image> </button>",
                                     button));
    for (int i = 0; i < 6; ++i) {
        const std::string slot = "slot_" + std::to_string(i);
        lines.push_back(Util::Format("<quickslot> id %s rect %d 60 32 32", slot.c_str(), i * 40));
        for (const char* suffix : {"_skill", "_cool", "_grd"})
            lines.push_back("<panel> id " + slot + suffix + " rect 0 0 32 32 </panel>");
        lines.emplace_back("</quickslot>");
    }
    if (!without.empty())
        for (auto it = lines.begin(); it != lines.end(); ++it)
            if (it->find("id " + without + " ") != std::string::npos) {
                lines.erase(it);
                break;
            }
    return lines;
}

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
        ISkill::IFlyweight::Stock stock = SkillServices::MakeRow(index, ISkill::IFlyweight::ACTION, 3, 0, 0, 0, cool, {});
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
