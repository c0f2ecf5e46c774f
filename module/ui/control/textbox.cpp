/*
 * Shows text of several lines, wrapped and scrolled, and edits it at a caret in input mode. The
 * text lives in m_Lines, split at backslashes; m_Rows is derived from it, each row a byte range of
 * one line, and is cleared and rebuilt when the lines change. OnMessage clamps the caret and
 * passes input to handlers; those that edit end in Changed, which rebuilds the rows, scrolls to
 * the caret and calls Redraw. Columns and lengths count bytes. FindScroll has to run before
 * SetText, as RemoveChoices deletes every child except m_pScroll.
 */
#include "module/ui/control/textbox.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "module/controller/message/inputmsg.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/system/util/util.h"
#include "module/ui/control/scroll.h"
#include "module/ui/control/typing.h"

namespace Framework::UI::Control {

namespace {

// The text split at every backslash: one part more than it has backslashes.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    Util::Split(text, lines, "\\");
    return lines;
}

constexpr char kWideSample[] = "\xEC\x95\x84"; // a Korean syllable: the width of a longer character

} // namespace

// One empty line from the start: m_Lines must never be empty, because other methods use size() - 1
// and back() unchecked.
TextBox::TextBox() { m_Lines.emplace_back(); }

void TextBox::SetTitle(const TitleInfo& title)
{
    if (m_pDraw != nullptr)
        m_pDraw->SetText(title);
}

// Until this has found the child, the box works as one without a scroll bar: Redraw hands over the
// whole text and wraps nothing.
void TextBox::FindScroll()
{
    m_pScroll = m_pComposite != nullptr ? m_pComposite->FindByName(m_strName + "_scroll") : nullptr;
}

VScroll* TextBox::Scroll() const
{
    // A child of another type gives null too, which callers treat as no scroll bar.
    return m_pScroll != nullptr ? dynamic_cast<VScroll*>(m_pScroll->GetControl()) : nullptr;
}

bool TextBox::HasFocus() const { return m_pComposite != nullptr && m_pComposite->HasFocus(); }

void TextBox::ApplyProperty(const ControlProperty& property)
{
    m_Block = property.textBox;
    // The row count below and OnMouse divide by the line height, so zero must not get through.
    m_Block.lineHeight = std::max(m_Block.lineHeight, 1);
    m_Title.x = m_Block.marginX;
    m_Title.y = m_Block.marginY;
    m_Title.font = m_Block.fontType;
    m_Title.color = m_Block.textColor;
    m_Title.lineHeight = m_Block.lineHeight;
    m_Title.multiline = true;
    m_Image = property.image;
    m_strText = Util::CutToCharacters(m_Block.initText, m_Block.maxLength);
    m_Lines = SplitLines(m_strText);
    m_nCaretLine = m_Lines.size() - 1;
    m_nCaretColumn = m_Lines.back().size();
    m_Rows.clear();
    const Rect& rect = m_State.rect;
    // The margin comes off twice: a box 100 high with a margin of 5 and lines of 18 shows 90 / 18
    // = 5 rows. A negative height ends up as no rows.
    const std::int64_t height = std::int64_t{rect.bottom} - rect.top - 2 * std::int64_t{m_Block.marginY};
    m_nVisibleRows = static_cast<std::int32_t>(std::clamp<std::int64_t>(height / m_Block.lineHeight, 0, INT32_MAX));
    // The limit Wrap compares widths with: a box 300 wide with a margin of 10 wraps at 300 - 10 -
    // 60 = 230.
    m_nUsableWidth = WrapSubtract(WrapSubtract(WrapSubtract(rect.right, rect.left), m_Block.marginX), 60);
    // Only these two modes ever reach Wrap, whose estimate uses the two sample widths, so other
    // boxes skip the measuring.
    if (m_Block.inputMode || m_Block.autoLine) {
        m_nNarrowWidth = WidthOf(m_Title.font, "A");
        m_nWideWidth = WidthOf(m_Title.font, kWideSample);
    }
    Push();
}

bool TextBox::OnChildEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t)
{
    if (type != kVScroll || subtype != 6 || name != m_strName + "_scroll")
        return false;
    // Only the range of shown rows has moved, so a box that wraps reuses its cached rows here.
    Redraw();
    return true;
}

