/*
 * Sets up what a pre-game window needs before a test makes one: layout scripts under the paths the
 * windows load, filled group and channel tables, and a fixed server selection. The constructor
 * does this ahead of the test body, so a window finds it all in place. A test then drives the
 * window in one of two ways: Click calls the handler directly by control name, while Mouse goes
 * through the real composite and its window. Results are read from the composites, or from
 * kernel.posted, which keeps messages in the order they were posted.
 */
#pragma once
// The pre-game windows over the real window builder and controls: their layouts with only the
// controls they name, a server group list with groups 0 and 2, a channel list of group 3, the
// numbered text table, and helpers that click, press and read the windows' composites.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bytes_reader.h"
#include "character_connect.h"
#include "module/dollstage/message/inputmsg.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/modelcenter/server/serverlist.h"
#include "module/system/util/util.h"
#include "module/ui/control/button.h"
#include "module/ui/uihandler.h"
#include "numbered_text.h"
#include "share/logicobject/support/table/builder.h"
#include "sheet_writer.h"
#include "ui_controls.h"
#include "window_handlers_fixture.h"

namespace WindowHandlers {

// The connection model's server selection as a test sets it.
class SelectionConnect final : public ConnectAnswers {
public:
    // Takes no message, so the selection changes only when a test assigns the field.
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    // Returns a reference to the public field, so a test's later change is seen by the next
    // caller.
    const ServerSelection& GetServerSelection() const override { return selection; }

    ServerSelection selection;
};

class PregameTest : public WindowHandlersTest {
protected:
    PregameTest()
    {
        // Two buttons are enough here although the menu test clicks six names, because Click hands
        // the name to the handler without looking for a composite.
        Layout("UI/Com/ui_initScene.txt", {"btn_game", "btn_exit"}, "button");
        shelf.PutScript("UI/Game2/ui_testManagewnd.txt",
                        {"<window> name wait rect 0 0 300 100 </window>", "<label> id lbl_text rect 0 0 200 20 </label>",
                         "<button> id btn_cancel rect 0 30 50 20 </button>", "<button> id btn_exit rect 60 30 50 20 </button>"});
        Layout("UI/Game2/ui_charselectwnd.txt", {}, "button");
        // The turning buttons must really exist: Mouse looks its target up by name and takes the
        // pointer position from its rectangle.
        Layout("UI/Game2/ui_classselectwnd.txt", {"btn_turn_left", "btn_turn_right", "btn_ok"}, "button");
        Layout("UI/Game2/ui_charstartwnd.txt", {}, "button");
        std::vector<std::string> channels = {"<window> name channels rect 0 0 400 600 </window>"};
        // Twenty rows 25 apart, each a button with its bar beside it. The last row starts at 19 *
        // 25 = 475 and ends at 495, inside the window's height of 600.
        for (int i = 0; i < 20; ++i) {
            channels.push_back(Util::Format("<button> id btn_channel_%d rect 0 %d 100 20 </button>", i, i * 25));
            channels.push_back(Util::Format("<processbar> id process_channel_%d rect 110 %d 100 8 </processbar>", i, i * 25));
        }
        shelf.PutScript("UI/Game2/ui_channelselectwnd.txt", channels);
        // Four group buttons stand against a group table with rows 0 and 2, so buttons 1 and 3
        // have no group behind them. Note that pan_pantheon is a label here, whatever its prefix
        // says.
        shelf.PutScript("UI/Game2/ui_loginwnd.txt",
                        {"<window> name login rect 0 0 400 300 </window>", "<edit> id edt_account rect 0 0 100 20 </edit>",
                         "<edit> id edt_password rect 0 30 100 20 </edit>", "<panel> id pan_login rect 0 0 10 10 </panel>",
                         "<panel> id pan_selectgroup rect 0 0 10 10 </panel>",
                         "<button> id groupbtn_0 rect 0 60 50 20 </button>", "<button> id groupbtn_1 rect 0 80 50 20 </button>",
                         "<button> id groupbtn_2 rect 0 100 50 20 </button>", "<button> id groupbtn_3 rect 0 120 50 20 </button>",
                         "<label> id pan_pantheon rect 0 140 100 20 </label>", "<button> id btn_login rect 0 160 50 20 </button>",
                         "<button> id btn_quit rect 60 160 50 20 </button>", "<button> id btn_pantheon rect 120 160 50 20 </button>",
                         "<panel> id pan_15 rect 0 200 10 10 </panel>", "<panel> id pan_msg rect 0 210 10 10 </panel>",
                         "<label> id lbl_warningMsg rect 0 220 200 20 </label>"});
        shelf.PutScript("UI/Game2/ui_loginmessage.txt",
                        {"<window> name message rect 0 0 300 100 </window>", "<label> id lbl_message rect 0 0 200 20 </label>"});
        // The end panel starts at x 200, the right edge of the loading bar, and the map panel
        // stops at y 560, above the bar at 580.
        shelf.PutScript("UI/Game2/ui_loadwnd.txt",
                        {"<window> name loading rect 0 0 800 600 </window>", "<processbar> id pro_loading rect 0 580 200 8 </processbar>",
                         "<panel> id pan_barend rect 200 580 8 8 </panel>", "<panel> id pan_map rect 0 0 800 560 </panel>"});
        shelf.PutScript("UI/Game2/ui_maptitlewnd.txt",
                        {"<window> name title rect 0 0 801 100 </window>", "<panel> id pan_maptitle rect 0 0 10 10 </panel>"});

        Framework::Support::Table::Builder tables;
        BytesReader groupRows(SheetWriter()
                                  .Row({"Id", "Name", "ListGroup"})
                                  .Row({"0", "Aster", "3"})
                                  .Row({"2", "Bryn", "4"})
                                  .Text());
        groups.Load(&groupRows);
        // Three rows belong to list group 3. The row of list group 4 shows that a window filters
        // by group, and the name with angle brackets shows that names are escaped before they
        // become markup.
        BytesReader channelRows(SheetWriter()
                                    .Row({"ListGroup", "Channel", "Address", "Port", "Name"})
                                    .Row({"3", "0", "10.0.0.1", "7000", "Dawn"})
                                    .Row({"3", "1", "10.0.0.2", "7001", "Full<1>"})
                                    .Row({"3", "2", "10.0.0.3", "7002", "Dusk"})
                                    .Row({"4", "5", "10.0.0.4", "7003", "Other"})
                                    .Text());
        channelList.Load(&channelRows);
        // The 3 matches the ListGroup column of the channel rows, so the channel window test
        // expects channels 0, 1 and 2 and not channel 5.
        connect.selection = {2, 3};
    }

