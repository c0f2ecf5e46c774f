#pragma once
// The tool UI command table: the names that tool window scripts may use for control kinds, styles,
// image states, image divisions, font types, character types, bar types and move types. A name
// stands for its position in its section of the table file "UI\Com\ui_command.txt"; the file's
// "#uicommand" lines register console words. The table also builds the console lines that describe
// a control's settings.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Framework::System {
class IMessage;
}

class IUICommand {
public:
    virtual ~IUICommand() = default;
    // Takes nothing: false.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;

    // The number a name stands for: its position in its section (exact, case-sensitive); a name
    // the section lacks gives 0 (the font type 4).
    virtual std::int32_t KindIndex(const std::string& name) const = 0;
    virtual std::int32_t StyleIndex(const std::string& name) const = 0;
    virtual std::int32_t StateIndex(const std::string& name) const = 0;
    virtual std::int32_t DrawDivIndex(const std::string& name) const = 0;
    virtual std::int32_t FontTypeIndex(const std::string& name) const = 0;
    virtual std::int32_t CharTypeIndex(const std::string& name) const = 0;
    virtual std::int32_t BarTypeIndex(const std::string& name) const = 0;
    virtual std::int32_t MoveTypeIndex(const std::string& name) const = 0;

    // The name at a position; a position outside the section gives "panel" for kinds, "normal"
    // for states and font types, "none" for the others.
    virtual std::string KindName(std::int32_t number) const = 0;
    virtual std::string StyleName(std::int32_t number) const = 0;
    virtual std::string StateName(std::int32_t number) const = 0;
    virtual std::string DrawDivName(std::int32_t number) const = 0;
    virtual std::string FontTypeName(std::int32_t number) const = 0;
    virtual std::string CharTypeName(std::int32_t number) const = 0;
    virtual std::string BarTypeName(std::int32_t number) const = 0;
    virtual std::string MoveTypeName(std::int32_t number) const = 0;

    // Parses the line through the kernel's console command filter; a line that parses is posted
    // with the id as its sender, one that does not posts nothing.
    virtual void ExecuteLine(std::int32_t id, const std::string& line) = 0;

    // The console lines of a control's settings; the first argument is the control's name.
    virtual std::string MakeAddLine(std::int32_t kind, const std::string& name) const = 0;
    virtual std::string MakeParentLine(const std::string& name, const std::string& parent) const = 0;
    virtual std::string MakeGroupLine(const std::string& name, std::int32_t group) const = 0;
    virtual std::string MakeStyleLine(const std::string& name, std::int32_t style) const = 0;
    virtual std::string MakeImageLine(const std::string& name, const std::string& states, const std::string& texture,
                                      std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) const = 0;
    virtual std::string MakeImageStateLine(const std::string& name, std::int32_t state) const = 0;
    virtual std::string MakeColorLine(const std::string& name, bool on, std::int32_t a, std::int32_t r, std::int32_t g,
                                      std::int32_t b) const = 0;
    virtual std::string MakeDrawDivLine(const std::string& name, std::int32_t division, std::int32_t count) const = 0;
    virtual std::string MakeDrawSizeLine(const std::string& name, std::int32_t width, std::int32_t height) const = 0;
    virtual std::string MakeDrawPointLine(const std::string& name, std::int32_t x, std::int32_t y) const = 0;
    virtual std::string MakeTextLine(const std::string& name, std::int32_t x, std::int32_t y, const std::string& text) const = 0;
    virtual std::string MakeTextFontLine(const std::string& name, std::int32_t font) const = 0;
    virtual std::string MakeTextColorLine(const std::string& name, std::int32_t r, std::int32_t g, std::int32_t b) const = 0;
    virtual std::string MakeEnableLine(const std::string& name, bool enabled) const = 0;
    virtual std::string MakeVisibleLine(const std::string& name, bool visible) const = 0;
};

class CUICommand final : public IUICommand {
public:
    static constexpr const char* kFileName = "UI\\Com\\ui_command.txt";
    // The font type a name the font section lacks stands for.
    static constexpr std::int32_t kDefaultFontType = 4;

    // Empty tables, no id.
    CUICommand() = default;
    // Gives the id back and unregisters the console words the load registered.
    ~CUICommand() override;
    CUICommand(const CUICommand&) = delete;
    CUICommand& operator=(const CUICommand&) = delete;

