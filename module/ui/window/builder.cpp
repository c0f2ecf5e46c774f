/*
 * Turns the text lines of a window layout into a live window with its tree of controls. The lines
 * are split into one token queue that the reading methods share and consume from the front, so
 * each must pop exactly the values its keys own. ReadWindow takes the window's own keys first,
 * creates the window, then hands each control tag to ReadControl, which recurses for nested tags.
 * ReadControl gathers a control's keys into description and property records, creates and attaches
 * the control, reads its children, and applies the property last. Child layouts named by the
 * window are appended to the same queue.
 */
#include "module/ui/window/builder.h"

#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "module/dollstage/imagetable.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/table/stringrep.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/script.h"
#include "module/script/scriptresource.h"
#include "module/system/util/util.h"
#include "module/ui/control.h"
#include "module/ui/control/button.h"
#include "module/ui/control/combobox.h"
#include "module/ui/control/listbox.h"
#include "module/ui/control/party.h"
#include "module/ui/control/scroll.h"
#include "module/ui/control/textbox.h"
#include "module/ui/control/tree.h"

namespace Framework::UI::Window {

namespace {

// Where a tag's "<image>" blocks go.
enum class LayoutImages {
    kNone,   // not taken: the block's tokens are skipped as unknown keys
    kBase,   // the property record's own image, the state ignored
    kPanel,  // the panel block's map, and the base
    kButton, // the button block's map
    // This and the next three fill the map of their own property block and leave the base image
    // alone.
    kTree,
    kSlot,
    kTab,
    kList,
};

// Where a tag's "<title>" blocks go.
enum class LayoutTitles {
    kNone,    // not taken
    kControl, // the last block is the control title; one record serves every block
    kButton,  // the button block's map; state 0 is also the control title
    kTree,    // the tree block's map; state 5 is also the control title
    kTextBox, // the text box block's map only
    kList,    // the list block's map; state 5 is also the control title
};

// One row ties a tag pair to the control type to create and to where its pictures and titles are
// stored. The type also selects the case in ReadOwnKey and the defaults in ReadControl.
struct LayoutTag {
    const char* open;
    const char* close;
    std::int32_t type;
    LayoutImages images;
    LayoutTitles titles;
};

// The one list of tags that open a control. A token found here ends the key part of the window or
// control being read, so no key or bare word of a layout may equal an opening tag in this table.
constexpr LayoutTag kLayoutTags[] = {
    {"<panel>", "</panel>", IControl::kPanel, LayoutImages::kPanel, LayoutTitles::kControl},
    {"<button>", "</button>", IControl::kButton, LayoutImages::kButton, LayoutTitles::kButton},
    {"<edit>", "</edit>", IControl::kEdit, LayoutImages::kBase, LayoutTitles::kNone},
    {"<processbar>", "</processbar>", IControl::kProcessBar, LayoutImages::kBase, LayoutTitles::kControl},
    {"<vscroll>", "</vscroll>", IControl::kVScroll, LayoutImages::kBase, LayoutTitles::kNone},
    {"<treectrl>", "</treectrl>", IControl::kTreeCtrl, LayoutImages::kTree, LayoutTitles::kTree},
    {"<textbox>", "</textbox>", IControl::kTextBox, LayoutImages::kBase, LayoutTitles::kTextBox},
    {"<slotctrl>", "</slotctrl>", IControl::kSlotCtrl, LayoutImages::kSlot, LayoutTitles::kNone},
    {"<label>", "</label>", IControl::kLabel, LayoutImages::kBase, LayoutTitles::kControl},
    {"<partystate>", "</partystate>", IControl::kPartyState, LayoutImages::kBase, LayoutTitles::kNone},
    {"<itemslot>", "</itemslot>", IControl::kItemSlot, LayoutImages::kBase, LayoutTitles::kNone},
    {"<tab>", "</tab>", IControl::kTabButton, LayoutImages::kTab, LayoutTitles::kButton},
    {"<skilltree>", "</skilltree>", IControl::kSkillTreeCtrl, LayoutImages::kBase, LayoutTitles::kNone},
    {"<item>", "</item>", IControl::kItem, LayoutImages::kBase, LayoutTitles::kNone},
    {"<quickslot>", "</quickslot>", IControl::kQuickSlotCtrl, LayoutImages::kNone, LayoutTitles::kNone},
    {"<emoti>", "</emoti>", IControl::kEmotiButton, LayoutImages::kButton, LayoutTitles::kButton},
    {"<slidebar>", "</slidebar>", IControl::kSlideBar, LayoutImages::kBase, LayoutTitles::kNone},
    {"<combobox>", "</combobox>", IControl::kComboBox, LayoutImages::kNone, LayoutTitles::kNone},
    {"<listbox>", "</listbox>", IControl::kListBox, LayoutImages::kList, LayoutTitles::kList},
};

// Matches opening tags only, by exact and case-sensitive comparison. The result points into the
// static table, so it stays valid and can be passed down the recursion by reference.
const LayoutTag* FindLayoutTag(const std::string& token)
{
    for (const LayoutTag& tag : kLayoutTags) {
        if (token == tag.open)
            return &tag;
    }
    // Closing tags and the empty token that Pop gives on an empty queue both end here.
    return nullptr;
}

// A signed decimal number: leading white space, a sign, then digits up to the first other byte;
// 0 without digits. Too many digits wrap as 32-bit arithmetic does.
std::int32_t LayoutInt(const std::string& token)
{
    std::size_t i = 0;
    while (i < token.size() && std::isspace(static_cast<unsigned char>(token[i])))
        ++i;
    bool negative = false;
    // The increment steps over either sign, while the comparison records only a minus.
    if (i < token.size() && (token[i] == '+' || token[i] == '-'))
        negative = token[i++] == '-';
    // Unsigned, because overflow of a signed integer would be undefined. "4294967295" fills all 32
    // bits and comes back as -1.
    std::uint32_t value = 0;
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i)
        value = value * 10u + static_cast<std::uint32_t>(token[i] - '0');
    // Negation is done modulo 2^32 before the cast: "-5" gives value 5, then 4294967291, which
    // becomes -5.
    return static_cast<std::int32_t>(negative ? 0u - value : value);
}

// An unsigned hexadecimal number with an optional "0x"; 0 without digits.
std::uint32_t LayoutHex(const std::string& token)
{
    std::size_t i = 0;
    while (i < token.size() && std::isspace(static_cast<unsigned char>(token[i])))
        ++i;
    // Both prefix characters must be present, so a lone "0" is still read as a digit. "0x" with
    // nothing after it yields 0.
    if (i + 1 < token.size() && token[i] == '0' && (token[i + 1] == 'x' || token[i + 1] == 'X'))
        i += 2;
    std::uint32_t value = 0;
    // Beyond eight digits the highest ones are shifted out, so "1ff000000" reads as 0xff000000.
    for (; i < token.size() && std::isxdigit(static_cast<unsigned char>(token[i])); ++i) {
        // Lower-casing first lets one subtraction serve both cases: 'F' becomes 'f', and 'f' - 'a'
        // + 10 is 15.
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(token[i])));
        value = value * 16u + static_cast<std::uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    return value;
}

