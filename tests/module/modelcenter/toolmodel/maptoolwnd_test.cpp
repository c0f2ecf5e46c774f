// The map editor's window part and command part, the pack edit window, the object pack window and
// the custom tile window.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "maptoolwnd_fixture.h"
#include "module/resmanager/resource/units/map.h"
#include "module/driverkernel/manager/idfactory.h"

namespace {

using Names = std::vector<std::string>;

// Works on a copy, so the caller keeps the listing order, which is needed to pick a line by its
// index. Used where a test should not depend on the order in which files are found.
Names Sorted(Names names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// The array's order is itself expected: the windows must be made in it, and their ids must come
// back in it.
const char* const kWindowNames[] = {"customtilewnd", "maptoolbar", "objectpackwnd", "packeditwnd"};

TEST_F(MaptoolWndTest, WindowsAreMadeInOrderWithTheirScriptsAndRemovedInTheSameOrder)
{
    Names made;
    // The comparison below is exact, so a further window in the normal group would fail it as
    // well.
    for (const CUIWindow* window : manager->GetGroup(CUIWindow::kNormal).windows)
        made.push_back(window->GetName());
    EXPECT_EQ(made, Names(std::begin(kWindowNames), std::end(kWindowNames)));
    for (const char* control : {"lst_stilefile"})
        EXPECT_NE(customTile->FindControlByName(control), nullptr);
    EXPECT_NE(bar->FindControlByName("btn_tile"), nullptr);
    EXPECT_NE(objectPack->FindControlByName("cbb_packkind"), nullptr);
    EXPECT_NE(packEdit->FindControlByName("lst_pack"), nullptr);

    // The command part holds an id of kind 0, recorded where it was taken.
    auto* ids = static_cast<CIDFactory*>(kernel.GetIDFactory());
    const std::uint32_t commandId = maptool->GetCommand().GetId();
    ASSERT_NE(commandId, CMaptoolCommand::kNoId);
    // A reference to the live table, so the count taken after the reset shows that the entry has
    // gone.
    const auto& generated = ids->Storage(0)->m_mapGenerated;
    ASSERT_EQ(generated.count(commandId), 1u);
    EXPECT_EQ(generated.at(commandId).file, "ToolModel\\ToolModel_Implement\\Maptool\\MaptoolCommand");
    EXPECT_EQ(generated.at(commandId).line, 23);

    // The ids are gathered before the reset, because afterwards the windows can no longer be found
    // by name.
    std::vector<std::uint32_t> windowIds;
    for (const char* name : kWindowNames)
        windowIds.push_back(static_cast<std::uint32_t>(manager->FindWindowByName(name)->GetId()));
    maptool.reset();
    for (const char* name : kWindowNames)
        EXPECT_EQ(manager->FindWindowByName(name), nullptr) << name;
    EXPECT_EQ(generated.count(commandId), 0u) << "the command id went back";
    // The windows gave their ids back in the order they were removed.
    const auto& released = ids->Storage(0)->m_dequeReleased;
    // Each id is turned into its position in the queue of released ids. One that is not there gets
    // released.size(), which is past any real position.
    std::vector<std::size_t> places;
    for (std::uint32_t id : windowIds)
        places.push_back(static_cast<std::size_t>(std::find(released.begin(), released.end(), id) - released.begin()));
    EXPECT_TRUE(std::is_sorted(places.begin(), places.end()));
    // In a sorted list a missing id would come last, so checking the last place is enough to prove
    // that all four ids came back.
    EXPECT_LT(places.back(), released.size());
}

TEST_F(MaptoolWndTest, TheCommandPartGivesItsIdBackOnce)
{
    // A command part of its own, apart from the editor's, so taking and giving back its id does
    // not disturb the one the editor holds.
    CMaptoolCommand command;
    EXPECT_EQ(command.GetId(), CMaptoolCommand::kNoId);
    command.Init(maptool.get());
    const std::uint32_t id = command.GetId();
    EXPECT_NE(id, CMaptoolCommand::kNoId);
    command.Init(maptool.get());
    EXPECT_EQ(command.GetId(), id) << "an id held is kept";
    command.Release();
    EXPECT_EQ(command.GetId(), CMaptoolCommand::kNoId);
    // With no id held, a second release must do nothing; a trap recorded here would show that it
    // tried to give one back again.
    command.Release();
    EXPECT_TRUE(traps.empty());
    EXPECT_FALSE(command.OnMessage(nullptr));
}

// --- Pack edit window ---

TEST_F(MaptoolWndTest, PackBoxAndLockButtonsPostTheirFlags)
{
    // Both buttons need the check style to hold their state between one press and release and the
    // next.
    CheckStyled(packEdit, "btn_boxvisible");
    CheckStyled(packEdit, "btn_lock");
    PressAndRelease(packEdit, "btn_boxvisible");
    EXPECT_EQ(Flags<CPackEditBoxVisibleMsg>(), (std::vector<bool>{true})) << "checked: the press alone";
    PressAndRelease(packEdit, "btn_boxvisible");
    // The list still holds the true of the first pair; the second pair adds two more flags, true
    // and then false.
    EXPECT_EQ(Flags<CPackEditBoxVisibleMsg>(), (std::vector<bool>{true, true, false}));

    PressAndRelease(packEdit, "btn_lock");
    // The lock button's flags run opposite to the box button's: false on the first pair, then
    // false and true on the second.
    EXPECT_EQ(Flags<CPackEditLockMsg>(), (std::vector<bool>{false}));
    PressAndRelease(packEdit, "btn_lock");
    EXPECT_EQ(Flags<CPackEditLockMsg>(), (std::vector<bool>{false, false, true}));

    PressAndRelease(packEdit, "btn_packnew");
    EXPECT_EQ(Flags<CPackEditNewMsg>(), (std::vector<bool>{true}));
    PressAndRelease(packEdit, "btn_packsave");
    EXPECT_EQ(Flags<CPackEditSaveMsg>(), (std::vector<bool>{true}));
    PressAndRelease(packEdit, "btn_packattr_visible");
    // This button is left plain, and one press and release gives both flags, while the new and
    // save buttons give a single true for the same pair.
    EXPECT_EQ(Flags<CPackEditAttrVisibleMsg>(), (std::vector<bool>{true, false}));
}

TEST_F(MaptoolWndTest, PackAttributeAndHeightModesShowTheirGroups)
{
    CheckStyled(packEdit, "btn_packattr01");
    CheckStyled(packEdit, "btn_packheight");
    // Only a press is sent to the two mode buttons, and it alone must switch the groups and post
    // the flag.
    Press(packEdit, "btn_packheight");
    EXPECT_TRUE(Shown(packEdit, "pan_heightmode"));
    EXPECT_FALSE(Shown(packEdit, "pan_attrmode"));
    EXPECT_EQ(Flags<CPackEditAttrMsg>(), (std::vector<bool>{false}));
    kernel.posted.clear();

    Press(packEdit, "btn_packattr01");
    EXPECT_EQ(Flags<CPackEditAttrMsg>(), (std::vector<bool>{true}));
    EXPECT_TRUE(Shown(packEdit, "pan_attrmode"));
    EXPECT_TRUE(Shown(packEdit, "edt_packattr"));
    EXPECT_FALSE(Shown(packEdit, "pan_heightmode"));
    // Choosing one mode puts the other mode's button back to image state 0, so the two exclude
    // each other.
    EXPECT_EQ(Control(packEdit, "btn_packheight")->GetImageInfo().state, 0);

    PressAndRelease(packEdit, "btn_init");
    EXPECT_FALSE(Shown(packEdit, "pan_attrmode"));
    EXPECT_FALSE(Shown(packEdit, "pan_heightmode"));
    EXPECT_EQ(Control(packEdit, "btn_packattr01")->GetImageInfo().state, 0);
    // The true is left from the attribute press, as nothing was cleared since; the init button
    // adds the false.
    EXPECT_EQ(Flags<CPackEditAttrMsg>(), (std::vector<bool>{true, false}));
}

TEST_F(MaptoolWndTest, PackMembersAreListedByDollIdAndAClickPostsTheId)
{
    const auto add = [this](std::uint32_t id, const std::string& file) {
        CPackListAddMsg message("Object", "Tree", file, id, 0);
        EXPECT_TRUE(packEdit->OnMessage(&message));
    };
    add(70, "oak.obj");
    add(50, "pine.obj");
    add(70, "elm.obj");
    CUIList* list = ListOf(packEdit, "lst_pack");
    EXPECT_EQ(Lines(packEdit, "lst_pack"), (Names{"pine.obj", "elm.obj"})) << "one line for 70, in id order";
    EXPECT_EQ(list->GetLine(1)->GetColumns()[1], "70");
    // The member added last is selected, at the line its id sorts to and not at the end of the
    // list as such.
    EXPECT_EQ(list->GetSelected(), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(packEdit->GetMembers().at(70).file, "elm.obj");

    CPackListSelectMsg select(50);
    EXPECT_TRUE(packEdit->OnMessage(&select));
    EXPECT_EQ(list->GetSelected(), (std::vector<std::int32_t>{0}));
    kernel.posted.clear();
    // Select areas count from 00, so 01 is the line of doll 70. The id is posted as text.
    Click(Control(packEdit, "lst_pack_select_area01"));
    const auto picks = kernel.PostedOf<CPackWndSelectMsg>();
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0]->m_strText, "70");

    CPackListRemoveMsg remove(50);
    EXPECT_TRUE(packEdit->OnMessage(&remove));
    EXPECT_EQ(Lines(packEdit, "lst_pack"), (Names{"elm.obj"}));
    // A removal leaves no line selected, even though a member is still listed.
    EXPECT_TRUE(list->GetSelected().empty());
    CPackListClearMsg clear;
    EXPECT_TRUE(packEdit->OnMessage(&clear));
    EXPECT_EQ(list->GetLineCount(), 0);
    EXPECT_TRUE(packEdit->GetMembers().empty());
}

TEST_F(MaptoolWndTest, PackAttributeIndexFollowsTheTypedNumber)
{
    CUIEdit* edit = EditOf(packEdit, "edt_packattr");
    // Reads the posted index values and then empties the whole queue, so each check sees only what
    // the step before it caused.
    const auto indices = [this] {
        std::vector<std::int32_t> values;
        for (const CPackEditAttrIndexMsg* message : kernel.PostedOf<CPackEditAttrIndexMsg>())
            values.push_back(message->m_nValue);
        kernel.posted.clear();
        return values;
    };
    edit->ChangeText("0");
    EXPECT_EQ(indices(), (std::vector<std::int32_t>{0}));
    edit->ChangeText("12");
    EXPECT_EQ(indices(), (std::vector<std::int32_t>{12}));
    edit->ChangeText("");
    EXPECT_TRUE(indices().empty()) << "clearing posts nothing";
    edit->ChangeText("x");
    EXPECT_EQ(indices(), (std::vector<std::int32_t>{0}));
    edit->ChangeText("99999999999");
    // The typed number does not fit in 32 bits and is held at the largest signed value instead of
    // wrapping round. Text without a number, as in the step before, counts as 0.
    EXPECT_EQ(indices(), (std::vector<std::int32_t>{2147483647})) << "saturated";

    // The step buttons act only on an empty edit.
    PressAndRelease(packEdit, "edt_packattr_spin_upbutton");
    // The edit still holds the long number here, so the button posts nothing.
    EXPECT_TRUE(indices().empty());
    edit->Clear();
    PressAndRelease(packEdit, "edt_packattr_spin_downbutton");
    // Only the number of messages is fixed here, not the value that is posted.
    EXPECT_EQ(indices().size(), 1u);
}

// --- Object pack window ---

class ObjectPackTest : public MaptoolWndTest {
protected:
    void SetUp() override
    {
        MaptoolWndTest::SetUp();
        // WaterFall and Lava are there to be left out: the water kind must match the folder's
        // whole name and not just its beginning. The contents do not matter, since only names are
        // listed.
        for (const char* file : {"Object/Static/Tree/oak.obj", "Object/Static/Tree/pine.obj", "Object/Static/Rock/big.obj",
                                 "Property/Effect/Water/lake.txt", "Property/Effect/Lava/hot.txt",
                                 "Property/Effect/WaterFall/fall.txt"})
            data->Write(file, "x");
        // Category 9 is filled before 3, and effect 4 before 2, so a list in ascending order
        // cannot come from the order of filling.
        auto& fire = effects.categories[9];
        fire.name = "Fire";
        fire.i_mapEffect[4].name = "torch";
        fire.i_mapEffect[2].name = "camp";
        effects.categories[3].name = "Smoke";
        // The layout starts this window hidden. The queue is cleared after showing it, so that
        // nothing posted on the way is counted.
        objectPack->SetVisible(true);
        kernel.posted.clear();
    }
    // Goes through the combo box as a user would: 0 is Object, 1 is Water and 2 is Effect. The
    // button comes first each time, because an earlier choice leaves the combo box hidden. The
    // index must have a single digit, as the control name puts a 0 in front of it.
    void Choose(std::int32_t index)
    {
        PressAndRelease(objectPack, "btn_category1");
        Click(Control(objectPack, "cbb_packkind_select_area0" + std::to_string(index)));
    }
    // The results point to messages held in kernel.posted, so they must be read before it is
    // cleared.
    std::vector<const CObjPackNameMsg*> Choices() const { return kernel.PostedOf<CObjPackNameMsg>(); }