    // A layout of a window with one control of the kind per name.
    void Layout(const std::string& file, const std::vector<std::string>& names, const std::string& kind)
    {
        std::vector<std::string> lines = {"<window> name w rect 0 0 400 300 </window>"};
        std::int32_t y = 0;
        for (const std::string& name : names) {
            lines.push_back("<" + kind + "> id " + name + " rect 0 " + std::to_string(y) + " 50 20 </" + kind + ">");
            // Controls are 20 high and 25 apart, so their rectangles never overlap and a point
            // inside one belongs to it alone.
            y += 25;
        }
        shelf.PutScript(file, lines);
    }

    // Gives null for a handler without a window as well as for an unknown name, so the helpers
    // built on it need a single check.
    static Framework::UI::IControl::IComposite* Composite(const Framework::UI::IUIHandler& handler, const std::string& name)
    {
        return handler.GetWindow() != nullptr ? handler.GetWindow()->FindByName(name) : nullptr;
    }
    // The dynamic_cast also turns a control of another kind into null. A test that uses the result
    // directly relies on both the name and the kind being right.
    template <typename Control>
    static Control* ControlOf(const Framework::UI::IUIHandler& handler, const std::string& name)
    {
        Framework::UI::IControl::IComposite* composite = Composite(handler, name);
        return composite != nullptr ? dynamic_cast<Control*>(composite->GetControl()) : nullptr;
    }
    // Reads the composite's own flag, not that of its parents. False means hidden or missing.
    static bool Visible(const Framework::UI::IUIHandler& handler, const std::string& name)
    {
        Framework::UI::IControl::IComposite* composite = Composite(handler, name);
        return composite != nullptr && composite->GetDesc().visible;
    }
    // Subtype 1 is the click; the mode menu test shows that 0 is refused. The name need not be in
    // the layout, so a false result speaks of the handler's own name check.
    static bool Click(Framework::UI::IUIHandler& handler, const std::string& name)
    {
        return handler.OnEvent(Framework::UI::IControl::kButton, name, 1, 0);
    }
    // A mouse event of the kind on the named composite, through its window.
    static bool Mouse(Framework::UI::IUIHandler& handler, const std::string& name, std::uint32_t kind)
    {
        Framework::UI::IControl::IComposite* composite = Composite(handler, name);
        if (composite == nullptr)
            return false;
        // The pointer is put one unit in from the left and top edges, so it lies inside the
        // control and not on its border.
        const auto& rect = composite->GetState().rect;
        // The event lives on the stack and is valid for the length of the call below; it is
        // delivered at once rather than posted.
        CMouseEventMsg event(static_cast<std::uint32_t>(composite->GetId()), kind, UIDoubles::PointerAt(rect.left + 1, rect.top + 1));
        return handler.GetWindow()->OnMessage(&event);
    }
    // The types of the messages posted so far, oldest first.
    std::vector<std::uint32_t> PostedTypes() const
    {
        // Shows the order across message types, which a list filtered to one type cannot show.
        std::vector<std::uint32_t> types;
        for (const auto& message : kernel.posted)
            types.push_back(message->GetType());
        return types;
    }

    NumberedText texts;
    SelectionConnect connect;
    Framework::Model::Server::Group::Provider groups;
    Framework::Model::Server::Channel::Provider channelList;
};

} // namespace WindowHandlers
