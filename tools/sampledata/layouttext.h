#pragma once
// The window layouts' text, written block by block for the set's windows.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sampledata.h"

namespace SampleData {

// The captions of the set's windows, kept in the text table: each text once, by a code of the
// set's own category (of the normal texts), numbered from 1 in the order the layouts first use
// them, so that the same layouts give the same codes.
class Captions {
public:
    static constexpr std::uint16_t kCategory = 900;
    // The text file of the category, under Data/, listed in the text table's list.
    static constexpr const char* kFile = "string/captions.txt";

    // The code of the text: the one it was given, else the next one.
    std::uint16_t Code(const std::string& text)
    {
        const auto [at, added] = m_Codes.emplace(text, static_cast<std::uint16_t>(m_Texts.size() + 1));
        if (added)
            m_Texts.emplace_back(at->second, text);
        return at->second;
    }
    // The layout's words that take the text from the table: the category and the code.
    std::string Key(const std::string& text) { return std::to_string(kCategory) + " " + std::to_string(Code(text)); }
    // The text file of the captions given so far.
    std::string File() const { return StringCategory(kCategory, m_Texts); }

private:
    std::map<std::string, std::uint16_t> m_Codes;
    std::vector<std::pair<std::uint16_t, std::string>> m_Texts;
};

// A layout written block by block: the window block, then control blocks, nested by Open and
// Close. A rectangle is (x, y, width, height) for a control and (left, top, right, bottom) for the
// window, whose "position" anchors it to the screen's edges. Every caption is a text of the
// captions, which the layout names by its code.
class LayoutText {
public:
    LayoutText(Captions& captions, const std::string& name, int left, int top, int right, int bottom,
               const std::string& position = "left top", const std::string& more = "")
        : m_Captions(captions)
    {
        m_Text = "<window> name " + name + " position " + position + " rect " + Numbers({left, top, right, bottom}) +
                 (more.empty() ? "" : " " + more) + " </window>\n";
    }

    // A whole control block.
    LayoutText& Add(const std::string& kind, const std::string& name, int x, int y, int w, int h, const std::string& more = "")
    {
        Line(kind, name, x, y, w, h, more);
        m_Text += " </" + kind + ">\n";
        return *this;
    }
    // A control block left open for the blocks inside it, up to its Close.
    LayoutText& Open(const std::string& kind, const std::string& name, int x, int y, int w, int h, const std::string& more = "")
    {
        Line(kind, name, x, y, w, h, more);
        m_Text += "\n";
        m_Open.push_back(kind);
        return *this;
    }
    // A panel holding the blocks inside it, up to its Close, that lets the mouse through to them:
    // of panels at one layer the first made takes the mouse, the panel before what lies on it.
    LayoutText& Group(const std::string& name, int x, int y, int w, int h, const std::string& more = "")
    {
        return Open("panel", name, x, y, w, h, "intersect false" + (more.empty() ? "" : " " + more));
    }
    LayoutText& Close()
    {
        m_Text += std::string(m_Open.size() - 1, ' ') + "</" + m_Open.back() + ">\n";
        m_Open.pop_back();
        return *this;
    }
    // The window's background: a framed panel over the whole window of the size, opaque, so that
    // a window drawn over another hides what lies under it. It lies a layer below the window's
    // controls and takes the mouse wherever none of them does, so that a click on the window never
    // reaches the world behind it.
    LayoutText& Back(int w, int h)
    {
        return Add("panel", "pan_back", 0, 0, w, h, "layer -1 " + Picture("wnd", 1));
    }
    // An item cell: the cell's frame ("<name>_frame") under an item control of the same rectangle.
    // The control's own picture is the tint its window lays over it under the pointer, clear
    // otherwise (the control clears it again when the pointer leaves), so the frame always shows.
    LayoutText& ItemCell(const std::string& name, int x, int y, int w, int h, const std::string& more)
    {
        return Add("panel", name + "_frame", x, y, w, h, "intersect false " + Picture("slot", 0))
            .Add("item", name, x, y, w, h, more + " " + Tint());
    }
    // An item grid of the columns and rows of square cells of the size: a frame for every cell
    // ("<name>_frame_<column>_<row>") under the grid, whose picture, the tint of its item cells, is
    // clear.
    LayoutText& ItemGrid(const std::string& name, int x, int y, int columns, int rows, int cell)
    {
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                Add("panel", name + "_frame_" + std::to_string(column) + "_" + std::to_string(row), x + column * cell, y + row * cell,
                    cell, cell, "intersect false " + Picture("slot", 1));
        return Add("itemslot", name, x, y, columns * cell, rows * cell,
                   "cellsize " + std::to_string(cell) + " " + std::to_string(cell) + " " + Tint());
    }
    // A window's heading: the text in the heading font, in the middle of the width.
    LayoutText& Heading(const std::string& name, int x, int y, int w, const std::string& text)
    {
        return Add("label", name, x, y, w, kHeadingHeight,
                   "align center <title> color ffffe0a0 fontIndex " + std::to_string(kHeadingFont) + " position 1 3 text2 " +
                       m_Captions.Key(text) + " </title>");
    }
    // A label showing the text, as high as a line of the caption font.
    LayoutText& Caption(const std::string& name, int x, int y, int w, const std::string& text, const std::string& more = "")
    {
        return Add("label", name, x, y, w, kLineHeight, Title(text) + (more.empty() ? "" : " " + more));
    }
    // A button of the button pictures with the caption.
    LayoutText& Button(const std::string& name, int x, int y, int w, int h, const std::string& text, const std::string& more = "")
    {
        return Add("button", name, x, y, w, h, Looks("btn") + " " + ButtonTitle(text, w, h) + (more.empty() ? "" : " " + more));
    }
    // An edit field taking texts of up to maxLength bytes, the text in white on the field picture.
    LayoutText& Edit(const std::string& name, int x, int y, int w, int h, int maxLength, const std::string& more = "")
    {
        return Add("edit", name, x, y, w, h,
                   "maxlength " + std::to_string(maxLength) + (more.empty() ? "" : " " + more) + " color ffffffff " + Picture("slot", 2));
    }
    // A tab button of two tabs side by side, each half its width with its caption: the two
    // buttons it is clicked through (a layer above it, so that they take the mouse), named with its
    // own name and "_tab1" and "_tab2"; the tab shown is the checked one.
    LayoutText& Tab(const std::string& name, int x, int y, int w, int h, const std::string& first, const std::string& second)
    {
        const int half = w / 2;
        return Open("tab", name, x, y, w, h)
            .Button(name + "_tab1", 0, 0, half, h, first, "layer 1")
            .Button(name + "_tab2", half, 0, w - half, h, second, "layer 1")
            .Close();
    }

