/*
 * Edits one string of text with a caret and an anchor, both byte offsets into it. Typed
 * characters, the keys and the input method change the string; Refresh then draws it in a text
 * child, stores it and, when asked, raises kChanged. The anchor marks where input method text
 * starts, so each new composition replaces the last. Apply must have made the text and caret
 * children before anything is drawn through them, and AttachSpin must come after the script keys
 * that describe the spin. Time messages blink and place the caret.
 */
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/edit.h"

#include <algorithm>
#include <cstdint>

#include "module/controller/message/inputmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/idfactory.h"
#include "module/modelcenter/uimodel/uicommon/uicommand.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/controlparts.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/spin.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/text.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "module/tools/uimanager.h"

namespace {

constexpr std::uint32_t kEditBackspace = 8;
constexpr std::uint32_t kEditEnter = 13;
constexpr std::uint32_t kEditDeleteKey = 46;
// Codes at or above this arrive through the input method as text.
constexpr std::uint32_t kEditFirstNonAscii = 0x80;

IUICommand* EditCommands()
{
    return IUIManager::ms_pInstance != nullptr ? IUIManager::ms_pInstance->GetCommand() : nullptr;
}

// Whether the text ends in a multi-byte character.
bool EditEndsInMultiByte(const std::string& text) { return !text.empty() && Util::CharacterLengthBefore(text, text.size()) > 1; }

UInt96 EditNumber(const std::string& text)
{
    UInt96 value;
    value.FromDecimalText(text);
    return value;
}

} // namespace

CUIEdit::~CUIEdit()
{
    // The factory may already be gone at this point, and -1 means that no id was drawn. The 0
    // matches the one given to Generate.
    if (IIDFactory* ids = ToolIds(); ids != nullptr && m_nSecondId != -1)
        ids->Release(0, static_cast<std::uint32_t>(m_nSecondId));
}

void CUIEdit::OnCreate()
{
    if (IIDFactory* ids = ToolIds(); ids != nullptr)
        m_nSecondId = static_cast<std::int32_t>(ids->Generate(0, __FILE__, __LINE__));
}

CUIText* CUIEdit::TextChild() const
{
    // Looked up by name at each use, so it is null before Apply. The kind is checked because the
    // downcast is not.
    CUIControl* child = FindChildByName(GetName() + "_Text");
    return child != nullptr && child->GetKind() == CK_TEXT ? static_cast<CUIText*>(child) : nullptr;
}

CUIControl* CUIEdit::CaretChild() const { return FindChildByName(GetName() + "Caret"); }

void CUIEdit::Apply()
{
    CUIControl* made = CreateChildControl(CK_TEXT, GetName() + "_Text");
    if (made == nullptr || made->GetKind() != CK_TEXT) {
        delete made;
        Util::FormatDebug("Tool edit without its text child: %s", GetName().c_str());
        return;
    }
    auto* text = static_cast<CUIText*>(made);
    text->SetIntersectable(false);
    text->SetDrawPoint({0, 0});
    text->SetDrawSize(GetDrawSize());
    text->SetLayerDelta(GetLayerDelta() + 100);
    text->SetEnabled(true);
    text->SetVisible(true);
    text->SetWrap(m_bWrap);
    AddChild(text);
    // Refresh and SetColor both find the text child by name, so they must follow AddChild; before
    // it the first would draw nothing and the second would colour the edit itself.
    Refresh(true);
    SetColor(false, GetColorInfo().argb);
    m_nCaret = static_cast<std::int32_t>(m_strText.size());
    CUIControl* caret = CreateChildControl(CK_PANEL, GetName() + "Caret");
    if (caret == nullptr)
        return;
    caret->SetDrawPoint(GetDrawPoint());
    caret->SetDrawSize(GetDrawSize());
    caret->SetLayerDelta(GetLayerDelta());
    caret->SetEnabled(true);
    caret->SetVisible(true);
    AddChild(caret);
}

// One star stands for one byte, so a two-byte character shows as two stars.
std::string CUIEdit::DisplayText() const { return m_bPassword ? std::string(m_strText.size(), '*') : m_strText; }

void CUIEdit::Refresh(bool notify)
{
    if (CUIText* text = TextChild(); text != nullptr) {
        const CUICtrlTextInfo& info = GetTextInfo();
        text->AddWrappedText(info.font, info.color, info.x, info.y, DisplayText());
    }
    // Gets the real text even when stars are drawn.
    StoreText(m_strText);
    if (notify)
        RaiseEvent(kChanged, 0);
}