// ---- content ----

void TextBox::SetText(const std::string& text, bool selectable)
{
    // This has to precede the AddChoice calls below, since it empties the lists they fill.
    RemoveChoices();
    m_strText = Util::CutToCharacters(text, m_Block.maxLength);
    m_bSelectable = selectable;
    if (selectable) {
        std::vector<std::string> parts;
        // "Hello@Yes=1@No=2" leaves "Hello" as the text and makes the choices "Yes=1" and "No=2".
        // The length limit was applied before the split, so it counts the choices as well.
        Util::Split(m_strText, parts, "@");
        if (parts.size() >= 2) {
            m_strText = parts[0];
            for (std::size_t i = 1; i < parts.size(); ++i)
                AddChoice(parts[i]);
        }
    }
    m_Lines = SplitLines(m_strText);
    // Only noted here: the last position is known once Redraw has built the rows and set the bar's
    // range.
    m_bFollowEnd = m_Block.chatType && Scroll() != nullptr;
    if (m_Block.inputMode) {
        m_nCaretLine = m_Lines.size() - 1;
        m_nCaretColumn = m_Lines.back().size();
        m_nComposition = 0;
    }
    // The old rows hold indexes into the replaced lines; clearing them makes Redraw build new
    // ones.
    m_Rows.clear();
    Redraw();
}

void TextBox::RemoveChoices()
{
    if (m_pComposite != nullptr) {
        IControl::IFactory* factory = IControl::IFactory::ms_pInstance;
        // A copy, so that RemoveChild cannot disturb the list being walked.
        const std::vector<IComposite*> children = m_pComposite->GetChildren();
        for (IComposite* child : children) {
            if (child == m_pScroll)
                continue;
            m_pComposite->RemoveChild(child);
            if (factory != nullptr)
                factory->DestroyComposite(child);
            else
                delete child;
        }
        m_pComposite->Refresh();
    }
    m_ChoiceComposites.clear();
    m_Choices.clear();
}

// "Yes=3" becomes a button titled "Yes" on a child named "3_select", the name PlaceChoices later
// looks up by number. A part without "=" is ignored.
void TextBox::AddChoice(const std::string& part)
{
    std::vector<std::string> pieces;
    Util::Split(part, pieces, "=");
    if (pieces.size() < 2)
        return;
    const std::int32_t number = Util::ToInt(pieces[1]);
    m_Choices.push_back(number);
    IControl::IFactory* factory = IControl::IFactory::ms_pInstance;
    if (factory == nullptr || m_pComposite == nullptr)
        return;

    ControlDesc desc;
    // Hidden until PlaceChoices finds a free row for it.
    desc.visible = false;
    desc.layer = 110;
    desc.rect = {m_Block.marginX, 0, m_Block.buttonWidth, m_Block.lineHeight};
    desc.name = Util::Format("%d_select", number);
    IComposite* composite = factory->CreateComposite();
    composite->Create(desc);
    if (!AttachComposite(m_pComposite, composite)) {
        // RemoveChoices reaches only attached children, so a composite that could not be attached
        // is destroyed at once.
        factory->DestroyComposite(composite);
        return;
    }
    m_ChoiceComposites.push_back(composite);

    ControlProperty property;
    const auto titleOf = [this](std::int32_t state) {
        const auto it = m_Block.titles.find(state);
        return it != m_Block.titles.end() ? it->second : TitleInfo{};
    };
    TitleInfo title = titleOf(kTitleNone);
    title.text = pieces[0];
    property.button.titles.emplace(kTitleNone, title);
    for (std::int32_t state : {kTitleOver, kTitleDown}) {
        if (m_Block.titles.count(state) != 0)
            property.button.titles.emplace(state, titleOf(state));
    }
    IControl* button = factory->CreateControl(kButton);
    if (button == nullptr)
        return;
    button->SetComposite(composite);
    button->Create(desc.name, {});
    button->SetTitle(title);
    composite->SetControl(button);
    button->ApplyProperty(property);
}

std::string TextBox::JoinLines() const
{
    std::string text;
    for (std::size_t i = 0; i < m_Lines.size(); ++i) {
        if (i != 0)
            text += '\\';
        text += m_Lines[i];
    }
    return text;
}