// Horizontal and vertical alignment words; -1 for another word.
std::int32_t HorizontalAlignOf(const std::string& word)
{
    if (word == "left")
        return kAlignNear;
    if (word == "center")
        return kAlignCentre;
    if (word == "right")
        return kAlignFar;
    if (word == "inverse")
        return kAlignInverse;
    // Callers test for a result of 0 or more, so an unknown word leaves the alignment set so far
    // as it was.
    return -1;
}

// Takes the second word of a "position" key. "left" and "right" are unknown here, just as "top"
// and "bottom" are unknown to the horizontal version.
std::int32_t VerticalAlignOf(const std::string& word)
{
    if (word == "top")
        return kAlignNear;
    if (word == "center")
        return kAlignCentre;
    if (word == "bottom")
        return kAlignFar;
    if (word == "inverse")
        return kAlignInverse;
    return -1;
}

// A state word of the table, or the low 8 bits of the token read as a number.
struct LayoutStateWord {
    const char* word;
    std::int32_t state;
};

// Looks for the word in the given table first, so the same code serves picture states, title
// states and member classes.
std::int32_t LayoutStateOf(const std::string& token, const LayoutStateWord* words, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (token == words[i].word)
            return words[i].state;
    }
    // The fallback accepts numeric states: "3" gives 3, "258" gives 2 and "-1" gives 255. A
    // misspelt word has no digits and therefore becomes state 0 without a message.
    return LayoutInt(token) & 0xff;
}

// Words for the "key" value of an "<image>" block, compared case-sensitively. The title words
// below are a separate list, and a word of one list is not known to the other.
constexpr LayoutStateWord kLayoutImageStates[] = {
    {"none", kImageNone}, {"over", kImageOver},   {"down", kImageDown},   {"disable", kImageDisable}, {"check", kImageCheck},
    {"plus", kImagePlus}, {"minus", kImageMinus}, {"tab1", kImageTab1}, {"tab2", kImageTab2},
};

constexpr LayoutStateWord kLayoutTitleStates[] = {
    {"none", kTitleNone},   {"over", kTitleOver}, {"down", kTitleDown}, {"disable", kTitleDisable},
    {"check", kTitleCheck}, {"title", kTitleTitle}, {"head", kTitleHead}, {"sub", kTitleSub},
    {"unknown", kTitleUnknown}, {"finish", kTitleFinish}, {"complete", kTitleComplete},
};

// The member classes of a slot's class pictures.
constexpr LayoutStateWord kLayoutClassWords[] = {
    {"swordman", 0}, {"archeress", 1}, {"sorceress", 2}, {"summoner", 3},
};

// The pictures that nested blocks hand to the control being built, each at its block's closing
// tag, before the control is created; for any other control a picture is dropped.
// A slot's picture of a member class, from "<classimage>".
void HandClassImage(IControl* control, std::int32_t classType, const ImageInfo& image)
{
    // The cast yields null both for a control of another class and for a control that could not be
    // created, so callers need no check of their own.
    if (auto* slot = dynamic_cast<Control::SlotCtrl*>(control))
        slot->AddClassImage(static_cast<std::uint32_t>(classType), image);
}

// A party state's picture of a state key, from "<stateimage>".
void HandStateImage(IControl* control, std::int32_t key, const ImageInfo& image)
{
    if (auto* state = dynamic_cast<Control::PartyState*>(control))
        state->AddStateImage(key, image);
}

// A combo box's named picture, from an "<image>" of "<nodeinfo>".
void HandComboImage(IControl* control, const std::string& name, const ImageInfo& image)
{
    if (auto* combo = dynamic_cast<Control::ComboBox*>(control))
        combo->AddImage(name, image);
}

