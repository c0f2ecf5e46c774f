#pragma once
// The plain records of the interface: the pictures and texts of a control, the geometry and flags
// of a composite and a window, and the property record that a layout block or a window handler
// fills for one control. Every record is a value: copying one copies its strings, maps and lists.
// Integers are signed 32-bit unless a width is given; colours are ARGB (alpha in the top byte).

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Framework::UI {

// Layout values are read from files: sums, differences and products of positions wrap around as 32-bit
// arithmetic does, never overflow.
inline std::int32_t WrapAdd(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

inline std::int32_t WrapSubtract(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

inline std::int32_t WrapMultiply(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// A rectangle in pixels: left, top, right, bottom, all edges.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    bool operator==(const Rect&) const = default;
};

// One picture of a control.
struct ImageInfo {
    std::uint32_t color = 0;  // tint and alpha
    std::int32_t imageId = 0; // the image table's id of an image name; 0 when none was given
    std::int32_t index = 0;   // the picture within that image

    bool operator==(const ImageInfo&) const = default;
};

// The image states, the keys of an ImageStateMap; any other number 0 to 255 may be used.
enum ImageState : std::int32_t {
    kImageNone = 0,
    kImageOver = 1,
    kImageDown = 2,
    kImageDisable = 3,
    kImageCheck = 4,
    kImagePlus = 6,
    kImageMinus = 7,
    kImageTab1 = 8,
    kImageTab2 = 9,
};

// The text of a control.
struct TitleInfo {
    std::int32_t x = 0; // relative to the control's top-left corner
    std::int32_t y = 0;
    std::string text;
    std::int32_t font = 1;
    std::uint32_t color = 0;
    std::int32_t lineHeight = 1; // line i of a multi-line text is drawn at y + i * lineHeight
    bool multiline = false;      // the text is split into lines at each backslash

    bool operator==(const TitleInfo&) const = default;
};

// The title states, the keys of a TitleStateMap; any other number 0 to 255 may be used.
enum TitleState : std::int32_t {
    kTitleNone = 0,
    kTitleOver = 1,
    kTitleDown = 2,
    kTitleDisable = 3,
    kTitleCheck = 4,
    kTitleTitle = 5,
    kTitleHead = 7,
    kTitleSub = 8,
    kTitleUnknown = 9,
    kTitleFinish = 10,
    kTitleComplete = 11,
};

// A state's picture or text by state. Inserting a state that is present keeps the present value
// (insert and emplace do; operator[] assignment would not and is not used to add one).
using ImageStateMap = std::map<std::int32_t, ImageInfo>;
using TitleStateMap = std::map<std::int32_t, TitleInfo>;

// The alignments of a composite or window on one axis.
enum Align : std::int32_t {
    kAlignNear = 0,    // left or top
    kAlignCentre = 1,
    kAlignFar = 2,     // right or bottom
    kAlignInverse = 3, // the far value is a margin from the base's far edge
};

// The geometry and flags of one composite, as its layout gives them.
struct ControlDesc {
    bool visible = true; // shown when the parent is
    bool enabled = true;
    bool border = true;  // clipped by the parent's clip; false clips by the screen only
    std::int32_t layer = 0; // added to the parent's layer
    Rect rect;              // relative to the alignment base; see Align
    std::int32_t horizontalAlign = kAlignNear;
    std::int32_t verticalAlign = kAlignNear;
    std::string name;

    bool operator==(const ControlDesc&) const = default;
};

// What a composite hands its control: its own desc applied to its parent's state.
struct ControlState {
    bool visible = false;
    bool enabled = false;
    std::int32_t layer = 0;
    Rect rect; // screen pixels
    Rect clip; // the visible part of rect, in screen pixels

    bool operator==(const ControlState&) const = default;

    // The state of a composite of the desc under a parent of the base state (for a window's root,
    // the screen's: visible, enabled, layer 0, rect and clip the screen). Visible and enabled
    // only when the base is too; the layer adds up; the rectangle is placed on each axis by its
    // alignment; the clip is the rectangle cut by the base's clip, or by the screen when the desc
    // has no border (an empty clip keeps its right below its left, or its bottom below its top).
    static ControlState Derive(const ControlDesc& desc, const ControlState& base, const Rect& screen);
    // The base state of a composite without a parent.
    static ControlState Screen(const Rect& screen);
};

// The window's layer types. The window registry's layers span less than the step between two
// types, so a window of one type stands in front of every window of the types below it however
// often those are raised. Under the bottom windows lie the windows that float over the world (the
// name plates and speech bubbles): no layout names that type; their handler gives it.
enum LayerType : std::int32_t {
    kLayerUnder = -0x10000000,
    kLayerBottom = 0,
    kLayerNormal = 0x10000000,
    kLayerTop = 0x20000000,
    kLayerSystem = 0x30000000,
};

// The part of a window's desc that can change while the window is open.
struct WindowState {
    std::int32_t layerType = kLayerNormal;
    std::int32_t horizontalAlign = kAlignNear;
    std::int32_t verticalAlign = kAlignNear;
    bool visible = true;
    bool enabled = true;
    std::int32_t layer = 0; // the window's own layer; the root's is layerType + layer
    Rect rect;              // relative to the screen's alignment base; all four are edges

    bool operator==(const WindowState&) const = default;
};

// A window as its layout's header gives it.
struct WindowDesc {
    std::string name;
    Rect title; // relative to the window's top-left corner: a press here starts a drag
    bool modal = false;
    WindowState state;

    bool operator==(const WindowDesc&) const = default;
};

// The block of a button, an emotion button and (for its titles) a tab button.
struct ButtonProperty {
    TitleStateMap titles;
    ImageStateMap images;
    std::string tooltip;
    std::uint8_t type = 0; // the button's behaviour
    bool multiline = false;
    std::uint8_t sound = 0; // the click sound's number

    bool operator==(const ButtonProperty&) const = default;
};

// The member shown by a party slot.
struct PartyMemberInfo {
    std::uint32_t characterId = 0;
    std::uint32_t level = 0;
    std::uint32_t classType = 0; // 0 swordman, 1 archeress, 2 sorceress, 3 summoner
    std::string name;
    std::string mapName;
    float hitPoints = 0.0f; // the fraction 0.0 to 1.0
    bool available = false;
    std::uint32_t values[2] = {0, 0};
    std::uint8_t bytes[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    ImageStateMap images;
    bool leader = false;
    bool selected = false;
    bool empty = false;
    bool hoverWhenEmpty = false;

    bool operator==(const PartyMemberInfo&) const = default;
};

// One entry of a combo box's list.
struct ComboItem {
    std::int32_t data = 0;
    std::int32_t index = 0;
    std::string text;

    bool operator==(const ComboItem&) const = default;
};

// The properties of one control: a common part and one block for each kind of control. The layout
// reader fills the block of the control's tag and the control's ApplyProperty copies the block it
// needs. The fields marked "reader" get their values from the layout reader before it reads a
// block's keys; a record made elsewhere (a window handler's, to make a control at run time) has
// zeros there.
struct ControlProperty {
    // Every control.
    ImageInfo image;
    bool intersectable = true;

    struct Edit {
        std::uint32_t textColor = 0xff000000;
        std::string initText;
        std::uint16_t maxLength = 10;
        std::uint8_t fontType = 3;
        std::uint8_t inputType = 0;
        std::uint8_t align = 0; // 0 left, 1 centre, 2 right
        bool password = false;
        bool multiline = false;

        bool operator==(const Edit&) const = default;
    } edit;

    struct VScroll {
        std::int32_t maxValue = 0;
        std::int32_t buttonTick = 1;

        bool operator==(const VScroll&) const = default;
    } vscroll;

    struct Tree {
        TitleStateMap titles;
        ImageStateMap images;
        std::int32_t nodeWidth = 0;  // reader: 100
        std::int32_t nodeHeight = 0; // reader: 20
        std::int32_t offset = 0;     // reader: 5
        std::int32_t buttonSize = 0; // reader: 12

        bool operator==(const Tree&) const = default;
    } tree;

    struct ProcessBar {
        std::int32_t maxSize = 0; // reader: 100

        bool operator==(const ProcessBar&) const = default;
    } processBar;

    struct TextBox {
        std::string initText;
        std::int32_t marginX = 0;     // reader: 5
        std::int32_t marginY = 0;     // reader: 5
        std::int32_t lineHeight = 0;  // reader: 20
        std::int32_t fontType = 0;    // reader: 2
        std::int32_t buttonWidth = 0; // reader: 50
        std::uint16_t maxLength = 0;  // reader: 0xffff
        bool inputMode = false;
        bool autoLine = false;
        bool chatType = false;
        std::uint8_t inputType = 0;
        std::uint32_t textColor = 0; // reader: 0xff000000
        TitleStateMap titles;

        bool operator==(const TextBox&) const = default;
    } textBox;

    ButtonProperty button;

    struct Panel {
        bool moveable = false;
        bool hoverImage = false;
        ImageStateMap images;

        bool operator==(const Panel&) const = default;
    } panel;

    struct Slot {
        PartyMemberInfo member;
        ImageStateMap images;

        bool operator==(const Slot&) const = default;
    } slot;

    struct Label {
        bool multiline = false;
        std::uint8_t align = 0; // 0 left, 1 centre, 2 right

        bool operator==(const Label&) const = default;
    } label;

    struct PartyState {
        std::uint8_t maxState = 0;

        bool operator==(const PartyState&) const = default;
    } partyState;

    struct ItemSlot {
        std::int32_t cellWidth = 0;  // reader: 32
        std::int32_t cellHeight = 0; // reader: 32

        bool operator==(const ItemSlot&) const = default;
    } itemSlot;

    struct Tab {
        bool type = true;
        ImageStateMap images;

        bool operator==(const Tab&) const = default;
    } tab;

    struct Item {
        std::int32_t type = 0;       // 1 for "suit"
        std::int32_t cellWidth = 0;  // reader: 32
        std::int32_t cellHeight = 0; // reader: 32
        std::int32_t cellsAcross = 0; // reader: 1
        std::int32_t cellsDown = 0;   // reader: 1
        bool spare = false;
        bool moveable = false;
        std::int32_t itemIndex = 0;

        bool operator==(const Item&) const = default;
    } item;

    struct QuickSlot {
        ImageStateMap images[2];

        bool operator==(const QuickSlot&) const = default;
    } quickSlot;

    struct SlideBar {
        std::int32_t minimum = 0;
        std::int32_t maximum = 0;
        std::int32_t minimumPosition = 0;
        std::int32_t maximumPosition = 0;

        bool operator==(const SlideBar&) const = default;
    } slideBar;

    struct ComboBox {
        // Each box is x, y, width and height.
        std::array<std::int32_t, 4> itemBox{};
        std::vector<ComboItem> items;
        std::array<std::int32_t, 4> buttonBox{};
        std::array<std::int32_t, 4> selectedBox{};

        bool operator==(const ComboBox&) const = default;
    } comboBox;

    struct ListBox {
        TitleStateMap titles;
        ImageStateMap images;
        std::int32_t nodeWidth = 0;  // reader: 100
        std::int32_t nodeHeight = 0; // reader: 20
        std::int32_t offset = 0;     // reader: 5
        std::vector<std::string> rows;

        bool operator==(const ListBox&) const = default;
    } listBox;

    bool operator==(const ControlProperty&) const = default;
};

} // namespace Framework::UI
