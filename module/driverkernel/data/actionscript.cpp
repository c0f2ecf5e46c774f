/*
 * Reads action scripts in four file layouts and writes them in the newest one. Each record type
 * lists its fields once as a tuple, and the templates walk that tuple for both reading and
 * writing, so the two directions share one field order. On top of them sit the per-action
 * functions, which handle the header counts, the value fields and the lists, and Load and Save,
 * which handle the file header and the loop over actions. Read errors are not returned but kept in
 * the buffer, which is why the loops ask IsFailed before they keep anything.
 */
#include "module/driverkernel/data/actionscript.h"

#include <concepts>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "module/driverkernel/data/fields.h"
#include "module/system/util/util.h"

namespace Framework::DriverKernel::Data {

namespace {

// The fields of each record in file order, as a tuple of references (const for a const record).
template <typename R, typename T>
concept RecordOf = std::same_as<std::remove_const_t<R>, T>;

// The order inside each tie is the file format: swapping two fields changes reading and writing
// together and makes existing files unreadable. A NamedValue inside a record is expanded in place,
// name first and then value.
template <RecordOf<NamedValue> R>
auto FieldsOf(R& r) { return std::tie(r.name, r.value); }
template <RecordOf<ActionEntryA> R>
auto FieldsOf(R& r) { return std::tie(r.value, r.byte0, r.byte1, r.word0, r.word1, r.text); }
template <RecordOf<ActionEntryB> R>
auto FieldsOf(R& r) { return std::tie(r.key, r.value, r.text); }
template <RecordOf<ActionEntryC> R>
auto FieldsOf(R& r) { return std::tie(r.value, r.word, r.text); }
template <RecordOf<ActionEntryD> R>
auto FieldsOf(R& r) { return std::tie(r.value, r.text); }
template <RecordOf<ActionEntryE> R>
auto FieldsOf(R& r) { return std::tie(r.key, r.value, r.text); }
template <RecordOf<ActionEntryF> R>
auto FieldsOf(R& r) { return std::tie(r.key, r.byte0, r.byte1, r.value, r.text, r.word); }
template <RecordOf<ActionEntryG> R>
auto FieldsOf(R& r) { return std::tie(r.key, r.value, r.word); }
template <RecordOf<ActionEntryH> R>
auto FieldsOf(R& r) { return std::tie(r.value, r.word0, r.text, r.byte, r.word1); }

// The eight value fields of an action, between its header and its lists.
template <RecordOf<ScriptAction> R>
auto ValuesOf(R& a)
{
    // The key, the reserved word and the label are left out: the first two are handled by the
    // action functions, and the label is not stored.
    return std::tie(a.firstValue, a.firstNumber, a.secondValue, a.secondNumber, a.thirdValue, a.thirdNumber,
                    a.fourthValue, a.fifthValue);
}

// A new record type needs its FieldsOf overload above this line to be found. ScriptAction has none
// and so is no Record; it goes through its own functions.
template <typename R>
concept Record = requires(R& r) { FieldsOf(r); };

template <typename T>
    requires std::is_arithmetic_v<T> || std::same_as<T, std::string>
void ReadField(Buffer& buffer, T& value)
{
    if constexpr (std::is_arithmetic_v<T>)
        buffer.Read(value);
    else
        buffer.ReadString(value);
}

// Declared ahead because reading is mutually recursive: ReadFields calls ReadField for a nested
// record, which calls ReadFields again.
template <Record R>
void ReadField(Buffer& buffer, R& record);

template <typename Tuple>
void ReadFields(Buffer& buffer, Tuple fields)
{
    // The fold over the comma operator runs strictly left to right, which keeps the fields in file
    // order.
    std::apply([&](auto&... field) { (ReadField(buffer, field), ...); }, fields);
}

template <Record R>
void ReadField(Buffer& buffer, R& record)
{
    ReadFields(buffer, FieldsOf(record));
}

template <typename T>
    requires std::is_arithmetic_v<T> || std::same_as<T, std::string>
void WriteField(Buffer& buffer, const T& value)
{
    Fields::Encode(buffer, value);
}

template <Record R>
void WriteField(Buffer& buffer, const R& record);

template <typename Tuple>
void WriteFields(Buffer& buffer, Tuple fields)
{
    std::apply([&](const auto&... field) { (WriteField(buffer, field), ...); }, fields);
}

template <Record R>
void WriteField(Buffer& buffer, const R& record)
{
    WriteFields(buffer, FieldsOf(record));
}

// Reads count records one after the other and hands each to keep; stops at the first refused
// read. Nothing is sized by the count beforehand.
template <typename Entry, typename Keep>
void ReadEntries(Buffer& buffer, std::uint32_t count, Keep keep)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        Entry entry;
        ReadField(buffer, entry);
        // Checked after the read, so a record cut off by the end of the data never reaches keep.
        if (buffer.IsFailed())
            return;
        keep(std::move(entry));
    }
}

