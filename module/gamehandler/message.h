#pragma once
// Window messages of the game handlers that the connection flow, the game's keys, the game model
// and the window manager post or hear.

#include <cstdint>
#include <string>
#include <utility>

#include "module/system/message/message.h"

namespace Framework::GameHandler::Message::MsgBox {

// Opens the age-rating message box.
class ShowRank18 final : public Framework::System::Message::Heap<0x70030002> {};

} // namespace Framework::GameHandler::Message::MsgBox

namespace Framework::GameHandler::Message::TestManage {

// The queue window's exit or cancel button was clicked.
class HideUI final : public Framework::System::Message::Heap<0x70250001> {};

} // namespace Framework::GameHandler::Message::TestManage

namespace Framework::GameHandler::Message::Skill {

// The skill windows refresh everything they show.
class RefreshAll final : public Framework::System::Message::Heap<0x70140002> {};
// The skill dragged on the cursor changed.
class RefreshCursor final : public Framework::System::Message::Heap<0x70140004> {};

// The local player's cast stops: the reason (3: the server gave the player another action) and
// the server time.
class Cancel final : public Framework::System::Message::Heap<0x70140006> {
public:
    Cancel(std::uint32_t reason, std::uint32_t time) : m_dwReason(reason), m_dwTime(time) {}

    std::uint32_t m_dwReason;
    std::uint32_t m_dwTime;
};

// The skill windows refresh their registry of skills: the value is 0, or the id of the learned
// skill whose button the skill tree clicked.
class RefreshRegistry final : public Framework::System::Message::Heap<0x70140005> {
public:
    explicit RefreshRegistry(std::uint32_t value) : m_dwValue(value) {}

    std::uint32_t m_dwValue;
};

} // namespace Framework::GameHandler::Message::Skill

namespace Framework::GameHandler::Message::Target {

// The target window shows what the local player picked: an actor (mode 1) or a ground point
// (mode 0).
class RefreshTarget final : public Framework::System::Message::Heap<0x70190010> {
public:
    RefreshTarget(std::uint32_t mode, std::uint32_t zero, std::uint32_t target, float x, float z)
        : m_dwMode(mode), m_dwZero(zero), m_dwTarget(target), m_fX(x), m_fZ(z)
    {
    }

    std::uint32_t m_dwMode;
    std::uint32_t m_dwZero;
    std::uint32_t m_dwTarget;
    float m_fX;
    float m_fZ;
};

} // namespace Framework::GameHandler::Message::Target

namespace Framework::GameHandler::Message::SystemWnd {

// Opens and closes the system window (window 35).
class ShowUI final : public Framework::System::Message::Heap<0x70230000> {};
class HideUI final : public Framework::System::Message::Heap<0x70230001> {};

} // namespace Framework::GameHandler::Message::SystemWnd

namespace Framework::GameHandler::Message::MainToolBar {

// The main toolbar shows the logic mode.
class ChangeMode final : public Framework::System::Message::Heap<0x70050008> {
public:
    explicit ChangeMode(std::uint32_t mode) : m_dwMode(mode) {}

    std::uint32_t m_dwMode;
};

} // namespace Framework::GameHandler::Message::MainToolBar

namespace Framework::GameHandler::Message::DeathWnd {

// Opens the death window.
class ShowUI final : public Framework::System::Message::Heap<0x70260000> {};

} // namespace Framework::GameHandler::Message::DeathWnd

namespace Framework::GameHandler::Message::Minimap {

// Which of the big map's two buttons the minimap window shows: 1 the show button (the big map is
// closed), 0 the hide button.
class BigmapButton final : public Framework::System::Message::Heap<0x70210007> {
public:
    explicit BigmapButton(std::uint8_t flag) : m_byFlag(flag) {}

    std::uint8_t m_byFlag;
};

} // namespace Framework::GameHandler::Message::Minimap