// Gives the size of JoinLines() without building the text: "ab" and "c" make 1 + 2 + 1 = 4 bytes,
// the first 1 being the backslash between them. Input is checked against maxLength with it.
std::size_t TextBox::TextLength() const
{
    std::size_t length = m_Lines.size() - 1;
    for (const std::string& line : m_Lines)
        length += line.size();
    return length;
}

// ---- drawing ----

std::vector<std::size_t> TextBox::Wrap(const std::string& line) const
{
    // The byte lengths of the rows the line breaks into, adding up to the whole line; empty when
    // the line fits in one row.
    std::vector<std::size_t> pieces;
    if (WidthOf(m_Title.font, line) <= m_nUsableWidth)
        return pieces;
    std::size_t start = 0;
    std::int64_t estimate = 0;
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t length = Util::CharacterLengthAt(line, at);
        const std::int32_t guess = length > 1 ? m_nWideWidth : m_nNarrowWidth;
        estimate += guess;
        // The summed estimate is cheap, so the text is measured only once the estimate passes the
        // limit. With a limit of 100 and 20 letters of width 7, the 15th brings it to 105; 14
        // letters measure 98, and 98 + 7 is too wide, so the pieces are 14 and 6. The test of at
        // against start keeps a character wider than the box from making an empty piece.
        if (estimate > m_nUsableWidth && at > start &&
            std::int64_t{WidthOf(m_Title.font, line.substr(start, at - start))} + guess > m_nUsableWidth) {
            pieces.push_back(at - start);
            start = at;
            estimate = guess;
        }
        at += length;
    }
    pieces.push_back(line.size() - start);
    return pieces;
}

// Every line gives at least one row, an empty line one of length 0, so m_Rows is empty only after
// being cleared. The other methods use that as the sign to rebuild.
void TextBox::BuildRows(bool wrap)
{
    m_Rows.clear();
    for (std::size_t i = 0; i < m_Lines.size(); ++i) {
        const std::vector<std::size_t> pieces = wrap ? Wrap(m_Lines[i]) : std::vector<std::size_t>{};
        if (pieces.empty()) {
            m_Rows.push_back({i, 0, m_Lines[i].size()});
            continue;
        }
        std::size_t start = 0;
        for (std::size_t length : pieces) {
            m_Rows.push_back({i, start, length});
            start += length;
        }
    }
    m_strText = JoinLines();
}

std::int32_t TextBox::FirstRow() const
{
    const VScroll* scroll = Scroll();
    return scroll != nullptr ? std::max(scroll->GetPos(), 0) : 0;
}

void TextBox::SetFirstRow(std::int32_t row)
{
    if (VScroll* scroll = Scroll())
        scroll->SetPos(row);
}

void TextBox::Redraw()
{
    VScroll* scroll = Scroll();
    // Without a scroll bar the back end gets all lines at once, and the rows serve only to place
    // the caret.
    if (scroll == nullptr) {
        if (m_Rows.empty())
            BuildRows(false);
        m_Title.text.clear();
        for (const std::string& line : m_Lines)
            m_Title.text += line + '\\';
        SetTitle(m_Title);
        if (m_Block.inputMode)
            UpdateCaret();
        return;
    }
    const bool wrap = m_Block.inputMode || m_Block.autoLine;
    // Wrapping measures text, so wrapped rows are kept while the box merely scrolls.
    if (!wrap || m_Rows.empty())
        BuildRows(wrap);
    const auto rows = static_cast<std::int64_t>(m_Rows.size());
    std::int64_t range = std::max<std::int64_t>(0, rows - m_nVisibleRows);
    // Each choice adds a step so that the end of the range leaves room below the text. With 12
    // rows, 5 visible and 2 choices the range is 12 - 5 + 2 = 9; at 9 the rows 9 to 11 are drawn
    // and two places stay free.
    if (m_bSelectable)
        range += static_cast<std::int64_t>(m_Choices.size());
    scroll->SetMax(static_cast<std::int32_t>(std::min<std::int64_t>(range, INT32_MAX)));
    if (m_bFollowEnd) {
        scroll->SetPos(scroll->GetMax());
        m_bFollowEnd = false;
    }
    const std::int64_t first = FirstRow();
    m_Title.text.clear();
    m_nDrawnRows = 0;
    for (std::int64_t row = first; row < rows && row < first + m_nVisibleRows; ++row) {
        const Row& part = m_Rows[static_cast<std::size_t>(row)];
        m_Title.text.append(m_Lines[part.line], part.start, part.length);
        m_Title.text += '\\';
        ++m_nDrawnRows;
    }
    SetTitle(m_Title);
    if (m_Block.inputMode)
        UpdateCaret();
    if (m_bSelectable)
        PlaceChoices();
}