    // As a member it is registered before SetUp makes the editor and unregistered only after
    // TearDown.
    FakeEffectScene effects;
};

TEST_F(ObjectPackTest, ObjectsAreListedByFolderAndAFileChoiceIsPosted)
{
    Choose(0);
    EXPECT_EQ(objectPack->GetKind(), "Object");
    EXPECT_EQ(Control(objectPack, "pan_packkind")->GetTextInfo().text, "Object");
    EXPECT_FALSE(Shown(objectPack, "cbb_packkind")) << "the choice hides the combo box's group";
    EXPECT_EQ(Sorted(Lines(objectPack, "lst_packfolder")), (Names{"Rock", "Tree"}));

    // The unsorted listing is kept, because the click needs the line on which Tree really stands.
    const Names folders = Lines(objectPack, "lst_packfolder");
    const auto tree = std::find(folders.begin(), folders.end(), "Tree") - folders.begin();
    Click(Control(objectPack, "lst_packfolder_select_area0" + std::to_string(tree)));
    EXPECT_EQ(objectPack->GetFolder(), "Tree");
    const Names files = Lines(objectPack, "lst_packfile");
    EXPECT_EQ(Sorted(files), (Names{"oak.obj", "pine.obj"}));
    Click(Control(objectPack, "lst_packfile_select_area01"));
    ASSERT_EQ(Choices().size(), 1u);
    EXPECT_EQ(Choices()[0]->m_strKind, "Object");
    EXPECT_EQ(Choices()[0]->m_strFolder, "Tree");
    EXPECT_EQ(Choices()[0]->m_strFile, files[1]);
    EXPECT_EQ(Choices()[0]->m_nEffect, 0);
}

TEST_F(ObjectPackTest, WaterListsOnlyTheWaterFolder)
{
    Choose(1);
    EXPECT_EQ(Lines(objectPack, "lst_packfolder"), (Names{"Water"}));
    Click(Control(objectPack, "lst_packfolder_select_area00"));
    EXPECT_EQ(Lines(objectPack, "lst_packfile"), (Names{"lake.txt"}));
}

TEST_F(ObjectPackTest, EffectsComeFromTheTableAndCarryCategoryAndEffect)
{
    // First fills the file name and the item list from the object kind, so there is something for
    // the effect kind to clear.
    Choose(0);
    Click(Control(objectPack, "lst_packfolder_select_area00"));
    Click(Control(objectPack, "lst_packfile_select_area00"));
    ASSERT_FALSE(objectPack->GetFile().empty());

    // A second kind choice empties the item list and the file name first.
    Choose(2);
    EXPECT_EQ(objectPack->GetFolder(), "Effect");
    EXPECT_TRUE(objectPack->GetFile().empty());
    EXPECT_TRUE(Lines(objectPack, "lst_packfile").empty());
    EXPECT_EQ(Lines(objectPack, "lst_packfolder"), (Names{"Smoke", "Fire"})) << "ascending id";
    Click(Control(objectPack, "lst_packfolder_select_area01"));
    EXPECT_EQ(Lines(objectPack, "lst_packfile"), (Names{"camp", "torch"}));
    kernel.posted.clear();
    Click(Control(objectPack, "lst_packfile_select_area01"));
    ASSERT_EQ(Choices().size(), 1u);
    EXPECT_EQ(Choices()[0]->m_strKind, "Effect");
    EXPECT_EQ(Choices()[0]->m_strFolder, "Effect");
    EXPECT_EQ(Choices()[0]->m_strFile, "");
    EXPECT_EQ(Choices()[0]->m_nEffect, 9 << 16 | 4);

    // Object again: the folder is a listed one, no longer "Effect".
    Choose(0);
    EXPECT_TRUE(objectPack->GetFolder().empty());
}

TEST_F(ObjectPackTest, ScrollBarEventsAreTakenWhileTheirListStands)
{
    // The events are built by hand, as the layout has no scroll bars of these names. Both event
    // codes, 0 and 1, must be reported as handled without posting anything.
    EXPECT_TRUE(objectPack->OnControlEvent(ControlEvent{CK_VSCROLLBAR, "vsbar_packfolder", 0, 0}));
    EXPECT_TRUE(objectPack->OnControlEvent(ControlEvent{CK_VSCROLLBAR, "vsbar_packfile", 1, 0}));
    EXPECT_TRUE(kernel.posted.empty());
}

// --- Custom tile window ---

TEST_F(MaptoolWndTest, CustomTilesListTheTileFoldersSFilesAndAClickPostsThem)
{
    // The third file does not begin with s and must not be listed.
    for (const char* file : {"Texture/MapTile/t1/s01.dds", "Texture/MapTile/t1/s02.dds", "Texture/MapTile/t1/t01.dds"})
        data->Write(file, "x");
    CMapCustomTileWndUpdateMsg refill;
    EXPECT_TRUE(customTile->OnMessage(&refill));
    EXPECT_EQ(ListOf(customTile, "lst_stilefile")->GetLineCount(), 0) << "no map, no tile folder: nothing";

    ASSERT_TRUE(Create("tiles.map", 16, 16));
    maptool->GetResMessenger().SetTileFolder("MapTile\\t1\\");
    EXPECT_TRUE(customTile->OnMessage(&refill));
    const Names files = Lines(customTile, "lst_stilefile");
    EXPECT_EQ(Sorted(files), (Names{"s01.dds", "s02.dds"}));

    kernel.posted.clear();
    Click(Control(customTile, "lst_stilefile_select_area01"));
    EXPECT_EQ(customTile->GetChosen(), files[1]);
    // The custom tile, then its preview, both with the line's name.
    std::vector<std::pair<std::uint32_t, std::string>> tiles;
    // Picks out just the two tile messages and keeps their order, so other messages posted by the
    // click do not disturb the comparison.
    for (const auto& message : kernel.posted) {
        if (message->GetType() == CMapCustomTileMsg::kType)
            tiles.emplace_back(message->GetType(), static_cast<const CMapCustomTileMsg*>(message.get())->m_strText);
        else if (message->GetType() == CMapCustomTilePreviewMsg::kType)
            tiles.emplace_back(message->GetType(), static_cast<const CMapCustomTilePreviewMsg*>(message.get())->m_strText);
    }
    EXPECT_EQ(tiles, (std::vector<std::pair<std::uint32_t, std::string>>{{CMapCustomTileMsg::kType, files[1]},
                                                                          {CMapCustomTilePreviewMsg::kType, files[1]}}));

    // A tile folder in the map that climbs out lists nothing and leaves the list (a console line).
    maptool->GetResMessenger().GetMap()->SetTileFolder("..\\t1\\");
    // Cleared so that the single line expected below is the one printed by this refill.
    kernel.printed.clear();
    EXPECT_TRUE(customTile->OnMessage(&refill));
    EXPECT_EQ(Lines(customTile, "lst_stilefile"), files);
    EXPECT_EQ(kernel.printed.size(), 1u);
    // The tool bar meets the same folder: it still takes the message, but its tile panel keeps the
    // b.dds that Script gave every control.
    CMapTileWndUpdateMsg palette;
    EXPECT_TRUE(bar->OnMessage(&palette));
    EXPECT_EQ(Control(bar, "pan_tile01")->GetImageInfo().texture, "b.dds") << "the layout's image stays";

    // Other messages are not the window's.
    EXPECT_FALSE(customTile->OnMessage(&palette));
}

} // namespace