namespace Framework::GameHandler::Message::Chat {

// The kinds of name label over an actor.
enum BubbleKind : std::uint32_t {
    BUBBLE_NPC = 0,    // an NPC's name
    BUBBLE_GROUND = 1, // money or an item on the ground
};

// Shows a name label in the colour (0xRRGGBB) over the actor.
class CreateBubble final : public Framework::System::Message::Heap<0x7004000a> {
public:
    CreateBubble(std::uint32_t kind, std::uint32_t actorId, std::uint32_t colour, std::string text)
        : m_dwKind(kind), m_dwActorId(actorId), m_dwColour(colour), m_strText(std::move(text))
    {
    }

    std::uint32_t m_dwKind;
    std::uint32_t m_dwActorId;
    std::uint32_t m_dwColour;
    std::string m_strText;
};

// The chat text an actor says, shown over it; an empty text shows nothing.
class BubbleDesc final : public Framework::System::Message::Heap<0x7004000e> {
public:
    BubbleDesc(std::uint32_t actorId, std::string text) : m_dwActorId(actorId), m_strText(std::move(text)) {}

    std::uint32_t m_dwActorId;
    std::string m_strText;
};

// Recolours or retexts the actor's name label.
class UpdateBubble final : public Framework::System::Message::Heap<0x7004000f> {
public:
    UpdateBubble(std::uint32_t kind, std::uint32_t actorId, std::uint32_t colour, std::string text)
        : m_dwKind(kind), m_dwActorId(actorId), m_dwColour(colour), m_strText(std::move(text))
    {
    }

    std::uint32_t m_dwKind;
    std::uint32_t m_dwActorId;
    std::uint32_t m_dwColour;
    std::string m_strText;
};

// Removes the actor's name label.
class DestroyBubble final : public Framework::System::Message::Heap<0x7004000b> {
public:
    explicit DestroyBubble(std::uint32_t actorId) : m_dwActorId(actorId) {}

    std::uint32_t m_dwActorId;
};

} // namespace Framework::GameHandler::Message::Chat

// The window messages the window manager reads: 0x70HH0000 opens and 0x70HH0001 closes the
// feature's window; the others are named at their class.

namespace Framework::GameHandler::Message::Quest {

// Opens the quest window (4).
class ShowUI final : public Framework::System::Message::Heap<0x70000000> {};
// Closes the quest window.
class HideUI final : public Framework::System::Message::Heap<0x70000001> {};
// The quest list changed; the quest window redraws.
class RefreshAll final : public Framework::System::Message::Heap<0x70000002> {};

} // namespace Framework::GameHandler::Message::Quest

namespace Framework::GameHandler::Message::Party {

// Opens the party window (3).
class ShowUI final : public Framework::System::Message::Heap<0x70010000> {};
// Closes the party window.
class HideUI final : public Framework::System::Message::Heap<0x70010001> {};
// Opens the party state window (2).
class ShowStatus final : public Framework::System::Message::Heap<0x70010002> {};
// Closes the party state window.
class HideStatus final : public Framework::System::Message::Heap<0x70010003> {};
// The party data changed; the party windows redraw.
class RefreshAll final : public Framework::System::Message::Heap<0x70010004> {};

} // namespace Framework::GameHandler::Message::Party

namespace Framework::GameHandler::Message::NPCDialog {

// Opens the NPC dialog window (1).
class ShowUI final : public Framework::System::Message::Heap<0x70020000> {};
// Closes the NPC dialog window.
class HideUI final : public Framework::System::Message::Heap<0x70020001> {};
// The dialog changed; the dialog window redraws.
class RefreshAll final : public Framework::System::Message::Heap<0x70020002> {};

} // namespace Framework::GameHandler::Message::NPCDialog

namespace Framework::GameHandler::Message::Chat {

// Opens the chat window (6).
class ShowUI final : public Framework::System::Message::Heap<0x70040000> {};
// Closes the chat window.
class HideUI final : public Framework::System::Message::Heap<0x70040001> {};
// Opens the chat bubble window (32).
class ShowBubbleUI final : public Framework::System::Message::Heap<0x70040004> {};
// Closes the chat bubble window.
class HideBubbleUI final : public Framework::System::Message::Heap<0x70040005> {};

} // namespace Framework::GameHandler::Message::Chat