// Insert, erase and substr on a std::string throw when the position lies past its end, so the
// offsets are clamped before they are used for that and after the text is replaced.
void CUIEdit::KeepInText()
{
    const auto size = static_cast<std::int32_t>(m_strText.size());
    m_nCaret = std::clamp(m_nCaret, 0, size);
    m_nAnchor = std::clamp(m_nAnchor, 0, size);
}

void CUIEdit::SetFocused(bool flag)
{
    // Restarting the blink just on gaining focus makes the caret visible at once, while a repeated
    // call leaves its rhythm alone.
    if (flag && !IsFocused())
        m_dwBlink = 0;
    CUIControl::SetFocused(flag);
}

void CUIEdit::SetColor(bool on, std::uint32_t argb)
{
    if (CUIText* text = TextChild(); text != nullptr)
        text->SetColor(on, argb);
    else
        CUIControl::SetColor(on, argb);
}

// Raises no kChanged, unlike ChangeText, and leaves the caret where it was unless the new text is
// too short for it.
void CUIEdit::SetTextString(const std::string& text)
{
    m_strText = text;
    KeepInText();
    Refresh(false);
}

void CUIEdit::SetCenteredText(const std::string& text)
{
    // The same text leaves the caret alone; a different one puts it at the end. The base class
    // gets the text either way.
    if (text != m_strText) {
        m_strText = text;
        m_nCaret = static_cast<std::int32_t>(m_strText.size());
        KeepInText();
    }
    CUIControl::SetCenteredText(text);
}

void CUIEdit::ChangeText(const std::string& text)
{
    m_strText = text;
    m_nCaret = static_cast<std::int32_t>(m_strText.size());
    KeepInText();
    Refresh(true);
}

// Empties the text without raising kChanged.
void CUIEdit::Clear()
{
    m_strText.clear();
    m_nCaret = 0;
    m_nAnchor = 0;
    StoreText(m_strText);
    if (CUIText* text = TextChild(); text != nullptr)
        text->ClearText();
}

void CUIEdit::MoveCaretLeft()
{
    KeepInText();
    // Moves by a whole character, so the caret never splits one: behind "a" and a two-byte
    // character it goes from 3 to 1. The anchor follows, so input method text would start at the
    // new place.
    m_nCaret -= static_cast<std::int32_t>(Util::CharacterLengthBefore(m_strText, static_cast<std::size_t>(m_nCaret)));
    m_nAnchor = m_nCaret;
    m_dwBlink = 0;
}

void CUIEdit::MoveCaretRight()
{
    KeepInText();
    m_nCaret += static_cast<std::int32_t>(Util::CharacterLengthAt(m_strText, static_cast<std::size_t>(m_nCaret)));
    m_nAnchor = m_nCaret;
    m_dwBlink = 0;
}

bool CUIEdit::AttachSpin()
{
    CUIControl* made = CreateChildControl(CK_SPIN, GetName() + "_spin");
    if (made == nullptr || made->GetKind() != CK_SPIN) {
        // The part has not been added to the edit yet, so it must be deleted here when it is of
        // the wrong kind.
        delete made;
        Util::FormatDebug("Tool edit without its spin: %s", GetName().c_str());
        return false;
    }
    auto* spin = static_cast<CUISpin*>(made);
    spin->SetDrawPoint(m_Spin.drawPoint);
    // The spin gets what is left of the edit to the right of and below its point: in a 100 by 20
    // edit, a point of (80, 2) leaves 20 by 18. The 64-bit difference cannot overflow before it is
    // saturated.
    spin->SetDrawSize({Saturate32(std::int64_t{GetDrawSize().first} - m_Spin.drawPoint.first),
                       Saturate32(std::int64_t{GetDrawSize().second} - m_Spin.drawPoint.second)});
    spin->SetEnabled(true);
    spin->SetVisible(true);
    CUISpinInfo info;
    info.x = m_Spin.drawPoint.first;
    info.y = m_Spin.drawPoint.second;
    info.buttonWidth = m_Spin.drawSize.first;
    info.buttonHeight = m_Spin.drawSize.second;
    info.divisionKind = m_Spin.divisionKind;
    info.divisionCount = m_Spin.divisionCount;
    info.up = m_Spin.up;
    info.down = m_Spin.down;
    spin->BuildSpin(info);
    spin->Apply();
    AddChild(spin);
    return true;
}

