/*
 * Keeps one editable string, m_Title.text, and turns key, character and input-method messages into
 * changes of it. OnMessage offers a message to the back end, then routes it by type; the key and
 * text handlers run only while Ready holds and rely on it for a non-null composite. Three values
 * must stay in step: the text, the byte offset m_nCaret, and m_nComposition, the length of an
 * unfinished composition that starts at the caret. Handlers that edit the text finish with
 * Refresh, which places the caret and draws; the arrow, Home and End keys need only UpdateCaret.
 */
#include "module/ui/control/edit.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "module/controller/message/inputmsg.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/system/util/util.h"
#include "module/ui/control/typing.h"

namespace Framework::UI::Control {

namespace {

// The virtual keys an edit takes while neither Control nor Alt is held.
bool IsEditKey(std::uint32_t key)
{
    // A match only marks the key press as taken; the text itself changes when the character
    // arrives as a CCharMsg. 48 to 57 are the digits, 65 to 90 the letters and 96 to 105 the
    // numeric keypad.
    return key == 8 || key == 9 || key == 13 || key == 32 || key == 35 || key == 36 || key == 37 || key == 39 ||
           (key >= 48 && key <= 57) || (key >= 65 && key <= 90) || (key >= 96 && key <= 105) ||
           (key >= 186 && key <= 192) || (key >= 219 && key <= 222);
}

// A password as it is shown: one mark per character.
std::string Masked(const std::string& text) { return std::string(Util::CountCharacters(text), '*'); }

} // namespace

bool Edit::Create(const std::string& name, const DrawOptions& options)
{
    if (!IControl::Create(name, options))
        return false;
    m_bOverwrite = Typing::InsertState();
    m_nComposition = 0;
    return true;
}

void Edit::SetTitle(const TitleInfo& title)
{
    if (m_pDraw == nullptr)
        return;
    // The mask goes into a copy because callers here pass m_Title itself, and GetText has to keep
    // returning the real text.
    TitleInfo shown = title;
    if (m_bPassword)
        shown.text = Masked(shown.text);
    m_pDraw->SetText(shown);
}

void Edit::ApplyProperty(const ControlProperty& property)
{
    const ControlProperty::Edit& block = property.edit;
    m_bMultiline = block.multiline;
    m_bPassword = block.password;
    m_byAlign = block.align;
    m_byInputType = block.inputType;
    m_byFont = block.fontType;
    m_dwTextColor = block.textColor;
    m_strInitText = block.initText;
    m_wMaxLength = block.maxLength;
    m_Image = property.image;
    // UpdateCaret measures with the title's font and SetTitle draws with it, so both values must
    // be in m_Title as well as in their own members.
    m_Title.color = m_dwTextColor;
    m_Title.font = m_byFont;
    Push();
}

void Edit::SetText(const std::string& text)
{
    // Clearing first also sets m_nComposition to 0; otherwise UpdateCaret would count part of the
    // new text as a composition. Neither m_wMaxLength nor the field's width is checked on this
    // path.
    Clear();
    m_Title.text = text;
    m_nCaret = text.size();
    Refresh();
}

void Edit::Clear()
{
    m_Title.text.clear();
    m_nCaret = 0;
    m_nComposition = 0;
    SetTitle(m_Title);
}

bool Edit::Ready() const
{
    return m_pComposite != nullptr && m_pComposite->HasFocus() && m_pComposite->GetState().visible;
}

std::int32_t Edit::Width() const
{
    const Rect& rect = m_pComposite != nullptr ? m_pComposite->GetState().rect : m_State.rect;
    return WrapSubtract(rect.right, rect.left);
}

void Edit::Refresh()
{
    // The caret comes first for two reasons: UpdateCaret sets the m_Title.x and y that SetTitle
    // draws with, and it must measure the real content, before the initial text takes the place of
    // an empty one.
    UpdateCaret();
    // The initial text is in m_Title only for the draw call and is taken out again below, so that
    // GetText does not report it as content.
    if (m_Title.text.empty())
        m_Title.text = m_strInitText;
    SetTitle(m_Title);
    if (m_Title.text == m_strInitText)
        m_Title.text.clear();
}

void Edit::UpdateCaret()
{
    if (!Ready()) {
        HideCaret();
        return;
    }
    const std::string& text = m_Title.text;
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (m_nCaret > text.size())
        m_nCaret = text.size();
    if (m_bPassword && !text.empty()) {
        Measure(m_Title.font, Masked(text), width, height);
    } else {
        // The composition has to fit between the caret and the end of the text. With 5 bytes of
        // text, a composition of 3 and the caret at 4, the caret moves back to 2; if the text is
        // shorter than the composition it goes to 0.
        if (m_nCaret + m_nComposition > text.size())
            m_nCaret = text.size() >= m_nComposition ? text.size() - m_nComposition : 0;
        // The caret is shown behind the composition although m_nCaret stays in front of it: caret
        // 2 and a composition of 3 measure the first 5 bytes.
        const std::size_t shown = std::min(text.size(), m_nCaret + m_nComposition);
        if (shown == 0)
            Measure(m_Title.font, "|", width, height); // the caret's own height
        else
            Measure(m_Title.font, text.substr(0, shown), width, height);
        // The bar was measured for its height alone; keeping its width would shift the caret and
        // the alignment of an empty field.
        if (shown == 0)
            width = 0;
    }
    const Rect& rect = m_pComposite->GetState().rect;
    const std::int32_t y = Typing::HalfOrZero(WrapSubtract(rect.bottom, rect.top) - height + 1);
    // Five units are kept free beside the text. A field 100 wide with 45 measured leaves 50, so
    // alignment 2 puts the text at x 50 and the caret at 50 + 45 - 1 = 94.
    const std::int32_t room = WrapSubtract(rect.right, rect.left) - width - 5;
    m_Title.y = y;
    m_Title.x = m_byAlign == 1 ? Typing::HalfOrZero(room) : m_byAlign == 2 ? room : 0;
    Typing::ShowCaret(m_pComposite->GetId(), m_Title.x + width - 1, y, m_Title.font, m_Title.color);
}

void Edit::DropComposition()
{
    // erase throws when its position is past the end, so the caret is clamped before it is used.
    // With no composition held, the erase removes 0 bytes.
    if (m_nCaret > m_Title.text.size())
        m_nCaret = m_Title.text.size();
    m_Title.text.erase(m_nCaret, m_nComposition);
    m_nComposition = 0;
}

bool Edit::OnMessage(Framework::System::IMessage* message)
{
    if (m_pDraw != nullptr && m_pDraw->OnMessage(message))
        return true;
    switch (message->GetType()) {
    case CMouseEventMsg::kType: {
        if (!IsAddressedTo(message, m_pComposite) || static_cast<const CMouseEventMsg*>(message)->m_dwKind != 1)
            return false;
        Refresh();
        return true;
    }
    case CKeyDownMsg::kType:
        // Ready is tested first in this and the next three cases, since OnKeyDown uses
        // m_pComposite without a null check.
        return Ready() && OnKeyDown(static_cast<const CKeyDownMsg*>(message)->m_dwKey);
    case CCharMsg::kType:
        return Ready() && OnChar(static_cast<const CCharMsg*>(message)->m_dwChar);
    case CImeCompStrMsg::kType:
        return Ready() && OnComposition(static_cast<const CImeCompStrMsg*>(message)->m_strText);
    case CImeResultStrMsg::kType:
        return Ready() && OnResult(static_cast<const CImeResultStrMsg*>(message)->m_strText);
    default:
        return false;
    }
}

bool Edit::OnKeyDown(std::uint32_t key)
{
    std::string& text = m_Title.text;
    switch (key) {
    case 13:
        // Ready looked at the state's visible flag; this is the one in the desc. When it is off,
        // no event is raised and the test after the switch decides whether Enter is taken.
        if (!m_pComposite->GetDesc().visible)
            break;
        // Reset before raising: a handler may call SetText, which puts the caret after the new
        // text, and a later reset would undo that.
        m_nCaret = 0;
        Raise(4, 0);
        return true;
    case 32:
        return true;
    case 35:
        m_nCaret = text.size();
        UpdateCaret();
        return true;
    case 36:
        m_nCaret = 0;
        UpdateCaret();
        return true;
    case 37:
        // At 0 there is no character before the caret, and the unsigned offset would wrap if
        // anything were subtracted.
        m_nCaret -= m_nCaret > 0 ? Util::CharacterLengthBefore(text, m_nCaret) : 0;
        UpdateCaret();
        return true;
    case 39:
        m_nCaret += Util::CharacterLengthAt(text, m_nCaret);
        UpdateCaret();
        return true;
    case 45:
        m_bOverwrite = !m_bOverwrite;
        return true;
    case 46:
        if (m_nCaret < text.size()) {
            text.erase(m_nCaret, Util::CharacterLengthAt(text, m_nCaret));
            Refresh();
        }
        return true;
    default:
        break;
    }
    return IsEditKey(key) && !Typing::ControlOrAltHeld();
}

bool Edit::OnChar(std::uint32_t code)
{
    std::string& text = m_Title.text;
    m_nComposition = 0;
    if (code == 8) {
        if (!text.empty() && m_nCaret > 0) {
            const std::size_t length = Util::CharacterLengthBefore(text, m_nCaret);
            // The caret moves to the start of the removed character before the erase. With the
            // caret at 5 behind a 3-byte character, it goes to 2 and bytes 2 to 4 are removed.
            m_nCaret -= length;
            text.erase(m_nCaret, length);
            Refresh();
        }
        return true;
    }
    const Typing::Typed typed = CheckTyped(code, text.empty(), m_byInputType);
    // Apart from kNotTaken, a result other than kInsert counts as taken, though no text is
    // inserted.
    if (typed != Typing::Typed::kInsert)
        return typed != Typing::Typed::kNotTaken;
    std::string candidate = text;
    // A space is inserted even in overwrite mode. The old character goes before the limits are
    // tested, so a full field can still be overwritten: 10 bytes less 1 plus 1 still meets a limit
    // of 10.
    if (m_bOverwrite && code != ' ' && m_nCaret < candidate.size())
        candidate.erase(m_nCaret, Util::CharacterLengthAt(candidate, m_nCaret));
    candidate.insert(std::min(m_nCaret, candidate.size()), 1, static_cast<char>(code));
    // The limit counts bytes, not characters. A candidate that is too long or too wide is dropped
    // and the text stays as it was, yet the message is still taken.
    if (candidate.size() <= m_wMaxLength && WidthOf(m_Title.font, candidate) < Width()) {
        text = std::move(candidate);
        m_nCaret += 1;
        Refresh();
    }
    return true;
}

bool Edit::OnComposition(const std::string& composition)
{
    if (m_byInputType != 0)
        return true;
    DropComposition();
    // Each composition string replaces the one before, which is already removed here. If the new
    // one would pass the byte limit, none is held and only the committed text remains.
    if (!composition.empty() && m_Title.text.size() + composition.size() <= m_wMaxLength) {
        m_Title.text.insert(m_nCaret, composition);
        m_nComposition = composition.size();
    }
    Refresh();
    return true;
}

bool Edit::OnResult(const std::string& result)
{
    if (m_byInputType != 0)
        return true;
    DropComposition();
    std::string candidate = m_Title.text;
    candidate.insert(m_nCaret, result);
    // The result goes in where the composition stood, and the caret moves behind it. If it does
    // not fit, both the composition and the result are gone, which is why Refresh runs in either
    // case.
    if (candidate.size() <= m_wMaxLength && WidthOf(m_Title.font, candidate) < Width()) {
        m_Title.text = std::move(candidate);
        m_nCaret += result.size();
    }
    Refresh();
    return true;
}

} // namespace Framework::UI::Control