namespace Framework::GameHandler::Message::MainToolBar {

// Opens the main toolbar (7).
class ShowUI final : public Framework::System::Message::Heap<0x70050000> {};
// Closes the main toolbar.
class HideUI final : public Framework::System::Message::Heap<0x70050001> {};
// The main toolbar redraws its slots and belt items.
class UpdateAll final : public Framework::System::Message::Heap<0x70050002> {};
// The run key was pressed: the toolbar flips the run switch.
class PressRun final : public Framework::System::Message::Heap<0x70050007> {};

} // namespace Framework::GameHandler::Message::MainToolBar

namespace Framework::GameHandler::Message::Modal {

// Opens the box of the modal feature's pending question.
class ShowUI final : public Framework::System::Message::Heap<0x70060000> {};
// Closes the box of the modal feature's pending question.
class HideUI final : public Framework::System::Message::Heap<0x70060001> {};

} // namespace Framework::GameHandler::Message::Modal

namespace Framework::GameHandler::Message::PCDialog {

// Opens the PC dialog window (13).
class ShowUI final : public Framework::System::Message::Heap<0x70070000> {};
// Closes the PC dialog window.
class HideUI final : public Framework::System::Message::Heap<0x70070001> {};
// The menu changed; the menu window redraws.
class RefreshAll final : public Framework::System::Message::Heap<0x70070002> {};

} // namespace Framework::GameHandler::Message::PCDialog

namespace Framework::GameHandler::Message::Inven {

// Opens the inventory window (8).
class ShowUI final : public Framework::System::Message::Heap<0x70080000> {};
// Closes the inventory window.
class HideUI final : public Framework::System::Message::Heap<0x70080001> {};
// The bag, equipment and money views must be redrawn.
class RefreshAll final : public Framework::System::Message::Heap<0x70080002> {};
// The cursor's item changed.
class RefreshCursor final : public Framework::System::Message::Heap<0x70080005> {};

} // namespace Framework::GameHandler::Message::Inven

namespace Framework::GameHandler::Message::Storage {

// Opens the storage window (12).
class ShowUI final : public Framework::System::Message::Heap<0x70090000> {};
// Closes the storage window.
class HideUI final : public Framework::System::Message::Heap<0x70090001> {};
// The storage window must be redrawn.
class RefreshAll final : public Framework::System::Message::Heap<0x70090002> {};

} // namespace Framework::GameHandler::Message::Storage

namespace Framework::GameHandler::Message::Shop {

// Opens the shop window (9).
class ShowUI final : public Framework::System::Message::Heap<0x70100000> {};
// Closes the shop window.
class HideUI final : public Framework::System::Message::Heap<0x70100001> {};
// The shop window must show its tab again.
class RefreshUI final : public Framework::System::Message::Heap<0x70100002> {};

} // namespace Framework::GameHandler::Message::Shop

namespace Framework::GameHandler::Message::Trade {

// Opens the trade window (10).
class ShowUI final : public Framework::System::Message::Heap<0x70110000> {};
// Closes the trade window.
class HideUI final : public Framework::System::Message::Heap<0x70110001> {};

} // namespace Framework::GameHandler::Message::Trade

namespace Framework::GameHandler::Message::ToolTip {

// Closes the tool-tip window (11).
class HideUI final : public Framework::System::Message::Heap<0x70120001> {};

} // namespace Framework::GameHandler::Message::ToolTip

namespace Framework::GameHandler::Message::PCInfo {

// Opens the character state window (15).
class ShowUI final : public Framework::System::Message::Heap<0x70130000> {};
// Closes the character state window.
class HideUI final : public Framework::System::Message::Heap<0x70130001> {};

} // namespace Framework::GameHandler::Message::PCInfo

namespace Framework::GameHandler::Message::Skill {

// Opens the skill tree window (14).
class ShowUI final : public Framework::System::Message::Heap<0x70140000> {};
// Closes the skill tree window.
class HideUI final : public Framework::System::Message::Heap<0x70140001> {};
// Closes the skill reset window (44).
class ResetHideUI final : public Framework::System::Message::Heap<0x70140008> {};

} // namespace Framework::GameHandler::Message::Skill