// The text of the text table for a category and code; empty without a table.
std::string LayoutText(const std::string& category, const std::string& code)
{
    // The text table is looked up on each call, so texts are fixed at the moment the layout is
    // read.
    auto* texts = Framework::DriverKernel::Table::IStringRep::ms_pInstance;
    if (texts == nullptr)
        return {};
    // The category fills the upper 16 bits and the code is added below it: category "2" and code
    // "5" give 2 * 65536 + 5 = 131077. A code above 65535 would carry into the category.
    const auto id = static_cast<std::uint32_t>(LayoutInt(category)) * 0x10000u + static_cast<std::uint32_t>(LayoutInt(code));
    return texts->GetText(0, id);
}

// The tokens of a layout, in reading order, taken from the front.
using TokenQueue = std::deque<std::string>;

// The reading of one Build: the token queue and the layouts appended to it.
class LayoutReader {
public:
    explicit LayoutReader(const std::vector<std::string>& lines) { Append(lines); }

    // Meant to be called once per reader, since it consumes the queue. Gives null when there is no
    // "<window>" token or no window could be created.
    IWindow* ReadWindow();

private:
    // Adds at the back, so a child layout's tokens come after everything that is already waiting.
    void Append(const std::vector<std::string>& lines)
    {
        // One buffer is reused for all lines and therefore has to be cleared before each. Line
        // ends leave no trace in the queue, so a key and its values may stand on different lines.
        std::vector<std::string> tokens;
        for (const std::string& line : lines) {
            tokens.clear();
            Util::TokenizeLine(line, tokens);
            m_Queue.insert(m_Queue.end(), tokens.begin(), tokens.end());
        }
    }

    // Takes the front token, or gives an empty string once the queue is dry. A layout cut off in
    // the middle thus still finishes: missing numbers read as 0 and missing "true" words as false.
    std::string Pop()
    {
        if (m_Queue.empty())
            return {};
        std::string token = std::move(m_Queue.front());
        m_Queue.pop_front();
        return token;
    }

    void LoadChild(const std::string& name);
    // Reads one block whose opening tag has already been popped, including its closing tag. The
    // parent may be null, and depth is 1 directly below the window.
    void ReadControl(const LayoutTag& tag, IControl::IComposite* parent, int depth);
    void SkipBlock(const LayoutTag& tag);
    // True means the key was known and its values were popped. False means nothing was popped, so
    // the key can be offered to the next reader.
    bool ReadCommonKey(const std::string& key, ControlDesc& desc);
    template <typename KeyValue>
    void ReadPicture(const char* close, ImageInfo& image, KeyValue keyValue);
    // Returns the state the picture is for, and fills the picture itself through the reference.
    std::int32_t ReadImage(ImageInfo& image);
    std::int32_t ReadTitle(TitleInfo& title);
    // Follows the same contract as ReadCommonKey. The check mark travels through its own reference
    // because it is set on the button after creation and is not part of the property.
    bool ReadOwnKey(const LayoutTag& tag, const std::string& key, ControlProperty& property, bool& checked);
    bool ReadNestedBlock(const LayoutTag& tag, const std::string& key, ControlProperty& property, IControl* control);
    void ReadBox(std::array<std::int32_t, 4>& box);
    void ReadComboNodes(IControl* control, ControlProperty::ComboBox& combo);
    void ReadComboItems(ControlProperty::ComboBox& combo);

    // Besides popping, readers may push a token back to the front, which is how a tag seen by one
    // loop is left for the next.
    TokenQueue m_Queue;
    // Names of child layouts already requested. It keeps layouts that name each other, or
    // themselves, from growing the queue without end.
    std::set<std::string> m_Loaded;
};

// Reached from the window's key loop only. The content is not read at once but queued behind the
// tokens still waiting.
void LayoutReader::LoadChild(const std::string& name)
{
    // The name is recorded before loading, so a name that fails to load is not tried again for
    // this window either.
    if (!m_Loaded.insert(name).second) {
        Util::FormatDebug("Layout %s is loaded twice by one window; the repeat is skipped", name.c_str());
        return;
    }
    Framework::ResManager::Resource::Units::Script* script = ScriptResource::Load(name);
    if (script == nullptr)
        return;
    Append(script->GetLines());
    // The lines have been copied into the queue as tokens by now, so the script can be given back.
    // Each successful load is paired with this one release.
    Framework::ResManager::IResource::IRepository::ms_pInstance->Release(script);
}