template <typename Entry>
void ReadEntries(Buffer& buffer, std::uint32_t count, std::vector<Entry>& list)
{
    list.clear();
    ReadEntries<Entry>(buffer, count, [&](Entry&& entry) { list.push_back(std::move(entry)); });
}

// A table keeps the first record read under each key.
template <typename Key, typename Entry>
void ReadEntries(Buffer& buffer, std::uint32_t count, std::map<Key, Entry>& table)
{
    table.clear();
    ReadEntries<Entry>(buffer, count, [&](Entry&& entry) {
        // The key is copied first because the entry itself is moved in the next call. A second
        // record with key 3 is dropped, but its bytes have been consumed, so the record after it
        // is still read from the right place.
        const Key key = entry.key;
        table.try_emplace(key, std::move(entry));
    });
}

template <typename Entry>
void WriteEntries(Buffer& buffer, const std::vector<Entry>& list)
{
    for (const Entry& entry : list)
        WriteField(buffer, entry);
}

template <typename Key, typename Entry>
void WriteEntries(Buffer& buffer, const std::map<Key, Entry>& table)
{
    // What reaches the file is the record's own key field, not the map key, so the two must agree
    // for a table to load back the same.
    for (const auto& [key, entry] : table)
        WriteField(buffer, entry);
}

// The positions of the counts in an action header, in file order.
enum Count : std::size_t { kA, kC, kB1, kB2, kD, kE, kF, kG, kCountCount };

std::array<std::size_t, kCountCount> SizesOf(const ScriptAction& action)
{
    // Must follow the order of the Count enum. That order has C before the two B tables, while the
    // lists themselves are stored with C after them.
    return {action.listA.size(),  action.listC.size(),  action.tableB1.size(), action.tableB2.size(),
            action.listD.size(),  action.tableE.size(), action.tableF.size(),  action.tableG.size()};
}

// An action of the current layout, or of an intermediate one (without table G, and with 0x20040908
// also without list D).
void ReadAction(Buffer& buffer, ScriptAction& action, std::uint32_t version)
{
    // All three layouts read here have the same action header: the key, eight one-byte counts and
    // the reserved word. A layout without a list still has its count slot.
    std::array<std::uint8_t, kCountCount> counts{};
    buffer.Read(action.key);
    for (std::uint8_t& count : counts)
        buffer.Read(count);
    buffer.Read(action.reserved);
    // Counts of lists the layout lacks are forced to 0, whatever the slot holds; otherwise the
    // following bytes would be taken for records. Version 0x20040908 passes both tests and loses D
    // and G, 0x20041014 only G.
    if (version == ActionScript::kVersionWithoutD) {
        counts[kD] = 0;
        action.reserved = 0;
    }
    if (version != ActionScript::kVersion)
        counts[kG] = 0;
    ReadFields(buffer, ValuesOf(action));
    ReadEntries(buffer, counts[kA], action.listA);
    ReadEntries(buffer, counts[kB1], action.tableB1);
    ReadEntries(buffer, counts[kB2], action.tableB2);
    ReadEntries(buffer, counts[kC], action.listC);
    ReadEntries(buffer, counts[kD], action.listD);
    ReadEntries(buffer, counts[kE], action.tableE);
    ReadEntries(buffer, counts[kF], action.tableF);
    ReadEntries(buffer, counts[kG], action.tableG);
    ReadField(buffer, action.tail);
}