namespace Framework::GameHandler::Message::SelectCreate {

// Opens the character creation window; the text is posted empty.
class ShowUI final : public Framework::System::Message::Heap<0x70150000> {
public:
    std::string m_strText;
};
// Closes the character creation window.
class HideUI final : public Framework::System::Message::Heap<0x70150001> {};
// Closes the start-map window (20).
class HideStartMap final : public Framework::System::Message::Heap<0x70150003> {};

} // namespace Framework::GameHandler::Message::SelectCreate

namespace Framework::GameHandler::Message::SelectChannel {

// Opens the channel selection window (19).
class ShowUI final : public Framework::System::Message::Heap<0x70160000> {};
// Closes the channel selection window.
class HideUI final : public Framework::System::Message::Heap<0x70160001> {};

} // namespace Framework::GameHandler::Message::SelectChannel

namespace Framework::GameHandler::Message::HelpDialog {

// Opens the help window (21).
class ShowUI final : public Framework::System::Message::Heap<0x70170000> {};
// Closes the help window.
class HideUI final : public Framework::System::Message::Heap<0x70170001> {};

} // namespace Framework::GameHandler::Message::HelpDialog

namespace Framework::GameHandler::Message::EmotiMotion {

// Opens the emotion window (24).
class ShowUI final : public Framework::System::Message::Heap<0x70180000> {};
// Closes the emotion window.
class HideUI final : public Framework::System::Message::Heap<0x70180001> {};

} // namespace Framework::GameHandler::Message::EmotiMotion

namespace Framework::GameHandler::Message::Target {

// Opens the target window (27).
class ShowUI final : public Framework::System::Message::Heap<0x70190000> {};
// Closes the target window.
class HideUI final : public Framework::System::Message::Heap<0x70190001> {};
// Redraws the target window.
class RefreshAllUI final : public Framework::System::Message::Heap<0x70190002> {};
// Redraws the target window's name, level and hit-point bar.
class RefreshContentsUI final : public Framework::System::Message::Heap<0x70190003> {};

} // namespace Framework::GameHandler::Message::Target

namespace Framework::GameHandler::Message::Status {

// Opens the status window (26).
class ShowUI final : public Framework::System::Message::Heap<0x70200000> {};
// Closes the status window.
class HideUI final : public Framework::System::Message::Heap<0x70200001> {};
// The status window redraws the player's statuses.
class RefreshAll final : public Framework::System::Message::Heap<0x70200002> {};

} // namespace Framework::GameHandler::Message::Status

namespace Framework::GameHandler::Message::Minimap {

// Opens the minimap window (28).
class ShowUI final : public Framework::System::Message::Heap<0x70210000> {};
// Closes the minimap window.
class HideUI final : public Framework::System::Message::Heap<0x70210001> {};
// Opens the big map window (29).
class ShowBigmapUI final : public Framework::System::Message::Heap<0x70210003> {};
// Closes the big map window.
class HideBigmapUI final : public Framework::System::Message::Heap<0x70210004> {};
// Shows the minimap part of the minimap window.
class MinimapShow final : public Framework::System::Message::Heap<0x70210005> {};
// Hides the minimap part of the minimap window.
class MinimapHide final : public Framework::System::Message::Heap<0x70210006> {};
// A unit the game master asked for, at its map cell: kind 0 monster, 1 player character.
class BigmapUnit final : public Framework::System::Message::Heap<0x70210008> {
public:
    BigmapUnit(std::uint8_t kind, std::uint16_t x, std::uint16_t y) : m_byKind(kind), m_wX(x), m_wY(y) {}

    std::uint8_t m_byKind;
    std::uint16_t m_wX;
    std::uint16_t m_wY;
};
// Clears the big map's units.
class BigmapUnitClear final : public Framework::System::Message::Heap<0x70210009> {};

} // namespace Framework::GameHandler::Message::Minimap

namespace Framework::GameHandler::Message::Servant {

// Opens the servant window (36).
class ShowUI final : public Framework::System::Message::Heap<0x70240000> {};
// Closes the servant window.
class HideUI final : public Framework::System::Message::Heap<0x70240001> {};
// The servant window refreshes everything it shows.
class RefreshAll final : public Framework::System::Message::Heap<0x70240002> {};
// The servant window shows the command and gives it to the servant.
class SelectCommand final : public Framework::System::Message::Heap<0x70240003> {
public:
    explicit SelectCommand(std::uint32_t command) : m_dwCommand(command) {}