IWindow* LayoutReader::ReadWindow()
{
    // Drops everything in front of the first "<window>". Running dry here means there is no window
    // to build.
    for (;;) {
        if (m_Queue.empty())
            return nullptr;
        if (Pop() == "<window>")
            break;
    }
    IWindow::IFactory* factory = IWindow::IFactory::ms_pInstance;
    IWindow* window = factory != nullptr ? factory->CreateWindow() : nullptr;
    if (window == nullptr)
        return nullptr;

    // Collects the window's own keys, which must all be known before Create is called below. Keys
    // that follow the first control tag are no longer applied.
    WindowDesc desc;
    while (!m_Queue.empty()) {
        const std::string key = Pop();
        if (FindLayoutTag(key) != nullptr) {
            // The tag goes back to the front so that the control loop below still finds it and
            // builds the first control.
            m_Queue.push_front(key);
            break;
        }
        if (key == "</window>")
            break;
        if (key == "name") {
            desc.name = Pop();
        } else if (key == "enable") {
            // Only the exact word "true" switches a flag on. "True", "1" or a missing value all
            // mean false.
            desc.state.enabled = Pop() == "true";
        } else if (key == "visible") {
            desc.state.visible = Pop() == "true";
        } else if (key == "modal") {
            desc.modal = Pop() == "true";
        } else if (key == "layer") {
            desc.state.layer = LayoutInt(Pop());
        } else if (key == "alwaysontop") {
            // Writes the same field as "layertype", so the later of the two keys wins.
            // "alwaysontop false" sets the normal layer even if a layer type was given earlier.
            desc.state.layerType = Pop() == "true" ? kLayerTop : kLayerNormal;
        } else if (key == "layertype") {
            // Lower-cased, so "Top" and "TOP" work here, unlike the other keyword values. Any
            // other word selects the normal layer.
            std::string word = Pop();
            for (char& c : word)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            desc.state.layerType = word == "bottom" ? kLayerBottom
                                   : word == "top"  ? kLayerTop
                                   : word == "system" ? kLayerSystem
                                                      : kLayerNormal;
        } else if (key == "position") {
            // Both words are popped before either is judged, so an unknown horizontal word does
            // not shift the reading of the vertical one.
            const std::int32_t horizontal = HorizontalAlignOf(Pop());
            const std::int32_t vertical = VerticalAlignOf(Pop());
            if (horizontal >= 0)
                desc.state.horizontalAlign = horizontal;
            if (vertical >= 0)
                desc.state.verticalAlign = vertical;
        } else if (key == "rect" || key == "titlerect") {
            // The four numbers are stored as edges exactly as given. A control's "rect" differs:
            // its last two numbers are a width and a height.
            Rect& rect = key == "rect" ? desc.state.rect : desc.title;
            rect.left = LayoutInt(Pop());
            rect.top = LayoutInt(Pop());
            rect.right = LayoutInt(Pop());
            rect.bottom = LayoutInt(Pop());
        } else if (key == "loadchild") {
            LoadChild(Pop());
        }
    }
    // Comes before the control loop, since that loop attaches controls to the composite of this
    // window.
    window->Create(desc);

    // Reads the controls up to the next "</window>". If the key loop already stopped at one,
    // having met no control, this loop goes on with what follows it, such as the queued tokens of
    // child layouts.
    while (!m_Queue.empty()) {
        const std::string token = Pop();
        // Every top-level control starts at depth 1. Tokens that are neither a control tag nor the
        // window's end are dropped.
        if (const LayoutTag* tag = FindLayoutTag(token))
            ReadControl(*tag, window->GetComposite(), 1);
        else if (token == "</window>")
            break;
    }
    return window;
}

// Runs before the tag's own keys, so a word handled here can't be given another meaning by a
// single control type.
bool LayoutReader::ReadCommonKey(const std::string& key, ControlDesc& desc)
{
    if (key == "id") {
        desc.name = Pop();
    } else if (key == "enable") {
        desc.enabled = Pop() == "true";
    } else if (key == "visible") {
        desc.visible = Pop() == "true";
    } else if (key == "layer") {
        desc.layer = LayoutInt(Pop());
    } else if (key == "border") {
        desc.border = Pop() == "true";
    } else if (key == "rect") {
        const std::int32_t x = LayoutInt(Pop());
        const std::int32_t y = LayoutInt(Pop());
        const std::int32_t w = LayoutInt(Pop());
        const std::int32_t h = LayoutInt(Pop());
        desc.rect.left = x;
        desc.rect.top = y;
        // The third and fourth numbers are sizes. "rect 10 20 100 30" gives right 110 and bottom
        // 50, but on an inverse axis the number is kept as given, so right would stay 100.
        desc.rect.right = desc.horizontalAlign == kAlignInverse ? w : WrapAdd(x, w);
        desc.rect.bottom = desc.verticalAlign == kAlignInverse ? h : WrapAdd(y, h);
    } else if (key == "position") {
        const std::int32_t horizontal = HorizontalAlignOf(Pop());
        const std::int32_t vertical = VerticalAlignOf(Pop());
        if (horizontal >= 0)
            desc.horizontalAlign = horizontal;
        if (vertical >= 0)
            desc.verticalAlign = vertical;
        // Makes "rect" followed by an inverse "position" agree with the opposite order. With left
        // 10 and right 110, the addition made by "rect" is undone and right becomes 100. The
        // vertical axis does the same below.
        if (desc.horizontalAlign == kAlignInverse)
            desc.rect.right = WrapSubtract(desc.rect.right, desc.rect.left);
        if (desc.verticalAlign == kAlignInverse)
            desc.rect.bottom = WrapSubtract(desc.rect.bottom, desc.rect.top);
    } else {
        return false;
    }
    return true;
}

// The keys of a picture block up to its closing tag: "color", "screen" and "index" into the image,
// the value of "key" to keyValue; any other token is skipped.
template <typename KeyValue>
void LayoutReader::ReadPicture(const char* close, ImageInfo& image, KeyValue keyValue)
{
    while (!m_Queue.empty()) {
        const std::string key = Pop();
        if (key == close)
            break;
        // What "key" means depends on the block: a picture state, a member class, a party state
        // number or a free name. The caller supplies the reading, and with several keys its last
        // call decides.
        if (key == "key") {
            keyValue(Pop());
        } else if (key == "color") {
            image.color = LayoutHex(Pop());
        } else if (key == "screen") {
            // The name is popped before the table is looked up, so the queue stays in step even
            // without a table, when the id becomes 0.
            const std::string name = Pop();
            auto* names = Framework::DollStage::IImageTable::IImageString::ms_pInstance;
            image.imageId = names != nullptr ? static_cast<std::int32_t>(names->GetOrAddId(name)) : 0;
        } else if (key == "index") {
            image.index = LayoutInt(Pop());
        }
    }
}