void TextBox::PlaceChoices()
{
    for (std::int32_t number : m_Choices) {
        IComposite* child = m_pComposite != nullptr ? m_pComposite->FindByName(Util::Format("%d_select", number)) : nullptr;
        if (child == nullptr)
            continue;
        ControlDesc desc = child->GetDesc();
        // m_nDrawnRows goes on counting from the text rows, so this must follow the drawing loop.
        // After 3 rows, with lines of 18 and a margin of 5, the first choice spans 3 * 18 + 5 = 59
        // to 75. Choices that no longer fit are hidden.
        if (m_nDrawnRows < m_nVisibleRows) {
            desc.rect.top = m_nDrawnRows * m_Block.lineHeight + m_Block.marginY;
            desc.rect.bottom = desc.rect.top + m_Block.lineHeight - 2;
            desc.visible = true;
            ++m_nDrawnRows;
        } else {
            desc.visible = false;
        }
        child->SetDesc(desc);
    }
}

// ---- caret ----

std::size_t TextBox::CaretRow() const
{
    // Text being composed is already in the line but not in the caret column, so its length is
    // added to get the place behind it.
    const std::size_t column = m_nCaretColumn + m_nComposition;
    std::size_t found = 0;
    bool seen = false;
    for (std::size_t row = 0; row < m_Rows.size(); ++row) {
        const Row& part = m_Rows[row];
        if (part.line != m_nCaretLine)
            continue;
        // A wrap point belongs to two rows. With rows of bytes 0 to 13 and 14 to 19, column 14 is
        // the start of the second row, or the end of the first when m_bRowEnd is set.
        if (column < part.start || (seen && column == part.start && m_bRowEnd))
            break;
        found = row;
        seen = true;
    }
    return found;
}

void TextBox::UpdateCaret()
{
    if (!HasFocus() || m_Rows.empty()) {
        HideCaret();
        return;
    }
    const std::size_t row = CaretRow();
    const Row& part = m_Rows[row];
    const std::string& line = m_Lines[part.line];
    const std::size_t column = std::min(m_nCaretColumn + m_nComposition, line.size());
    const std::size_t before = column > part.start ? column - part.start : 0;
    const std::int32_t x = m_Block.marginX + WidthOf(m_Title.font, line.substr(part.start, before)) - 1;
    const std::int64_t y =
        m_Block.marginY + (static_cast<std::int64_t>(row) - FirstRow()) * std::int64_t{m_Block.lineHeight};
    // A caret scrolled above or below the visible rows is hidden rather than drawn outside the
    // text.
    if (y < m_Block.marginY || y >= m_Block.marginY + std::int64_t{m_nVisibleRows} * m_Block.lineHeight) {
        HideCaret();
        return;
    }
    Typing::ShowCaret(m_pComposite->GetId(), x, static_cast<std::int32_t>(y), m_Title.font, m_Title.color);
}

void TextBox::Changed()
{
    m_strText = JoinLines();
    m_Rows.clear();
    // The same choice Redraw makes, because this is reached only in input mode; Redraw can
    // therefore use these rows as they are.
    const bool wrap = Scroll() != nullptr;
    BuildRows(wrap);
    if (VScroll* scroll = Scroll()) {
        // The range first, so that the first row can follow the caret into new rows.
        const auto rows = static_cast<std::int64_t>(m_Rows.size());
        scroll->SetMax(static_cast<std::int32_t>(std::min<std::int64_t>(std::max<std::int64_t>(0, rows - m_nVisibleRows), INT32_MAX)));
        const auto row = static_cast<std::int64_t>(CaretRow());
        const std::int64_t first = FirstRow();
        // Scrolls by the least that shows the caret: with 5 visible rows from row 0, a caret in
        // row 5 makes row 5 - 5 + 1 = 1 the first.
        if (row < first)
            SetFirstRow(static_cast<std::int32_t>(row));
        else if (m_nVisibleRows > 0 && row >= first + m_nVisibleRows)
            SetFirstRow(static_cast<std::int32_t>(row - m_nVisibleRows + 1));
    }
    Redraw();
}

