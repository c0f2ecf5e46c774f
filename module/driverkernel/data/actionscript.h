#pragma once
// The actions of a character or monster model: each action under a 32-bit key, made of named
// values and of lists and keyed tables of small records.
//
// Files of the versions 0x20041014 (no table G), 0x20040908 (no table G and no list D) and
// 0x20040817 (the oldest layout: only the lists A and C) load as well; a script is always saved
// as the current version 0x20050310. A file of any other version loads as an empty script.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "module/driverkernel/data/sizeddata.h"

namespace Framework::DriverKernel::Data {

struct NamedValue {
    std::string name;
    float value = 1.0f;
};

struct ActionEntryA {
    NamedValue value;
    std::uint8_t byte0 = 0;
    std::uint8_t byte1 = 0;
    std::uint32_t word0 = 0;
    std::uint32_t word1 = 0;
    std::string text;
};

struct ActionEntryB {
    std::uint8_t key = 0;
    NamedValue value;
    std::string text;
};

struct ActionEntryC {
    NamedValue value;
    std::uint32_t word = 0;
    std::string text;
};

struct ActionEntryD {
    NamedValue value;
    std::string text;
};

struct ActionEntryE {
    std::uint32_t key = 0;
    NamedValue value;
    std::string text;
};

struct ActionEntryF {
    std::uint32_t key = 0;
    std::uint8_t byte0 = 0;
    std::uint8_t byte1 = 0;
    NamedValue value;
    std::string text;
    std::uint32_t word = 0;
};

struct ActionEntryG {
    std::uint32_t key = 0;
    NamedValue value;
    std::uint32_t word = 0;
};

struct ActionEntryH {
    NamedValue value;
    std::uint32_t word0 = 0;
    std::string text;
    std::uint8_t byte = 0;
    std::uint32_t word1 = 0;
};

// One action. A table holds at most one record per key, the record's own key field; the file
// gives each list and table at most 255 records.
struct ScriptAction {
    std::uint32_t key = 0;
    std::uint32_t reserved = 0;  // written as 0
    std::string label;           // not stored in the file
    NamedValue firstValue;
    std::uint32_t firstNumber = 0;
    NamedValue secondValue;
    std::uint32_t secondNumber = 0;
    NamedValue thirdValue;
    std::uint32_t thirdNumber = 0;
    NamedValue fourthValue;
    NamedValue fifthValue;
    std::vector<ActionEntryA> listA;
    std::map<std::uint8_t, ActionEntryB> tableB1;
    std::map<std::uint8_t, ActionEntryB> tableB2;
    std::vector<ActionEntryC> listC;
    ActionEntryH tail;
    std::vector<ActionEntryD> listD;
    std::map<std::uint32_t, ActionEntryE> tableE;
    std::map<std::uint32_t, ActionEntryF> tableF;
    std::map<std::uint32_t, ActionEntryG> tableG;
};

class ActionScript final : public SizedData {
public:
    static constexpr std::uint32_t kVersion = 0x20050310;
    static constexpr std::uint32_t kVersionWithoutG = 0x20041014;
    static constexpr std::uint32_t kVersionWithoutD = 0x20040908;
    static constexpr std::uint32_t kOldestVersion = 0x20040817;
    // The most records a list or table can have in a file (its count is one byte).
    static constexpr std::uint32_t kMaxRecords = 255;

    DataTypeId GetType() const override { return DataTypeId::ActionScript; }
    // Empties the script and reads it: the header, then for a known version the name and the
    // actions. Of two actions, or two records of one table, with the same key the first read
    // stays. Data that ends early fails the buffer.
    void Load(Buffer& buffer) override;
    // Writes the script as version 0x20050310 with its actions in key order and each list's and
    // table's count taken from its size; true. Writes nothing, reports and returns false when a
    // list or table has more than kMaxRecords records.
    bool Save(Buffer& buffer) const override;

    // The file header as loaded: the version word, the action count and two further values. For
    // the oldest version the further values are 0 (its header has only the first two).
    const std::array<std::uint32_t, 4>& GetHeader() const { return m_header; }
    std::uint32_t GetVersion() const { return m_header[0]; }
    const std::string& GetName() const { return m_name; }
    // The actions by key.
    const std::map<std::uint32_t, ScriptAction>& GetActions() const { return m_actions; }

    void SetName(const std::string& name) { m_name = name; }
    // Puts a copy of the action under the key (its key field becomes the key), replacing any
    // action there.
    void SetAction(std::uint32_t key, const ScriptAction& action);
    // Removes the action under the key, if any.
    void RemoveAction(std::uint32_t key) { m_actions.erase(key); }

private:
    std::array<std::uint32_t, 4> m_header{};
    std::string m_name;
    std::map<std::uint32_t, ScriptAction> m_actions;
};

} // namespace Framework::DriverKernel::Data