    // Registers the section words as console words ("#uicommand" with 3 arguments, the others with
    // 1), takes the table's id from the ID factory and applies every line of the table file in
    // order. A missing file leaves the tables empty and is reported with its name; false then.
    bool LoadCommandTable(const std::string& fileName = kFileName);
    // Applies one tokenized line: a section word appends its name to its section, "#uicommand"
    // registers its word with its argument count and usage; a line short of its arguments is
    // reported and skipped, any other first token changes nothing.
    void ApplyTableLine(const std::vector<std::string>& tokens);
    // The table's own id; -1 before the load.
    std::int32_t GetOwnId() const { return m_nId; }

    bool OnMessage(Framework::System::IMessage* message) override;

    std::int32_t KindIndex(const std::string& name) const override { return Index(kKind, name); }
    std::int32_t StyleIndex(const std::string& name) const override { return Index(kStyle, name); }
    std::int32_t StateIndex(const std::string& name) const override { return Index(kState, name); }
    std::int32_t DrawDivIndex(const std::string& name) const override { return Index(kDrawDiv, name); }
    std::int32_t FontTypeIndex(const std::string& name) const override { return Index(kFontType, name); }
    std::int32_t CharTypeIndex(const std::string& name) const override { return Index(kCharType, name); }
    std::int32_t BarTypeIndex(const std::string& name) const override { return Index(kBarType, name); }
    std::int32_t MoveTypeIndex(const std::string& name) const override { return Index(kMoveType, name); }

    std::string KindName(std::int32_t number) const override { return Name(kKind, number); }
    std::string StyleName(std::int32_t number) const override { return Name(kStyle, number); }
    std::string StateName(std::int32_t number) const override { return Name(kState, number); }
    std::string DrawDivName(std::int32_t number) const override { return Name(kDrawDiv, number); }
    std::string FontTypeName(std::int32_t number) const override { return Name(kFontType, number); }
    std::string CharTypeName(std::int32_t number) const override { return Name(kCharType, number); }
    std::string BarTypeName(std::int32_t number) const override { return Name(kBarType, number); }
    std::string MoveTypeName(std::int32_t number) const override { return Name(kMoveType, number); }

    void ExecuteLine(std::int32_t id, const std::string& line) override;

    std::string MakeAddLine(std::int32_t kind, const std::string& name) const override;
    std::string MakeParentLine(const std::string& name, const std::string& parent) const override;
    std::string MakeGroupLine(const std::string& name, std::int32_t group) const override;
    std::string MakeStyleLine(const std::string& name, std::int32_t style) const override;
    std::string MakeImageLine(const std::string& name, const std::string& states, const std::string& texture, std::int32_t left,
                              std::int32_t top, std::int32_t width, std::int32_t height) const override;
    std::string MakeImageStateLine(const std::string& name, std::int32_t state) const override;
    std::string MakeColorLine(const std::string& name, bool on, std::int32_t a, std::int32_t r, std::int32_t g,
                              std::int32_t b) const override;
    std::string MakeDrawDivLine(const std::string& name, std::int32_t division, std::int32_t count) const override;
    std::string MakeDrawSizeLine(const std::string& name, std::int32_t width, std::int32_t height) const override;
    std::string MakeDrawPointLine(const std::string& name, std::int32_t x, std::int32_t y) const override;
    std::string MakeTextLine(const std::string& name, std::int32_t x, std::int32_t y, const std::string& text) const override;
    std::string MakeTextFontLine(const std::string& name, std::int32_t font) const override;
    std::string MakeTextColorLine(const std::string& name, std::int32_t r, std::int32_t g, std::int32_t b) const override;
    std::string MakeEnableLine(const std::string& name, bool enabled) const override;
    std::string MakeVisibleLine(const std::string& name, bool visible) const override;

private:
    enum Section : std::size_t { kKind, kStyle, kState, kDrawDiv, kFontType, kCharType, kBarType, kMoveType, kSectionCount };

    std::int32_t Index(Section section, const std::string& name) const;
    std::string Name(Section section, std::int32_t number) const;

    std::int32_t m_nId = -1;
    std::array<std::vector<std::string>, kSectionCount> m_Tables;
    // The console words this table registered, unregistered again when it goes.
    std::vector<std::string> m_Registered;
};