    std::uint32_t m_dwCommand;
};

} // namespace Framework::GameHandler::Message::Servant

namespace Framework::GameHandler::Message::DeathWnd {

// Closes the death window (38).
class HideUI final : public Framework::System::Message::Heap<0x70260001> {};

} // namespace Framework::GameHandler::Message::DeathWnd

namespace Framework::GameHandler::Message::MiniHelp {

// Opens the mini help window (39).
class ShowUI final : public Framework::System::Message::Heap<0x70280000> {};
// Closes the mini help window.
class HideUI final : public Framework::System::Message::Heap<0x70280001> {};

} // namespace Framework::GameHandler::Message::MiniHelp

namespace Framework::GameHandler::Message::Option {

// Opens the option window (40).
class ShowUI final : public Framework::System::Message::Heap<0x70290000> {};
// Closes the option window.
class HideUI final : public Framework::System::Message::Heap<0x70290001> {};

} // namespace Framework::GameHandler::Message::Option

namespace Framework::GameHandler::Message::Auction {

// Opens the personal store window (41).
class PCStoreShowUI final : public Framework::System::Message::Heap<0x70300000> {};
// Closes the personal store window.
class PCStoreHideUI final : public Framework::System::Message::Heap<0x70300001> {};
// The personal store window must be redrawn.
class PCStoreRefresh final : public Framework::System::Message::Heap<0x70300002> {};
// The store window asks the price of the item being put in.
class AskPrice final : public Framework::System::Message::Heap<0x70300003> {};
// The price the player gave for the item being put in.
class AnswerPrice final : public Framework::System::Message::Heap<0x70300004> {
public:
    explicit AnswerPrice(std::uint32_t price) : m_dwPrice(price) {}
    std::uint32_t m_dwPrice;
};
// The store window asks whether to buy the chosen item.
class AskBuy final : public Framework::System::Message::Heap<0x70300005> {};
// The player agreed to buy the chosen item.
class AnswerBuy final : public Framework::System::Message::Heap<0x70300006> {};

} // namespace Framework::GameHandler::Message::Auction

namespace Framework::GameHandler::Message::Repair {

// Opens the repair window (42).
class ShowUI final : public Framework::System::Message::Heap<0x70310000> {};
// Closes the repair window.
class HideUI final : public Framework::System::Message::Heap<0x70310001> {};
// The repair window must be redrawn.
class RefreshAll final : public Framework::System::Message::Heap<0x70310002> {};

} // namespace Framework::GameHandler::Message::Repair

namespace Framework::GameHandler::Message::Guild {

// Opens the guild window (46).
class ShowUI final : public Framework::System::Message::Heap<0x70320000> {};
// Closes the guild window.
class HideUI final : public Framework::System::Message::Heap<0x70320001> {};
// Opens the guild name input window (45).
class NameShowUI final : public Framework::System::Message::Heap<0x70320003> {};
// Closes the guild name input window.
class NameHideUI final : public Framework::System::Message::Heap<0x70320004> {};
// Opens the guild notice window (47).
class NoticeShowUI final : public Framework::System::Message::Heap<0x70320010> {};
// Closes the guild notice window.
class NoticeHideUI final : public Framework::System::Message::Heap<0x70320011> {};
// Opens the grade change window (48).
class ChangeGradeShowUI final : public Framework::System::Message::Heap<0x70320012> {};
// Closes the grade change window.
class ChangeGradeHideUI final : public Framework::System::Message::Heap<0x70320013> {};
// Closes the member information window (49).
class MemberInfoHideUI final : public Framework::System::Message::Heap<0x70320015> {};
// Opens the mark selection window (50).
class MarkSelectShowUI final : public Framework::System::Message::Heap<0x70320016> {};
// Closes the mark selection window.
class MarkSelectHideUI final : public Framework::System::Message::Heap<0x70320017> {};
// Opens the grade management window (52).
class GradeManageShowUI final : public Framework::System::Message::Heap<0x70320018> {};
// Closes the grade management window.
class GradeManageHideUI final : public Framework::System::Message::Heap<0x70320019> {};
// Asks whether to disband the guild.
class DisbandShowUI final : public Framework::System::Message::Heap<0x70320021> {};
// Closes the mark confirmation window (51).
class MarkConfirmHideUI final : public Framework::System::Message::Heap<0x70320024> {};

} // namespace Framework::GameHandler::Message::Guild