// ---- input ----

bool TextBox::OnMessage(Framework::System::IMessage* message)
{
    if (m_pDraw != nullptr && m_pDraw->OnMessage(message))
        return true;
    const std::uint32_t type = message->GetType();
    // The wheel comes before the focus test, so boxes that are read-only or not focused scroll
    // too.
    if (type == CMouseWheelMsg::kType) {
        const auto* wheel = static_cast<const CMouseWheelMsg*>(message);
        return OnWheel(wheel->m_nDelta, wheel->m_Mouse.pickId);
    }
    if (!m_Block.inputMode || !HasFocus())
        return false;
    // SetText can shorten the lines without moving the caret, and the handlers below index m_Lines
    // with it unchecked.
    m_nCaretLine = std::min(m_nCaretLine, m_Lines.size() - 1);
    m_nCaretColumn = std::min(m_nCaretColumn, m_Lines[m_nCaretLine].size());
    switch (type) {
    case CMouseEventMsg::kType: {
        const auto* mouse = static_cast<const CMouseEventMsg*>(message);
        if (!IsAddressedTo(message, m_pComposite))
            return false;
        return OnMouse(mouse->m_dwKind, mouse->m_Mouse.x, mouse->m_Mouse.y);
    }
    case CKeyDownMsg::kType:
        return OnKeyDown(static_cast<const CKeyDownMsg*>(message)->m_dwKey);
    case CCharMsg::kType:
        return OnChar(static_cast<const CCharMsg*>(message)->m_dwChar);
    case CImeCompStrMsg::kType:
        return OnComposition(static_cast<const CImeCompStrMsg*>(message)->m_strText);
    case CImeResultStrMsg::kType:
        return OnResult(static_cast<const CImeResultStrMsg*>(message)->m_strText);
    default:
        return false;
    }
}

bool TextBox::OnWheel(std::int32_t delta, std::uint32_t target)
{
    VScroll* scroll = Scroll();
    if (scroll == nullptr || m_pComposite == nullptr)
        return false;
    const auto id = static_cast<std::int32_t>(target);
    // The wheel counts for the box itself or anything inside it, such as a choice button;
    // elsewhere the message is left to others.
    if (id != m_pComposite->GetId() && m_pComposite->FindById(id) == nullptr)
        return false;
    if (delta > 0)
        scroll->StepUp();
    else if (delta < 0)
        scroll->StepDown();
    return true;
}

bool TextBox::OnMouse(std::uint32_t kind, std::int32_t x, std::int32_t y)
{
    if (kind == CMouseEventMsg::kEnter || kind == CMouseEventMsg::kLeave) {
        Raise(kind == CMouseEventMsg::kEnter ? 4 : 5, 0);
        return true;
    }
    if (kind != 1)
        return false;
    if (m_Rows.empty())
        BuildRows(Scroll() != nullptr);
    const Rect& rect = m_pComposite->GetState().rect;
    const std::int64_t offset = std::int64_t{y} - rect.top - m_Block.marginY;
    // A click 40 below the text's top with lines of 18 is 40 / 18 = 2 rows down; with first row 3
    // that is row 5. A row past the last puts the caret at the end of the text.
    const std::int64_t row = std::max<std::int64_t>(0, offset / m_Block.lineHeight + FirstRow());
    m_nComposition = 0;
    m_bRowEnd = false;
    if (row >= static_cast<std::int64_t>(m_Rows.size())) {
        m_nCaretLine = m_Lines.size() - 1;
        m_nCaretColumn = m_Lines.back().size();
    } else {
        const Row& part = m_Rows[static_cast<std::size_t>(row)];
        const std::string& line = m_Lines[part.line];
        const std::int64_t reach = std::int64_t{x} - rect.left - m_Block.marginX;
        std::size_t column = 0;
        if (reach >= 1) {
            column = part.length;
            const std::string text = line.substr(part.start, part.length);
            // Stops at the first character boundary at or beyond the click. With three letters of
            // width 10 and a reach of 14, the widths 0, 10, 20 give column 2, behind the letter
            // clicked.
            for (std::size_t at = 0; at < text.size(); at += Util::CharacterLengthAt(text, at)) {
                if (WidthOf(m_Title.font, text.substr(0, at)) >= reach) {
                    column = at;
                    break;
                }
            }
        }
        m_nCaretLine = part.line;
        m_nCaretColumn = part.start + column;
        const bool lastOfLine = static_cast<std::size_t>(row) + 1 >= m_Rows.size() ||
                                m_Rows[static_cast<std::size_t>(row) + 1].line != part.line;
        // The end of a wrapped row has the same column as the start of the next, so the flag keeps
        // the caret in the row clicked.
        m_bRowEnd = column == part.length && !lastOfLine;
    }
    UpdateCaret();
    return true;
}