    // A combo box of the width, its drop button at the right, with its items (index from 0, data
    // from first up).
    LayoutText& Combo(const std::string& name, int x, int y, int w, const std::vector<std::string>& items = {}, int first = 1)
    {
        std::string list;
        for (std::size_t i = 0; i < items.size(); ++i)
            list += " <item> index " + std::to_string(i) + " data " + std::to_string(static_cast<int>(i) + first) + " string " +
                    m_Captions.Key(items[i]) + " </item>";
        return Add("combobox", name, x, y, w, 20,
                   "<nodeinfo> btnrect " + std::to_string(w - 20) + " 0 20 20 selrect 0 0 " + std::to_string(w - 20) + " 20 " +
                       Picture("btn", 1) + " </nodeinfo> <iteminfo> rect 0 20 " + std::to_string(w) + " 18" + list + " </iteminfo>");
    }
    // A slide bar of the range with its bar ("<name>_bar", barWidth wide) moving across it, over
    // a track of the edit fields' frame ("<name>_track"; a slide bar draws no picture of its own).
    LayoutText& SlideBar(const std::string& name, int x, int y, int w, int h, int min, int max, int barWidth)
    {
        return Add("panel", name + "_track", x, y, w, h, "intersect false " + Picture("slot", 2))
            .Open("slidebar", name, x, y, w, h,
                  "min " + std::to_string(min) + " max " + std::to_string(max) + " minmaxpos 0 " + std::to_string(w - barWidth))
            .Add("panel", name + "_bar", 0, 0, barWidth, h, "moveable true intersect true " + Picture("btn", 1))
            .Close();
    }

    const std::string& Text() const { return m_Text; }