std::int32_t LayoutReader::ReadImage(ImageInfo& image)
{
    // A block without a "key" is the picture of the plain state.
    std::int32_t state = kImageNone;
    // Only the colour is reset. The image id and index keep what the caller's record held, so a
    // block may leave out what it shares with the block before it.
    image.color = 0;
    ReadPicture("</image>", image, [&state](const std::string& value) {
        state = LayoutStateOf(value, kLayoutImageStates, std::size(kLayoutImageStates));
    });
    return state;
}

std::int32_t LayoutReader::ReadTitle(TitleInfo& title)
{
    std::int32_t state = kTitleNone;
    // Position and line mode start afresh for each block, while font, colour and text keep the
    // values already in the record. That matters when one record serves several blocks.
    title.x = 1;
    title.y = 1;
    title.multiline = false;
    while (!m_Queue.empty()) {
        const std::string key = Pop();
        if (key == "</title>")
            break;
        if (key == "state") {
            state = LayoutStateOf(Pop(), kLayoutTitleStates, std::size(kLayoutTitleStates));
        } else if (key == "color") {
            title.color = LayoutHex(Pop());
        } else if (key == "fontIndex") {
            title.font = LayoutInt(Pop());
        } else if (key == "position") {
            title.x = LayoutInt(Pop());
            title.y = LayoutInt(Pop());
        } else if (key == "text") {
            // "text" and "text2" fill the same field, so the later one wins.
            title.text = Pop();
        } else if (key == "text2") {
            // Popped in a statement of its own because the order in which function arguments are
            // evaluated is not fixed. Two pops in one call could swap category and code.
            const std::string category = Pop();
            title.text = LayoutText(category, Pop());
        }
    }
    return state;
}

// The tag's own keys: true when the key was one.
bool LayoutReader::ReadOwnKey(const LayoutTag& tag, const std::string& key, ControlProperty& property,
                              bool& checked)
{
    // "left" and every unknown word give 0.
    const auto alignOf = [](const std::string& word) -> std::uint8_t {
        return word == "center" ? 1 : word == "right" ? 2 : 0;
    };
    // Keeps the low 8 bits, so 256 becomes 0 and -1 becomes 255.
    const auto byteOf = [](std::int32_t value) { return static_cast<std::uint8_t>(value); };
    // Each case tests the key before popping, so a false result leaves the queue untouched. The
    // caller then drops just the key, and its value is read as the next key.
    switch (tag.type) {
    case IControl::kPanel:
        if (key == "moveable")
            property.panel.moveable = Pop() == "true";
        else if (key == "noneimage")
            property.panel.hoverImage = Pop() == "true";
        else if (key == "intersect")
            property.intersectable = Pop() == "true";
        else
            return false;
        return true;
    case IControl::kButton:
    case IControl::kEmotiButton:
        // An emoti button shares the button block but takes only "type" and "tooltip". The
        // remaining keys are limited to plain buttons by the tag test.
        if (key == "type")
            property.button.type = byteOf(LayoutInt(Pop()));
        else if (key == "tooltip")
            property.button.tooltip = Pop();
        else if (tag.type == IControl::kButton && key == "check")
            checked = Pop() == "true";
        else if (tag.type == IControl::kButton && key == "multiline")
            property.button.multiline = Pop() == "true";
        else if (tag.type == IControl::kButton && key == "sound")
            property.button.sound = byteOf(LayoutInt(Pop()));
        else
            return false;
        return true;
    case IControl::kEdit:
        // Only the low 16 bits are kept, so 65535 is the largest usable length and 65536 would
        // become 0.
        if (key == "maxlength")
            property.edit.maxLength = static_cast<std::uint16_t>(LayoutInt(Pop()));
        else if (key == "font_type")
            property.edit.fontType = byteOf(LayoutInt(Pop()));
        else if (key == "input_type")
            property.edit.inputType = byteOf(LayoutInt(Pop()));
        else if (key == "align")
            property.edit.align = alignOf(Pop());
        else if (key == "init_text")
            property.edit.initText = Pop();
        else if (key == "color")
            property.edit.textColor = LayoutHex(Pop());
        else if (key == "passwd")
            property.edit.password = Pop() == "true";
        else if (key == "multiline")
            property.edit.multiline = Pop() == "true";
        else
            return false;
        return true;
    case IControl::kProcessBar:
        if (key != "maxsize")
            return false;
        property.processBar.maxSize = LayoutInt(Pop());
        return true;
    case IControl::kVScroll:
        if (key == "maxvalue")
            property.vscroll.maxValue = LayoutInt(Pop());
        else if (key == "buttontick")
            property.vscroll.buttonTick = LayoutInt(Pop());
        else
            return false;
        return true;
    case IControl::kTreeCtrl:
    case IControl::kListBox: {
        // Both types have the same three size keys but separate property blocks. The flag picks
        // the field that is assigned, and also limits "btnsize" to the tree.
        const bool tree = tag.type == IControl::kTreeCtrl;
        if (key == "nodewidth")
            (tree ? property.tree.nodeWidth : property.listBox.nodeWidth) = LayoutInt(Pop());
        else if (key == "nodeheight")
            (tree ? property.tree.nodeHeight : property.listBox.nodeHeight) = LayoutInt(Pop());
        else if (key == "offset")
            (tree ? property.tree.offset : property.listBox.offset) = LayoutInt(Pop());
        else if (tree && key == "btnsize")
            property.tree.buttonSize = LayoutInt(Pop());
        else
            return false;
        return true;
    }
    case IControl::kTextBox:
        if (key == "lineheight") {
            property.textBox.lineHeight = LayoutInt(Pop());
        } else if (key == "margin") {
            property.textBox.marginX = LayoutInt(Pop());
            property.textBox.marginY = LayoutInt(Pop());
        } else if (key == "color") {
            property.textBox.textColor = LayoutHex(Pop());
        } else if (key == "fonttype") {
            property.textBox.fontType = LayoutInt(Pop());
        } else if (key == "input_type") {
            property.textBox.inputType = byteOf(LayoutInt(Pop()));
        } else if (key == "autoline") {
            property.textBox.autoLine = Pop() == "true";
        } else if (key == "inputmode") {
            property.textBox.inputMode = Pop() == "true";
        } else if (key == "maxlength") {
            property.textBox.maxLength = static_cast<std::uint16_t>(LayoutInt(Pop()));
        } else if (key == "buttonwidth") {
            property.textBox.buttonWidth = LayoutInt(Pop());
        } else if (key == "chattype") {
            // Unlike the "true" flags, anything other than "0" switches this on, even an empty
            // token from a dry queue.
            property.textBox.chatType = Pop() != "0";
        } else {
            return false;
        }
        return true;
    case IControl::kLabel:
        if (key == "multiline")
            property.label.multiline = Pop() == "true";
        else if (key == "align")
            property.label.align = alignOf(Pop());
        else if (key == "intersect")
            property.intersectable = Pop() == "true";
        else
            return false;
        return true;
    case IControl::kPartyState:
        if (key != "maxstate")
            return false;
        property.partyState.maxState = byteOf(LayoutInt(Pop()));
        return true;
    case IControl::kItemSlot:
        if (key != "cellsize")
            return false;
        property.itemSlot.cellWidth = LayoutInt(Pop());
        property.itemSlot.cellHeight = LayoutInt(Pop());
        return true;
    case IControl::kTabButton:
        if (key != "type")
            return false;
        // Despite its name this key takes the word "true", not a number as a button's "type" does.
        property.tab.type = Pop() == "true";
        return true;
    case IControl::kItem:
        if (key == "cellsize") {
            property.item.cellWidth = LayoutInt(Pop());
            property.item.cellHeight = LayoutInt(Pop());
        } else if (key == "moveable") {
            property.item.moveable = Pop() == "true";
        } else if (key == "type") {
            // The value replaces the key: a value that is itself a keyword is handled as one.
            const std::string value = Pop();
            property.item.type = value == "suit" ? 1 : 0;
            // Protects the block structure when the value is missing. In "type </item>" the
            // closing tag is popped as the value, gives type 0 and goes back to the front, so the
            // item still ends there. Any other word is consumed.
            if (value == tag.close || value == "<image>" || FindLayoutTag(value) != nullptr)
                m_Queue.push_front(value);
        } else {
            return false;
        }
        return true;
    case IControl::kSlideBar:
        if (key == "min") {
            property.slideBar.minimum = LayoutInt(Pop());
        } else if (key == "max") {
            property.slideBar.maximum = LayoutInt(Pop());
        } else if (key == "minmaxpos") {
            property.slideBar.minimumPosition = LayoutInt(Pop());
            property.slideBar.maximumPosition = LayoutInt(Pop());
        } else {
            return false;
        }
        return true;
    // Slots, skill trees, quick slots and combo boxes have no single-value keys. What a slot or
    // combo box adds comes as nested blocks.
    default:
        return false;
    }
}