bool TextBox::OnKeyDown(std::uint32_t key)
{
    std::string& line = m_Lines[m_nCaretLine];
    // The flag is dropped for every key, but the cases that call CaretRow first restore it to find
    // the row where the caret was shown.
    const bool rowEnd = m_bRowEnd;
    m_bRowEnd = false;
    if (m_Rows.empty())
        BuildRows(Scroll() != nullptr);
    switch (key) {
    case 13:
        if (!m_pComposite->GetDesc().visible)
            return false;
        // Only the event is raised here; the line break itself is made by OnChar.
        Raise(4, 0);
        return true;
    case 32:
        return true;
    case 35:
    case 36: {
        m_bRowEnd = rowEnd;
        // Both keys work on the wrapped row, not the line: 35 goes to its end and 36 to its start.
        const Row& part = m_Rows[CaretRow()];
        m_nCaretColumn = key == 35 ? part.start + part.length : part.start;
        m_bRowEnd = key == 35;
        UpdateCaret();
        return true;
    }
    case 37:
        if (m_nCaretColumn > 0) {
            m_nCaretColumn -= Util::CharacterLengthBefore(line, m_nCaretColumn);
        } else if (m_nCaretLine > 0) {
            --m_nCaretLine;
            m_nCaretColumn = m_Lines[m_nCaretLine].size();
        }
        // The text is the same, but Changed also scrolls the caret into view.
        Changed();
        return true;
    case 39:
        if (m_nCaretColumn < line.size()) {
            m_nCaretColumn += Util::CharacterLengthAt(line, m_nCaretColumn);
        } else if (m_nCaretLine + 1 < m_Lines.size()) {
            ++m_nCaretLine;
            m_nCaretColumn = 0;
        }
        Changed();
        return true;
    case 38:
    case 40: {
        m_bRowEnd = rowEnd;
        const std::size_t row = CaretRow();
        if ((key == 38 && row == 0) || (key == 40 && row + 1 >= m_Rows.size()))
            return true;
        // The distance into the row is kept in bytes, not in pixels.
        const std::size_t offset = m_nCaretColumn - std::min(m_nCaretColumn, m_Rows[row].start);
        const Row& target = m_Rows[key == 38 ? row - 1 : row + 1];
        const std::string& targetLine = m_Lines[target.line];
        std::size_t column = target.start + std::min(offset, target.length);
        // UTF-8 continuation bytes are skipped. At offset 4 in a row of two 3-byte characters,
        // bytes 4 and 5 are passed and the caret lands at 6.
        while (column < targetLine.size() && (static_cast<unsigned char>(targetLine[column]) & 0xC0) == 0x80)
            ++column; // not inside a character
        m_nCaretLine = target.line;
        m_nCaretColumn = column;
        // Set before Changed, whose CaretRow call would otherwise put a caret at a wrap point one
        // row too low.
        m_bRowEnd = column == target.start + target.length;
        Changed();
        return true;
    }
    case 45:
        m_bOverwrite = !m_bOverwrite;
        return true;
    case 46:
        if (m_nCaretColumn >= line.size()) {
            if (m_nCaretLine + 1 < m_Lines.size()) {
                // At the end of a line the next one is joined on. Erasing a later element leaves
                // the reference to this line valid.
                line += m_Lines[m_nCaretLine + 1];
                m_Lines.erase(m_Lines.begin() + static_cast<std::ptrdiff_t>(m_nCaretLine + 1));
            }
        } else {
            line.erase(m_nCaretColumn, Util::CharacterLengthAt(line, m_nCaretColumn));
        }
        Changed();
        return true;
    default:
        // Such keys are taken without effect, as the character itself arrives through OnChar.
        return key < 0x80 && Util::IsGraph(static_cast<int>(key)) != 0;
    }
}

