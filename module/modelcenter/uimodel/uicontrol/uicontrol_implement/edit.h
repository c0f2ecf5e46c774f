#pragma once
// The tool edit: a single-line text input. It keeps a UTF-8 text with a caret and an input anchor,
// shows the text (or one '*' per byte as a password) through its text child "<name>_Text", draws a
// blinking underline caret through its panel child "<name>Caret", filters typed characters by a
// character type and an optional number range, and takes the input method's composition and
// result texts. Limits count bytes; caret steps, Backspace and Delete take whole characters.

#include <cstdint>
#include <string>
#include <vector>

#include "module/modelcenter/uimodel/uicontrol/uicontrol.h"
#include "module/system/math/uint96.h"

class CUIText;

class CUIEdit final : public CUIControl {
public:
    // Character types.
    static constexpr std::int32_t kAnyCharacter = 0;
    static constexpr std::int32_t kLetters = 1;
    static constexpr std::int32_t kNumber = 2;
    static constexpr std::int32_t kLettersAndDigits = 3;
    // Events raised (second argument 0).
    static constexpr std::int32_t kEnter = 0;
    static constexpr std::int32_t kDropped = 1;
    static constexpr std::int32_t kChanged = 2;
    static constexpr std::int32_t kDefaultLength = 30;
    // The blink: the caret shows for the first 600 ms of each 1200.
    static constexpr std::uint32_t kBlinkHide = 600;
    static constexpr std::uint32_t kBlinkPeriod = 1200;
    // The caret's distance below the text's top.
    static constexpr std::int32_t kCaretDrop = 12;
    // The character whose width a composing caret takes (a Hangul letter).
    static constexpr const char* kComposingReference = "\xE3\x85\x87";

    // The settings of a spin attached to the edit ("addcontrol_..." keys).
    struct SpinSettings {
        Point drawPoint{0, 0};
        Point drawSize{0, 0};
        std::int32_t divisionKind = 0;
        std::int32_t divisionCount = 0;
        CUICtrlImageInfo up;
        CUICtrlImageInfo down;
    };

    CUIEdit(std::int32_t ownerWindowId, const std::string& name) : CUIControl(ownerWindowId, name, CK_EDIT) {}
    // Gives back the second id.
    ~CUIEdit() override;

    // A spin child's step: event 0 adds 1 below the maximum, event 1 takes 1 above the minimum
    // (the text read as a decimal number, written back through ChangeText); taken, also at a
    // bound. Other events go on.
    bool OnChildEvent(const ControlEvent& event) override;
    // Takes the second id.
    void OnCreate() override;
    // Makes the text child and the caret child, shows the text (raising 2) and puts the caret at
    // its end.
    void Apply() override;
    // While enabled and shown: typed characters, Backspace, Enter, Delete, composition and result
    // texts (while focused), the caret blink on the tick, and a dropped left drag that began on
    // the edit (raises 1).
    bool OnOwnMessage(Framework::System::IMessage* message) override;
    // Gaining the focus restarts the blink.
    void SetFocused(bool flag) override;
    // Reaches the text child once it exists, else the edit's own paper.
    void SetColor(bool on, std::uint32_t argb) override;
    // Replaces the text and shows it without an event; the caret and the anchor stay within it.
    void SetTextString(const std::string& text) override;
    // A different text: the caret to its end, then drawn centred on the edit's own paper.
    void SetCenteredText(const std::string& text) override;
    // The edit's keys, then the base keys.
    void ParseScriptLine(const std::vector<std::string>& tokens) override;

    // Replaces the text, caret to its end, shows it and raises 2.
    void ChangeText(const std::string& text);
    // Empties the text, caret and anchor 0, clears the text child; no event.
    void Clear();
    // One whole character left or right; the anchor follows and the blink restarts.
    void MoveCaretLeft();
    void MoveCaretRight();
    // Makes "<name>_spin" from the spin settings and adds it; false when no spin can be made.
    bool AttachSpin();

    const std::string& GetText() const { return m_strText; }
    std::int32_t GetCaret() const { return m_nCaret; }
    std::int32_t GetAnchor() const { return m_nAnchor; }
    std::int32_t GetCaretShift() const { return m_nCaretShift; }
    std::int32_t GetCharType() const { return m_nCharType; }
    std::int32_t GetMaxLength() const { return m_nMaxLength; }
    std::int32_t GetAttribute() const { return m_nAttribute; }
    bool IsPassword() const { return m_bPassword; }
    bool IsAccount() const { return m_bAccount; }
    const SpinSettings& GetSpinSettings() const { return m_Spin; }
    // The text as shown: the text, or one '*' per byte for a password.
    std::string DisplayText() const;

private:
    bool OnChar(std::uint32_t code);
    void Backspace();
    void DeleteAtCaret();
    // Replaces the text from the anchor with the input; a text past the limit drops it again.
    void ReplaceFromAnchor(const std::string& input);
    void OnComposition(const std::string& input);
    void OnResult(const std::string& input);
    void OnTick(std::uint32_t elapsed);
    // Whether a number edit may hold the text.
    bool InRange(const std::string& text) const;
    // Shows the text through the text child and stores it; raises 2 when notify.
    void Refresh(bool notify);
    // The caret panel placed and sized (hidden at size 0).
    void PlaceCaret(Point point, Point size);
    // The width of the text in the edit's font.
    std::int32_t Measure(const std::string& text) const;
    // Caret and anchor within the text.
    void KeepInText();
    CUIText* TextChild() const;
    CUIControl* CaretChild() const;
    void ReadEditKey(const std::vector<std::string>& tokens);

    std::string m_strText;
    std::int32_t m_nCaret = 0;
    std::int32_t m_nAnchor = 0;
    std::uint32_t m_dwBlink = 0;
    bool m_bCaretShown = true;
    std::int32_t m_nCaretShift = 0;
    std::int32_t m_nCharType = kAnyCharacter;
    std::int32_t m_nMaxLength = kDefaultLength;
    UInt96 m_RangeMin;
    UInt96 m_RangeMax;
    std::int32_t m_nAttribute = 0;
    SpinSettings m_Spin;
    bool m_bPassword = false;
    bool m_bWrap = false;
    bool m_bAccount = false;
    std::int32_t m_nSecondId = -1;
};
