#pragma once
// The window layouts' text, written block by block for the set's windows.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace SampleData {

// A layout written block by block: the window block, then control blocks, nested by Open and
// Close. A rectangle is (x, y, width, height) for a control and (left, top, right, bottom) for the
// window, whose "position" anchors it to the screen's edges.
class LayoutText {
public:
    LayoutText(const std::string& name, int left, int top, int right, int bottom, const std::string& position = "left top",
               const std::string& more = "")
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
    LayoutText& Close()
    {
        m_Text += std::string(m_Open.size() - 1, ' ') + "</" + m_Open.back() + ">\n";
        m_Open.pop_back();
        return *this;
    }
    // The window's background: a framed panel over the whole window of the size.
    LayoutText& Back(int w, int h) { return Add("panel", "pan_back", 0, 0, w, h, "intersect false " + Picture("wnd", 0)); }
    // A label showing the text.
    LayoutText& Caption(const std::string& name, int x, int y, int w, const std::string& text, const std::string& more = "")
    {
        return Add("label", name, x, y, w, 16, Title(text) + (more.empty() ? "" : " " + more));
    }
    // A button of the button pictures with the caption.
    LayoutText& Button(const std::string& name, int x, int y, int w, int h, const std::string& text, const std::string& more = "")
    {
        const std::string title = text.empty() ? std::string() : " " + ButtonTitle(text);
        return Add("button", name, x, y, w, h, Looks("btn") + title + (more.empty() ? "" : " " + more));
    }

    // A combo box of the width, its drop button at the right, with its items (index from 0, data
    // from first up).
    LayoutText& Combo(const std::string& name, int x, int y, int w, const std::vector<std::string>& items = {}, int first = 1)
    {
        std::string list;
        for (std::size_t i = 0; i < items.size(); ++i)
            list += " <item> index " + std::to_string(i) + " data " + std::to_string(static_cast<int>(i) + first) + " text \"" +
                    items[i] + "\" </item>";
        return Add("combobox", name, x, y, w, 20,
                   "<nodeinfo> btnrect " + std::to_string(w - 20) + " 0 20 20 selrect 0 0 " + std::to_string(w - 20) + " 20 " +
                       Picture("btn", 1) + " </nodeinfo> <iteminfo> rect 0 20 " + std::to_string(w) + " 18" + list + " </iteminfo>");
    }
    // A slide bar of the range with its bar ("<name>_bar", barWidth wide) moving across it.
    LayoutText& SlideBar(const std::string& name, int x, int y, int w, int h, int min, int max, int barWidth)
    {
        return Open("slidebar", name, x, y, w, h,
                    "min " + std::to_string(min) + " max " + std::to_string(max) + " minmaxpos 0 " + std::to_string(w - barWidth) + " " +
                        Picture("bar", 0))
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
    // text colour (without a text, the colour of what the handler writes).
    static std::string Picture(const std::string& image, int index, const std::string& state = "")
    {
        return "<image>" + (state.empty() ? "" : " key " + state) + " screen " + image + " index " + std::to_string(index) + " </image>";
    }
    static std::string Looks(const std::string& image, int first = 1)
    {
        return Picture(image, first, "none") + " " + Picture(image, first + 1, "over") + " " + Picture(image, first + 2, "down") + " " +
               Picture(image, first + 3, "disable") + " " + Picture(image, first + 4, "check");
    }
    static std::string Title(const std::string& text = "")
    {
        return "<title> color ffe8e8e8" + (text.empty() ? std::string() : " text \"" + text + "\"") + " </title>";
    }
    static std::string ButtonTitle(const std::string& text)
    {
        return text.empty() ? std::string() : "<title> state none position 6 4 color fff0f0f0 text \"" + text + "\" </title>";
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

    std::string m_Text;
    std::vector<std::string> m_Open;
};

} // namespace SampleData