bool CUIEdit::OnChildEvent(const ControlEvent& event)
{
    // Argument 0 steps the number up and 1 steps it down; other events are left to the base class.
    if (event.kind != CK_SPIN || (event.argument1 != 0 && event.argument1 != 1))
        return CUIControl::OnChildEvent(event);
    UInt96 value = EditNumber(m_strText);
    UInt96 one;
    one.Set(1);
    // The strict comparison comes before the step, so the step cannot cross the limit: with a
    // maximum of 10, "9" becomes "10" and "10" stays. The event is taken even then.
    if (event.argument1 == 0 && value.Less(m_RangeMax)) {
        value.Add(one);
        ChangeText(value.ToDecimalString());
    } else if (event.argument1 == 1 && value.Greater(m_RangeMin)) {
        value.Subtract(one);
        ChangeText(value.ToDecimalString());
    }
    return true;
}

bool CUIEdit::OnOwnMessage(Framework::System::IMessage* message)
{
    if (!IsEnabled() || !IsShown())
        return false;
    const std::uint32_t type = message->GetType();
    // Time has to pass before the focus test below, since an edit that has lost the focus hides
    // its caret on the next tick.
    if (type == CTimeMsg::kType) {
        OnTick(static_cast<const CTimeMsg*>(message)->m_dwElapsed);
        return false;
    }
    if (type == CDragNDropMsg::kType) {
        const auto* drag = static_cast<const CDragNDropMsg*>(message);
        // A finished left drag that began on this edit counts wherever it ends, and needs no
        // focus.
        if (drag->m_dwDropped == 0 || drag->m_Press.button != PressRecord::kLeft ||
            drag->GetSource() != static_cast<std::uint32_t>(GetId()))
            return false;
        RaiseEvent(kDropped, 0);
        return true;
    }
    if (!IsFocused())
        return false;
    if (type == CCharMsg::kType)
        return OnChar(static_cast<const CCharMsg*>(message)->m_dwChar);
    if (type == CKeyDownMsg::kType) {
        if (static_cast<const CKeyDownMsg*>(message)->m_dwKey != kEditDeleteKey)
            return false;
        DeleteAtCaret();
        return true;
    }
    if (type == CImeCompStrMsg::kType) {
        // For the restricted character types the input method's text is taken but dropped.
        if (m_nCharType == kAnyCharacter)
            OnComposition(static_cast<const CImeCompStrMsg*>(message)->m_strText);
        return true;
    }
    if (type == CImeResultStrMsg::kType) {
        if (m_nCharType == kAnyCharacter)
            OnResult(static_cast<const CImeResultStrMsg*>(message)->m_strText);
        return true;
    }
    return false;
}

bool CUIEdit::InRange(const std::string& text) const
{
    const UInt96 value = EditNumber(text);
    return value.GreaterOrEqual(m_RangeMin) && value.LessOrEqual(m_RangeMax);
}

// Refused characters still return true, so they go no further; false is left for codes that are
// neither graphic nor a space, such as Tab.
bool CUIEdit::OnChar(std::uint32_t code)
{
    if (m_bAccount && code == ' ')
        return true;
    // Backspace and Enter come before the length test so that they still work in a full edit.
    if (code == kEditBackspace) {
        Backspace();
        return true;
    }
    if (code == kEditEnter) {
        // With the anchor at 0, the next input method text replaces the whole content, while a
        // typed character puts the anchor back at the caret.
        m_nAnchor = 0;
        RaiseEvent(kEnter, 0);
        return true;
    }
    if (code == '%' || code == '\'')
        return true;
    // The length is counted in bytes. With a limit of 5, a character typed at size 4 still fits
    // and the next one is refused.
    if (code >= kEditFirstNonAscii || static_cast<std::int32_t>(m_strText.size()) >= m_nMaxLength)
        return true;
    const int character = static_cast<int>(code);
    if (Util::IsGraph(character) == 0 && code != ' ')
        return false;
    KeepInText();
    std::string candidate = m_strText;
    // Inserting into a copy leaves the text untouched on refusal and lets a number be judged as a
    // whole: with a maximum of 100, adding 5 to the end of "10" gives 105 and is refused.
    candidate.insert(static_cast<std::size_t>(m_nCaret), 1, static_cast<char>(code));
    switch (m_nCharType) {
    case kLetters:
        if (Util::IsAlpha(character) == 0)
            return true;
        break;
    case kLettersAndDigits:
        if (Util::IsAlnum(character) == 0 && code != '.')
            return true;
        break;
    case kNumber:
        if ((Util::IsDigit(character) == 0 && code != '.') || !InRange(candidate))
            return true;
        break;
    default:
        break;
    }
    m_strText = std::move(candidate);
    // The caret steps past the new character and the anchor joins it, so a later composition
    // starts behind it.
    m_nAnchor = ++m_nCaret;
    m_nCaretShift = 0;
    Refresh(true);
    return true;
}