namespace Framework::GameHandler::Message::Upgrade {

// Opens the upgrade window (43).
class ShowUI final : public Framework::System::Message::Heap<0x70330000> {};
// Closes the upgrade window.
class HideUI final : public Framework::System::Message::Heap<0x70330001> {};
// The upgrade window must be redrawn.
class RefreshAll final : public Framework::System::Message::Heap<0x70330002> {};

} // namespace Framework::GameHandler::Message::Upgrade

namespace Framework::GameHandler::Message::MsgBox {

// Opens a message box: its layout (a file under "UI/Game2/MsgBox/"), its text, its code (high
// byte the box family, low byte the sub-code its owner gets back), the owner window id (0 for
// none) and the milliseconds its progress bar runs.
class ShowUI final : public Framework::System::Message::Heap<0x70030000> {
public:
    std::string m_strLayout;
    std::string m_strText;
    std::uint16_t m_wCode = 0;
    std::int32_t m_nOwner = 0;
    std::uint32_t m_dwTime = 10000;
};

// A message box closed: the text of its edit field (else empty), its code, its owner and the
// result (1 yes, 0 no).
class HideUI final : public Framework::System::Message::Heap<0x70030001> {
public:
    std::string m_strText;
    std::uint16_t m_wCode = 0;
    std::int32_t m_nOwner = 0;
    std::int32_t m_nResult = 0;
};

} // namespace Framework::GameHandler::Message::MsgBox

namespace Framework::GameHandler::Message::ToolTip {

// Opens the tool-tip window (11) at (x, y) with the text.
class ShowUI final : public Framework::System::Message::Heap<0x70120000> {
public:
    ShowUI(std::int32_t x, std::int32_t y, std::string text) : m_nX(x), m_nY(y), m_strText(std::move(text)) {}

    std::int32_t m_nX;
    std::int32_t m_nY;
    std::string m_strText;
};

} // namespace Framework::GameHandler::Message::ToolTip

namespace Framework::GameHandler::Message::Trade {

// The server passed the local player's trade invitation on to the player of the name.
class TradeAsk final : public Framework::System::Message::Heap<0x70110003> {
public:
    explicit TradeAsk(std::string name) : m_strName(std::move(name)) {}

    std::string m_strName;
};

} // namespace Framework::GameHandler::Message::Trade

namespace Framework::GameHandler::Message::Skill {

// Opens the skill reset window (44) with four values for it.
class ResetShowUI final : public Framework::System::Message::Heap<0x70140007> {
public:
    ResetShowUI(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) : m_dwValues{a, b, c, d} {}

    std::uint32_t m_dwValues[4];
};

} // namespace Framework::GameHandler::Message::Skill

namespace Framework::GameHandler::Message::Guild {

// Another player invites the local player into the guild of the name.
class RequestedGuildJoin final : public Framework::System::Message::Heap<0x70320008> {
public:
    RequestedGuildJoin(std::string guild, std::string inviter) : m_strGuild(std::move(guild)), m_strInviter(std::move(inviter)) {}

    std::string m_strGuild;
    std::string m_strInviter;
};

// Opens the member information window (49) with the member's five details.
class MemberInfoShowUI final : public Framework::System::Message::Heap<0x70320014> {
public:
    std::string m_strTexts[5];
};

// Opens the mark confirmation window (51) with the mark and its background.
class MarkConfirmShowUI final : public Framework::System::Message::Heap<0x70320023> {
public:
    MarkConfirmShowUI(std::uint32_t mark, std::uint32_t background) : m_dwMark(mark), m_dwBackground(background) {}

    std::uint32_t m_dwMark;
    std::uint32_t m_dwBackground;
};

} // namespace Framework::GameHandler::Message::Guild

// ---- The chat, emotion, community and messenger features ----