// Four numbers stored as given: x, y, width and height.
void LayoutReader::ReadBox(std::array<std::int32_t, 4>& box)
{
    // The reference writes straight into the property. No edges are computed, so width and height
    // remain sizes.
    for (std::int32_t& value : box)
        value = LayoutInt(Pop());
}

// The blocks nested in the keys of single tags; true when the key opened one, which is then read
// up to its closing tag (or the end of the queue).
bool LayoutReader::ReadNestedBlock(const LayoutTag& tag, const std::string& key, ControlProperty& property,
                                   IControl* control)
{
    // Each block is tied to one control type. Under another tag its opening word is unknown, and
    // its contents are then read as if they were keys of the control itself.
    if (tag.type == IControl::kSlotCtrl && key == "<classimage>") {
        ImageInfo image;
        // Without a "key" the picture goes to class 0, the first word of the class table.
        std::int32_t classType = 0;
        ReadPicture("</classimage>", image, [&classType](const std::string& value) {
            classType = LayoutStateOf(value, kLayoutClassWords, std::size(kLayoutClassWords));
        });
        HandClassImage(control, classType, image);
        return true;
    }
    if (tag.type == IControl::kPartyState && key == "<stateimage>") {
        ImageInfo image;
        std::int32_t state = 0;
        // A plain number rather than a state word, and not cut to 8 bits as LayoutStateOf would
        // do.
        ReadPicture("</stateimage>", image, [&state](const std::string& value) { state = LayoutInt(value); });
        HandStateImage(control, state, image);
        return true;
    }
    if (tag.type == IControl::kComboBox && key == "<nodeinfo>") {
        ReadComboNodes(control, property.comboBox);
        return true;
    }
    if (tag.type == IControl::kComboBox && key == "<iteminfo>") {
        ReadComboItems(property.comboBox);
        return true;
    }
    return false;
}