void CUIEdit::Backspace()
{
    KeepInText();
    if (m_nCaret == 0)
        return;
    // Measured in bytes before anything is erased: with the caret at 3 behind a two-byte
    // character, 2 bytes go and the caret lands on 1.
    const auto removed = static_cast<std::int32_t>(Util::CharacterLengthBefore(m_strText, static_cast<std::size_t>(m_nCaret)));
    m_strText.erase(static_cast<std::size_t>(m_nCaret - removed), static_cast<std::size_t>(removed));
    m_nCaret -= removed;
    // An anchor already before the removed character (after Enter) stays at the text's start.
    m_nAnchor = std::max(m_nAnchor - removed, 0);
    m_nCaretShift = 0;
    Refresh(true);
}

void CUIEdit::DeleteAtCaret()
{
    KeepInText();
    if (m_nCaret >= static_cast<std::int32_t>(m_strText.size()))
        return;
    m_strText.erase(static_cast<std::size_t>(m_nCaret), Util::CharacterLengthAt(m_strText, static_cast<std::size_t>(m_nCaret)));
    // The caret keeps its place, but an anchor that stood behind the erased character may now lie
    // past the end and is pulled back.
    KeepInText();
    Refresh(true);
}

// Everything from the anchor on gives way to the input: with the anchor at 2, "abx" and input "xy"
// give "abxy". If the result exceeds the limit, the whole input is dropped, not cut, which also
// avoids splitting a character: with a limit of 4, "ab" and "xyz" leave "ab".
void CUIEdit::ReplaceFromAnchor(const std::string& input)
{
    KeepInText();
    const auto anchor = static_cast<std::size_t>(m_nAnchor);
    m_strText.erase(anchor);
    m_strText += input;
    if (static_cast<std::int32_t>(m_strText.size()) > m_nMaxLength)
        m_strText.erase(anchor);
}

// The anchor stays where it is, so the next composition or the final result replaces this one.
void CUIEdit::OnComposition(const std::string& input)
{
    const std::int32_t oldCaret = m_nCaret;
    ReplaceFromAnchor(input);
    // Normally the caret is drawn back by one reference width to sit under a multi-byte character
    // still being composed. If the text has become shorter than the old caret position, it is
    // drawn without that shift.
    if (static_cast<std::int32_t>(m_strText.size()) < oldCaret)
        m_nCaretShift = 0;
    else
        m_nCaretShift = EditEndsInMultiByte(m_strText) ? -Measure(kComposingReference) : 0;
    m_nCaret = static_cast<std::int32_t>(m_strText.size());
    Refresh(true);
}

void CUIEdit::OnResult(const std::string& input)
{
    ReplaceFromAnchor(input);
    m_nCaret = static_cast<std::int32_t>(m_strText.size());
    // Moving the anchor behind the result makes that text permanent; the next composition starts
    // after it.
    m_nAnchor = m_nCaret;
    Refresh(true);
    m_nCaretShift = 0;
}

std::int32_t CUIEdit::Measure(const std::string& text) const
{
    // The width stays 0 when there is no driver kernel to measure with.
    int width = 0;
    int height = 0;
    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->MeasureText(GetTextInfo().font, text.c_str(), width, height);
    return width;
}

void CUIEdit::PlaceCaret(Point point, Point size)
{
    CUIControl* caret = CaretChild();
    if (caret == nullptr)
        return;
    caret->SetDrawPoint(point);
    caret->SetDrawSize(size);
}