bool TextBox::OnChar(std::uint32_t code)
{
    std::string& line = m_Lines[m_nCaretLine];
    m_nComposition = 0;
    if (code == 8) {
        if (m_nCaretColumn > 0) {
            const std::size_t length = Util::CharacterLengthBefore(line, m_nCaretColumn);
            m_nCaretColumn -= length;
            line.erase(m_nCaretColumn, length);
        } else if (m_nCaretLine > 0) {
            std::string& previous = m_Lines[m_nCaretLine - 1];
            // The old length is read before the join: "ab" and "cd" become "abcd" with the caret
            // at column 2. The line is appended before it is erased.
            m_nCaretColumn = previous.size();
            previous += line;
            m_Lines.erase(m_Lines.begin() + static_cast<std::ptrdiff_t>(m_nCaretLine));
            --m_nCaretLine;
        }
        Changed();
        return true;
    }
    if (code == 13) {
        // The break costs one byte, the backslash in the joined text. A full box still takes the
        // message.
        if (TextLength() < m_Block.maxLength) {
            std::string rest = line.substr(m_nCaretColumn);
            line.resize(m_nCaretColumn);
            // The insertion may move the strings, so the reference to the line must not be used
            // after it.
            m_Lines.insert(m_Lines.begin() + static_cast<std::ptrdiff_t>(m_nCaretLine + 1), std::move(rest));
            ++m_nCaretLine;
            m_nCaretColumn = 0;
            Changed();
        }
        return true;
    }
    const Typing::Typed typed = CheckTyped(code, line.empty(), m_Block.inputType);
    // Only kInsert goes on to change the text; the other results just decide whether the message
    // counts as taken.
    if (typed != Typing::Typed::kInsert)
        return typed != Typing::Typed::kNotTaken;
    if (TextLength() >= m_Block.maxLength)
        return true;
    // Overwriting removes the whole character at the caret, which may be several bytes; a space is
    // always inserted, and at the line's end there is nothing to remove.
    if (m_bOverwrite && code != ' ' && m_nCaretColumn < line.size())
        line.erase(m_nCaretColumn, Util::CharacterLengthAt(line, m_nCaretColumn));
    line.insert(m_nCaretColumn, 1, static_cast<char>(code));
    ++m_nCaretColumn;
    Changed();
    return true;
}

void TextBox::DropComposition()
{
    std::string& line = m_Lines[m_nCaretLine];
    // string::erase throws when the position lies past the end, hence the clamp. The composed
    // bytes start at the caret column.
    m_nCaretColumn = std::min(m_nCaretColumn, line.size());
    line.erase(m_nCaretColumn, m_nComposition);
    m_nComposition = 0;
}

bool TextBox::OnComposition(const std::string& composition)
{
    if (m_Block.inputType != 0)
        return true;
    DropComposition();
    // The earlier composition is gone by now, so it does not count against the limit. One that is
    // empty or too long leaves nothing in the line.
    if (!composition.empty() && TextLength() + composition.size() <= m_Block.maxLength) {
        m_Lines[m_nCaretLine].insert(m_nCaretColumn, composition);
        // The caret column stays in front of the composed text. With the caret at 2 and 3 bytes
        // composed it is drawn at 5, and the next DropComposition erases bytes 2 to 4.
        m_nComposition = composition.size();
    }
    Changed();
    return true;
}

bool TextBox::OnResult(const std::string& result)
{
    if (m_Block.inputType != 0)
        return true;
    DropComposition();
    if (TextLength() + result.size() <= m_Block.maxLength) {
        m_Lines[m_nCaretLine].insert(m_nCaretColumn, result);
        // The finished text is ordinary text, so here the caret does move behind it.
        m_nCaretColumn += result.size();
    }
    Changed();
    return true;
}

} // namespace Framework::UI::Control