// An action of the oldest layout: the values, the lists A and C behind 16-bit counts, the tail.
void ReadOldestAction(Buffer& buffer, ScriptAction& action)
{
    // Here each count stands directly before its list. With 16 bits it can exceed 255, so a script
    // loaded from this layout may hold a list that Save refuses. The tables and list D stay empty.
    std::uint16_t countA = 0;
    std::uint16_t countC = 0;
    buffer.Read(action.key);
    ReadFields(buffer, ValuesOf(action));
    buffer.Read(countA);
    ReadEntries(buffer, countA, action.listA);
    buffer.Read(countC);
    ReadEntries(buffer, countC, action.listC);
    ReadField(buffer, action.tail);
}

void WriteAction(Buffer& buffer, std::uint32_t key, const ScriptAction& action)
{
    // The map key is written, not action.key.
    buffer.Write(key);
    // The cast relies on Save having checked the sizes: 256 records would be written as a count of
    // 0.
    for (std::size_t size : SizesOf(action))
        buffer.Write(static_cast<std::uint8_t>(size));
    buffer.Write(std::uint32_t{0});
    WriteFields(buffer, ValuesOf(action));
    WriteEntries(buffer, action.listA);
    WriteEntries(buffer, action.tableB1);
    WriteEntries(buffer, action.tableB2);
    WriteEntries(buffer, action.listC);
    WriteEntries(buffer, action.listD);
    WriteEntries(buffer, action.tableE);
    WriteEntries(buffer, action.tableF);
    WriteEntries(buffer, action.tableG);
    WriteField(buffer, action.tail);
}

} // namespace

void ActionScript::Load(Buffer& buffer)
{
    BeginLoad(buffer);
    // Emptied before reading, so a load that stops early leaves nothing of the previous script
    // behind.
    m_header = {};
    m_name.clear();
    m_actions.clear();

    buffer.Read(m_header[0]);
    buffer.Read(m_header[1]);
    // GetVersion reads the first header word, so this has to come after that word is loaded.
    const std::uint32_t version = GetVersion();
    const bool oldest = version == kOldestVersion;
    // The oldest header is the version word and the action count only.
    if (!oldest) {
        buffer.Read(m_header[2]);
        buffer.Read(m_header[3]);
    }
    // An unknown version stops here with no name and no actions, but GetHeader still shows the
    // four words read.
    if (!oldest && version != kVersion && version != kVersionWithoutG && version != kVersionWithoutD)
        return;

    buffer.ReadString(m_name);
    // The action count is not checked against the data beforehand: the actions are read one at a
    // time, and data that ends early stops them.
    for (std::uint32_t i = 0; i < m_header[1] && !buffer.IsFailed(); ++i) {
        ScriptAction action;
        if (oldest)
            ReadOldestAction(buffer, action);
        else
            ReadAction(buffer, action, version);
        // An action cut short is dropped, while the complete ones before it stay in the script.
        if (!buffer.IsFailed())
            m_actions.try_emplace(action.key, std::move(action));
    }
}

bool ActionScript::Save(Buffer& buffer) const
{
    // Every size is checked before the first byte is written, so a refused save leaves the buffer
    // as it was.
    for (const auto& [key, action] : m_actions) {
        for (std::size_t size : SizesOf(action)) {
            if (size > kMaxRecords) {
                Util::FormatDebug("action script %s: action %u has a list of %zu records, more than %u\n",
                                  m_name.c_str(), key, size, kMaxRecords);
                return false;
            }
        }
    }
    // The count comes from the map and not from the loaded header, which may be out of date after
    // SetAction or RemoveAction or may have counted duplicates. m_header itself is not changed, so
    // GetVersion still tells the version that was loaded.
    buffer.Write(kVersion);
    buffer.Write(static_cast<std::uint32_t>(m_actions.size()));
    buffer.Write(std::uint32_t{0});
    buffer.Write(std::uint32_t{0});
    buffer.WriteString(m_name);
    for (const auto& [key, action] : m_actions)
        WriteAction(buffer, key, action);
    return true;
}

void ActionScript::SetAction(std::uint32_t key, const ScriptAction& action)
{
    // The source may be an action of this same script, for example to copy key 5 to key 9:
    // inserting into a std::map does not move its other elements. Setting the key afterwards
    // changes only the copy.
    ScriptAction& held = m_actions[key] = action;
    held.key = key;
}

} // namespace Framework::DriverKernel::Data