void CUIEdit::OnTick(std::uint32_t elapsed)
{
    if (!IsFocused()) {
        // The flag limits the hiding to one tick after the focus is lost. A size of 0 by 0 is what
        // makes the caret vanish.
        if (m_bCaretShown) {
            PlaceCaret({0, 0}, {0, 0});
            m_bCaretShown = false;
        }
        return;
    }
    m_bCaretShown = true;
    // Wrap-safe: a sum past the period (or past 32 bits) restarts the blink.
    m_dwBlink = elapsed > kBlinkPeriod - std::min(m_dwBlink, kBlinkPeriod) ? 0 : m_dwBlink + elapsed;
    // The caret shows from 0 up to kBlinkHide and is hidden for the rest of the period, so setting
    // m_dwBlink to 0 elsewhere brings it back.
    if (m_dwBlink >= kBlinkHide) {
        PlaceCaret({0, 0}, {0, 0});
        return;
    }
    KeepInText();
    const std::int32_t width = Measure(m_strText.substr(0, static_cast<std::size_t>(m_nCaret)));
    const CUICtrlTextInfo& info = GetTextInfo();
    // A negative shift moves the caret back over the composed character: with info.x 0, a width of
    // 30 and a shift of -8, it starts at 22.
    std::int32_t x = std::max(info.x + m_nCaretShift + width, 0);
    x = std::min(x, width - m_nCaretShift);
    const std::int32_t caretWidth = EditEndsInMultiByte(m_strText) ? Measure(kComposingReference) : Measure("a");
    // A height of 1 makes the caret an underline, as wide as the reference text after a multi-byte
    // ending and as "a" otherwise.
    PlaceCaret({x, info.y + kCaretDrop}, {caretWidth, 1});
    if (CUIControl* caret = CaretChild(); caret != nullptr)
        caret->SetColor(true, info.color);
}

void CUIEdit::ReadEditKey(const std::vector<std::string>& tokens)
{
    const std::string& key = tokens[0];
    // A missing argument reads as an empty word, so the keys below need no length checks of their
    // own.
    const auto word = [&tokens](std::size_t index) { return index < tokens.size() ? tokens[index] : std::string(); };
    IUICommand* commands = EditCommands();
    if (key == "cedit_length") {
        m_nMaxLength = ScriptNumber(tokens, 1);
    } else if (key == "cedit_chartype") {
        m_nCharType = commands != nullptr ? commands->CharTypeIndex(word(1)) : kAnyCharacter;
    } else if (key == "cedit_range") {
        m_RangeMin.Set(static_cast<std::uint32_t>(ScriptNumber(tokens, 1)));
        m_RangeMax.Set(static_cast<std::uint32_t>(ScriptNumber(tokens, 2)));
    } else if (key == "cedit_initvalue") {
        // Nothing is drawn yet; Apply shows this text and puts the caret at its end.
        m_strText = word(1);
        KeepInText();
    } else if (key == "cedit_attribute") {
        m_nAttribute = ScriptNumber(tokens, 1);
    } else if (key == "addcontrol_drawsize") {
        // The addcontrol keys just fill m_Spin, which AttachSpin reads later, so their order among
        // themselves does not matter.
        m_Spin.drawSize = {ScriptNumber(tokens, 1), ScriptNumber(tokens, 2)};
    } else if (key == "addcontrol_drawpoint") {
        m_Spin.drawPoint = {ScriptNumber(tokens, 1), ScriptNumber(tokens, 2)};
    } else if (key == "addcontrol_drawdiv") {
        m_Spin.divisionKind = commands != nullptr ? commands->DrawDivIndex(word(1)) : 0;
        m_Spin.divisionCount = ScriptNumber(tokens, 2);
    } else if (key == "addcontrol_image") {
        // Token 1 names the button, so the image's file is token 2 and its four numbers are tokens
        // 3 to 6. Another word changes neither image.
        if (word(1) == "up")
            m_Spin.up = ToolLayout::ImageArguments(tokens, 2);
        else if (word(1) == "down")
            m_Spin.down = ToolLayout::ImageArguments(tokens, 2);
    } else if (key == "control_Pw") {
        m_bPassword = word(1) == "PW";
    } else if (key == "ctext_info") {
        m_bWrap = ScriptNumber(tokens, 1) == 1;
    } else if (key == "cedit_type") {
        m_bAccount = word(1) == "account";
    }
    // "addcontrol" and "spin_build" are accepted without effect: a window attaches the spin.
}

void CUIEdit::ParseScriptLine(const std::vector<std::string>& tokens)
{
    if (tokens.empty())
        return;
    // The base class sees the line as well, even when the key was handled here, so a key such as
    // "ctext_info" can serve both.
    ReadEditKey(tokens);
    CUIControl::ParseScriptLine(tokens);
}