    static std::string Numbers(std::initializer_list<int> values)
    {
        std::string text;
        for (int value : values)
            text.append(text.empty() ? "" : " ").append(std::to_string(value));
        return text;
    }
    // Blocks of a control line: the picture of an image of the image table (for the control's
    // state, or for every state when none is given); the four states of a button drawn from the
    // image's pictures first to first + 3 and its checked picture first + 4; a caption in the light
    // text colour (without a text, the colour of what the handler writes), its text taken from the
    // captions.
    static std::string Picture(const std::string& image, int index, const std::string& state = "")
    {
        return "<image>" + (state.empty() ? "" : " key " + state) + " screen " + image + " index " + std::to_string(index) + " </image>";
    }
    static std::string Looks(const std::string& image, int first = 1)
    {
        return Picture(image, first, "none") + " " + Picture(image, first + 1, "over") + " " + Picture(image, first + 2, "down") + " " +
               Picture(image, first + 3, "disable") + " " + Picture(image, first + 4, "check");
    }
    // The picture of an item cell's tint: white, clear until its window colours it.
    static std::string Tint() { return "<image> color 00ffffff screen slot index 4 </image>"; }
    static std::string Title() { return "<title> color ffe8e8e8 </title>"; }
    std::string Title(const std::string& text)
    {
        return text.empty() ? Title() : "<title> color ffe8e8e8 text2 " + m_Captions.Key(text) + " </title>";
    }
    // The caption of a button of the size (without a text, the place and colour of what its handler
    // writes): in the middle of it; brighter under the cursor and when checked, grey when the
    // button is disabled.
    std::string ButtonTitle(const std::string& text, int w, int h)
    {
        const int left = text.empty() ? kButtonTextLeft : std::max(1, (w - CaptionWidth(text)) / 2);
        const int top = std::max(1, (h - kCaptionCell) / 2);
        return "<title> state none position " + std::to_string(left) + " " + std::to_string(top) + " color fff0f0f0" +
               (text.empty() ? std::string() : " text2 " + m_Captions.Key(text)) +
               " </title> <title> state over color ffffffff </title> <title> state down color ffd8d8d8 </title> <title> state "
               "disable color ff9a9a9a </title> <title> state check color ffffffc0 </title>";
    }

    // The cell height of the caption font (font 1, the title's own), and the height of a line of
    // captions: the cell below a title's first row and a pixel's room.
    static constexpr int kCaptionCell = 14;
    static constexpr int kLineHeight = 16;
    // The headings' font (a cell of 18) and the height of a heading.
    static constexpr int kHeadingFont = 5;
    static constexpr int kHeadingHeight = 24;
    // The window words of the windows that stay on the screen with the game (the heads-up bar,
    // the chat, the minimap, the tips, the name plates): drawn under every window the player opens.
    static constexpr const char* kUnderWindows = "layertype bottom";
    // The window words of the tool-tip, which stands in front of every window, those opened after
    // it too.
    static constexpr const char* kOverWindows = "layertype top";
    // How far right of a button's left edge the text its handler writes starts.
    static constexpr int kButtonTextLeft = 8;

    // How wide the text is in the caption font: the set's face (NanumGothic) at a cell of 14 lays
    // a line out by its characters' advances alone, these for the printable ASCII characters from
    // the space on; any other character counts as the widest.
    static int CaptionWidth(const std::string& text)
    {
        static constexpr std::uint8_t kAdvances[95] = {
            3, 5, 5, 7, 7, 13, 9, 4, 4, 4, 7, 8, 4, 4, 4, 5, 7, 7, 7,  7, 7, 7, 7, 7, 7, 7, 4, 4, 7, 8, 7, 7,
            10, 9, 7, 8, 9, 7, 6, 10, 9, 3, 4, 8, 6, 12, 9, 9, 7, 9, 7, 7, 7, 9, 8, 12, 8, 8, 7, 4, 4, 4, 8, 7,
            3, 7, 7, 6, 7, 7, 4, 7, 7, 3, 3, 6, 3, 11, 7, 7, 7, 7, 4, 5, 4, 7, 6, 10, 6, 6, 6, 4, 3, 4, 8};
        int width = 0;
        for (const char c : text)
            width += c >= ' ' && c <= '~' ? kAdvances[c - ' '] : 13;
        return width;
    }

private:
    // A label always has a title, so that the texts its handler writes show in the text colour.
    void Line(const std::string& kind, const std::string& name, int x, int y, int w, int h, std::string more)
    {
        if (kind == "label" && more.find("<title>") == std::string::npos)
            more += (more.empty() ? "" : " ") + Title();
        m_Text += std::string(m_Open.size(), ' ') + "<" + kind + "> id " + name + " rect " + Numbers({x, y, w, h}) +
                  (more.empty() ? "" : " " + more);
    }

    Captions& m_Captions;
    std::string m_Text;
    std::vector<std::string> m_Open;
};

} // namespace SampleData