// "<nodeinfo>": the drop button's and the selected item's boxes, and the named pictures, whose
// "key" is a free word.
void LayoutReader::ReadComboNodes(IControl* control, ControlProperty::ComboBox& combo)
{
    while (!m_Queue.empty()) {
        const std::string key = Pop();
        if (key == "</nodeinfo>")
            break;
        if (key == "btnrect") {
            ReadBox(combo.buttonBox);
        } else if (key == "selrect") {
            ReadBox(combo.selectedBox);
        } else if (key == "<image>") {
            // Image and name are fresh for each block, so unlike a control's own pictures nothing
            // carries over. A block without a "key" is handed on under an empty name.
            ImageInfo image;
            std::string name;
            ReadPicture("</image>", image, [&name](const std::string& value) { name = value; });
            HandComboImage(control, name, image);
        }
    }
}

// "<iteminfo>": the items' box and the item records; "<item>" here opens a record, not a control.
void LayoutReader::ReadComboItems(ControlProperty::ComboBox& combo)
{
    while (!m_Queue.empty()) {
        const std::string key = Pop();
        if (key == "</iteminfo>")
            break;
        if (key == "rect") {
            // This loop must consume the record tags itself. Left to ReadControl, "<item>" would
            // match the tag table and start an item control.
            ReadBox(combo.itemBox);
        } else if (key == "<item>") {
            ComboItem item;
            while (!m_Queue.empty()) {
                const std::string itemKey = Pop();
                if (itemKey == "</item>")
                    break;
                if (itemKey == "index") {
                    item.index = LayoutInt(Pop());
                } else if (itemKey == "data") {
                    item.data = LayoutInt(Pop());
                } else if (itemKey == "string") {
                    // Popped ahead of the call so that the category is certain to be taken before
                    // the code.
                    const std::string category = Pop();
                    item.text = LayoutText(category, Pop());
                } else if (itemKey == "text") {
                    item.text = Pop();
                }
            }
            // The record is added even if it held no keys or the queue ended inside it. Items keep
            // the order of the layout.
            combo.items.push_back(std::move(item));
        }
    }
}

// Discards a block whose opening tag is already consumed, so that reading resumes right after its
// matching end.
void LayoutReader::SkipBlock(const LayoutTag& tag)
{
    // Starts at 1 for the tag already popped. A panel inside a skipped panel moves the count 1, 2,
    // 1, 0, so the inner closing tag does not end the skipping early. Other tags need no counting.
    int open = 1;
    while (!m_Queue.empty() && open > 0) {
        const std::string token = Pop();
        if (token == tag.open)
            ++open;
        else if (token == tag.close)
            --open;
    }
}