namespace Framework::GameHandler::Message::Chat {

// The chat window rereads its lists.
class Refresh final : public Framework::System::Message::Heap<0x70040002> {};
// Puts the input focus on the chat edit.
class EnableInput final : public Framework::System::Message::Heap<0x70040003> {};
// Puts the name into the chat window's whisper field.
class WhisperReceiverName final : public Framework::System::Message::Heap<0x70040007> {
public:
    explicit WhisperReceiverName(std::string name) : m_strName(std::move(name)) {}

    std::string m_strName;
};
// Sets one display switch of the name plates: switch 0 the creatures' plates, 1 those of items and
// money on the ground; the value 1 shows them, 0 not.
class BubbleVisible final : public Framework::System::Message::Heap<0x7004000c> {
public:
    BubbleVisible(std::uint32_t which, std::uint8_t value) : m_dwSwitch(which), m_byValue(value) {}

    std::uint32_t m_dwSwitch;
    std::uint8_t m_byValue;
};
// A speech bubble over the actor with the text as said (the bubble window wraps and escapes it).
class BubbleChat final : public Framework::System::Message::Heap<0x7004000d> {
public:
    BubbleChat(std::uint32_t actorId, std::string text) : m_dwActorId(actorId), m_strText(std::move(text)) {}

    std::uint32_t m_dwActorId;
    std::string m_strText;
};

} // namespace Framework::GameHandler::Message::Chat

namespace Framework::GameHandler::Message::Messenger {

// The messenger's window messages; no window reads them.
class ShowUI final : public Framework::System::Message::Heap<0x70340000> {};
class HideUI final : public Framework::System::Message::Heap<0x70340001> {};
class RefreshAll final : public Framework::System::Message::Heap<0x70340002> {};

} // namespace Framework::GameHandler::Message::Messenger

namespace Framework::GameHandler::Message::Guild {

// The guild window rereads the record, the member count and each member and redraws.
class RefreshAll final : public Framework::System::Message::Heap<0x70320002> {};

// The answer to the guild creation: success 1 closes the guild name window, 0 keeps it open; the
// text is the answer's line.
class CreateResult final : public Framework::System::Message::Heap<0x70320006> {
public:
    CreateResult(std::uint32_t success, std::string text) : m_dwSuccess(success), m_strText(std::move(text)) {}

    std::uint32_t m_dwSuccess;
    std::string m_strText;
};

// A guild result and a guild notice for the window side; no window acts on them.
class ResultMsg final : public Framework::System::Message::Heap<0x70320009> {
public:
    explicit ResultMsg(std::string text) : m_strText(std::move(text)) {}

    std::string m_strText;
};
class ResultNotifyMsg final : public Framework::System::Message::Heap<0x70320020> {
public:
    explicit ResultNotifyMsg(std::string text) : m_strText(std::move(text)) {}

    std::string m_strText;
};

// The disband question was answered; no window acts on it.
class DisbandHideUI final : public Framework::System::Message::Heap<0x70320022> {};

// The grade management window (52) rereads the grades and redraws.
class GradeRefreshAll final : public Framework::System::Message::Heap<0x70320025> {};

// ---- The guild child windows ----

// A child window of the guild window (notice, change grade, member information, grade management)
// asks the guild window to close it.
class RequestCloseChild final : public Framework::System::Message::Heap<0x70320007> {};

} // namespace Framework::GameHandler::Message::Guild

namespace Framework::GameHandler::Message::Chat {

// The guild window's member pop-up asks the chat window to whisper to the member of the name.
class GuildWhisperName final : public Framework::System::Message::Heap<0x70040008> {
public:
    explicit GuildWhisperName(std::string name) : m_strName(std::move(name)) {}

    std::string m_strName;
};

} // namespace Framework::GameHandler::Message::Chat

namespace Framework::GameHandler::Message::Guild {

} // namespace Framework::GameHandler::Message::Guild

namespace Framework::GameHandler::Message::Trade {

// The trade window redraws both sides of the trade.
class RefreshAll final : public Framework::System::Message::Heap<0x70110002> {};

} // namespace Framework::GameHandler::Message::Trade