void LayoutReader::ReadControl(const LayoutTag& tag, IControl::IComposite* parent, int depth)
{
    // Bounds the recursion. The tokens are still consumed, so the enclosing block goes on
    // correctly with its next child.
    if (depth > Builder::kMaxDepth) {
        Util::FormatDebug("A layout block %s nests deeper than %d blocks; it is skipped", tag.open, Builder::kMaxDepth);
        SkipBlock(tag);
        return;
    }
    IControl::IFactory* factory = IControl::IFactory::ms_pInstance;
    if (factory == nullptr) {
        SkipBlock(tag);
        return;
    }
    IControl::IComposite* composite = factory->CreateComposite();
    // The control may be null and is tested before each use. The composite is made and attached
    // regardless, so the block's children still have a parent.
    IControl* control = factory->CreateControl(tag.type);

    ControlDesc desc;
    ControlProperty property;
    // Defaults go in before any key is read, so a key in the layout overrides them and an absent
    // key leaves them standing.
    switch (tag.type) {
    case IControl::kTreeCtrl:
        property.tree.nodeWidth = 100;
        property.tree.nodeHeight = 20;
        property.tree.offset = 5;
        property.tree.buttonSize = 12;
        break;
    case IControl::kProcessBar:
        property.processBar.maxSize = 100;
        break;
    case IControl::kTextBox:
        property.textBox.marginX = 5;
        property.textBox.marginY = 5;
        property.textBox.lineHeight = 20;
        property.textBox.fontType = 2;
        property.textBox.buttonWidth = 50;
        // The largest value the 16-bit field can hold.
        property.textBox.maxLength = 0xffff;
        property.textBox.textColor = 0xff000000;
        break;
    case IControl::kItemSlot:
        property.itemSlot.cellWidth = 32;
        property.itemSlot.cellHeight = 32;
        break;
    case IControl::kItem:
        property.item.cellWidth = 32;
        property.item.cellHeight = 32;
        // No layout key changes these two, so an item built here spans one cell each way.
        property.item.cellsAcross = 1;
        property.item.cellsDown = 1;
        break;
    case IControl::kListBox:
        property.listBox.nodeWidth = 100;
        property.listBox.nodeHeight = 20;
        property.listBox.offset = 5;
        break;
    default:
        break;
    }
    TitleInfo controlTitle;
    bool hasTitle = false;
    bool checked = false; // "check true": the button starts checked
    // Declared outside the loop on purpose: ReadImage resets only the colour. If the first block
    // gives "screen" and index 4 and the second only a key and index 5, the second picture uses
    // the same screen.
    ImageInfo image;

    while (!m_Queue.empty()) {
        const std::string key = Pop();
        // The key part ends at the first child or at the control's own closing tag. Either is put
        // back for the child loop below, so own keys written after a child are not read.
        if (FindLayoutTag(key) != nullptr || key == tag.close) {
            m_Queue.push_front(key);
            break;
        }
        if (ReadCommonKey(key, desc))
            continue;
        if (key == "<image>" && tag.images != LayoutImages::kNone) {
            const std::int32_t state = ReadImage(image);
            switch (tag.images) {
            case LayoutImages::kPanel:
                // emplace keeps the first picture of a state, while the base image takes the last
                // block. With two blocks for "over", the map holds the first and the base image
                // the second.
                property.panel.images.emplace(state, image);
                property.image = image;
                break;
            case LayoutImages::kButton:
                property.button.images.emplace(state, image);
                break;
            case LayoutImages::kTree:
                property.tree.images.emplace(state, image);
                break;
            case LayoutImages::kSlot:
                property.slot.images.emplace(state, image);
                break;
            case LayoutImages::kTab:
                property.tab.images.emplace(state, image);
                break;
            case LayoutImages::kList:
                property.listBox.images.emplace(state, image);
                break;
            // Tags that store only a base image: the state is dropped and the last block wins.
            default:
                property.image = image;
                break;
            }
            continue;
        }
        if (key == "<title>" && tag.titles != LayoutTitles::kNone) {
            if (tag.titles == LayoutTitles::kControl) {
                // The same record is passed for each block, so font, colour and text that a later
                // block omits are inherited from the earlier one.
                ReadTitle(controlTitle);
                hasTitle = true;
                continue;
            }
            // A new record for each block, so here nothing is inherited between states.
            TitleInfo title;
            const std::int32_t state = ReadTitle(title);
            TitleStateMap& titles = tag.titles == LayoutTitles::kButton ? property.button.titles
                                    : tag.titles == LayoutTitles::kTree ? property.tree.titles
                                    : tag.titles == LayoutTitles::kList ? property.listBox.titles
                                                                        : property.textBox.titles;
            titles.emplace(state, title);
            // The state whose title also becomes the control's title: "none" for the button kinds,
            // "title" for trees and lists. If the state appears twice, the map keeps the first
            // block and the control title takes the last.
            const std::int32_t controlState = tag.titles == LayoutTitles::kButton ? kTitleNone : kTitleTitle;
            if (tag.titles != LayoutTitles::kTextBox && state == controlState) {
                controlTitle = title;
                hasTitle = true;
            }
            continue;
        }
        // A token that neither reader knows is dropped on its own.
        if (!ReadNestedBlock(tag, key, property, control))
            ReadOwnKey(tag, key, property, checked);
    }

    composite->Create(desc);
    // A null parent means the window has no root composite. The block is still built and read to
    // its end, and its composite is destroyed at the bottom of this method.
    if (parent != nullptr)
        AttachComposite(parent, composite);
    if (control != nullptr) {
        // A scroll bar is bound before it is created.
        const bool boundFirst = tag.type == IControl::kVScroll;
        if (boundFirst)
            composite->SetControl(control);
        // The control is given its composite before Create in either order, whereas the composite
        // learns of the control before Create only for a scroll bar.
        control->SetComposite(composite);
        control->Create(desc.name, {});
        if (hasTitle)
            control->SetTitle(controlTitle);
        if (!boundFirst)
            composite->SetControl(control);
    }

    // Children are read once this control exists and its composite is attached. A child of the
    // same kind consumes its own closing tag, so the first one seen here belongs to this block.
    while (!m_Queue.empty()) {
        const std::string token = Pop();
        if (token == tag.close)
            break;
        if (const LayoutTag* child = FindLayoutTag(token))
            ReadControl(*child, composite, depth + 1);
    }

    // A combo box has no "intersect" key, so the default of ControlProperty decides for it. Panels
    // and labels can set the flag.
    const bool intersectMessage = (tag.type == IControl::kPanel || tag.type == IControl::kLabel ||
                                   tag.type == IControl::kComboBox) && !property.intersectable;
    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    // Copied to a plain number here, so the messages below carry the id and not a pointer to the
    // composite.
    const auto panelId = static_cast<std::uint32_t>(composite->GetId());
    if (intersectMessage && kernel != nullptr)
        kernel->PostMsg(new Framework::DollStage::Message::Panel::Intersect(panelId, false));
    // The controls that steer through named children find them before they take their property.
    if (auto* scroll = dynamic_cast<Control::VScroll*>(control))
        scroll->InitChildren();
    if (auto* textBox = dynamic_cast<Control::TextBox*>(control))
        textBox->FindScroll();
    if (auto* list = dynamic_cast<Control::ListBox*>(control))
        list->FindScroll();
    if (auto* tree = dynamic_cast<Control::TreeCtrl*>(control))
        tree->FindScroll();
    // The property is complete since the key loop but is applied only now, after the children have
    // been built and looked up.
    if (control != nullptr)
        control->ApplyProperty(property);
    // Posted for each party state, whatever its layout says.
    if (tag.type == IControl::kPartyState && kernel != nullptr)
        kernel->PostMsg(new Framework::DollStage::Message::Panel::Intersect(panelId, false));
    // Being disabled takes precedence: a button with both "enable false" and "check true" is
    // disabled and not checked. Only a plain button can have the check flag set, as ReadOwnKey
    // reads it for no other type.
    if (tag.type == IControl::kButton && !desc.enabled) {
        composite->SetEnable(false);
    } else if (checked) {
        if (auto* button = dynamic_cast<Control::Button*>(control))
            button->SetCheck(true);
    }
    // Must stay the last step, since everything above still uses the composite. Nested blocks were
    // read with this composite as parent.
    if (composite->GetParent() == nullptr)
        factory->DestroyComposite(composite); // nothing to hang it on: the window has no root
}

} // namespace

// Builds the first window found in the lines, or gives null. The reader lives for one call, so the
// record of loaded children starts empty for each window and the same child layout can serve
// several windows.
IWindow* Builder::Build(const std::vector<std::string>& lines)
{
    LayoutReader reader(lines);
    return reader.ReadWindow();
}

} // namespace Framework::UI::Window
