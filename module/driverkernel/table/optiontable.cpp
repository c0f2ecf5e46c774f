/*
 * Reads an option file into a record and writes the whole record back as text. Two records are
 * kept: m_saved stands for the stored state and m_current for the one in use; Load copies the
 * first to the second, Save the second to the first. Most keys are matched through tables of
 * member pointers, the few with their own format apart. Load also remembers the line of each key
 * for GetLineOf.
 */
#include "module/driverkernel/table/optiontable.h"

#include <vector>

#include "module/driverkernel/data/loader.h"
#include "module/driverkernel/data/text2.h"
#include "module/system/util/util.h"

namespace Framework::DriverKernel::Table::OptionTable {

namespace {

// Ties a key of the file to the record member it sets, so that one loop serves all options of a
// type. A new option needs an entry in a table and also a line in Save, or its value is lost on
// the next write.
template <typename Field>
struct KeyedField {
    const char* key;
    Field OptionRecord::*field;
};

constexpr KeyedField<std::uint8_t> kFlags[] = {
    {"shadow", &OptionRecord::shadow},         {"bloom", &OptionRecord::bloom},
    {"water", &OptionRecord::water},           {"specular", &OptionRecord::specular},
    {"minihelp", &OptionRecord::minihelp},     {"mode", &OptionRecord::mode},
    {"tri_filter", &OptionRecord::tri_filter}, {"high_shadow", &OptionRecord::high_shadow},
    {"trade_mode", &OptionRecord::trade_mode}, {"party_mode", &OptionRecord::party_mode},
    {"guild_mode", &OptionRecord::guild_mode},
};
constexpr KeyedField<std::int32_t> kNumbers[] = {
    {"trace", &OptionRecord::trace},
    {"backsound", &OptionRecord::backsound},
    {"effectsound", &OptionRecord::effectsound},
};
// The members have the same type as those of kFlags, but their text is a number and not a truth
// value, so they need a table and a conversion of their own.
constexpr KeyedField<std::uint8_t> kBytes[] = {
    {"mapalpha", &OptionRecord::mapalpha},
    {"controltype", &OptionRecord::controltype},
};

std::string OptionFolder() { return Data::Loader::RootFolder() + "bin\\"; }

// Only 1 is written as "true"; other non-zero values become "false".
const char* FlagText(std::uint8_t flag) { return flag == 1 ? "true" : "false"; }

template <typename Field, std::size_t N, typename Convert>
bool Apply(const KeyedField<Field> (&fields)[N], const std::string& key, const std::string& value,
           OptionRecord& record, Convert convert)
{
    // Keys must match exactly, including letter case. The converted value is narrowed to the
    // member's type, so 300 for a byte is stored as 44.
    for (const KeyedField<Field>& entry : fields) {
        if (key == entry.key) {
            record.*entry.field = static_cast<Field>(convert(value));
            return true;
        }
    }
    return false;
}

// Stores the value of one line (at least two tokens); a line of an unknown key changes nothing.
void ApplyLine(const std::vector<std::string>& tokens, OptionRecord& record)
{
    const std::string& key = tokens[0];
    const std::string& value = tokens[1];
    const auto flag = [](const std::string& text) { return Util::IsTrue(text) ? 1 : 0; };
    // Stops at the first table that knows the key; what falls through is one of the special keys
    // below or unknown.
    if (Apply(kFlags, key, value, record, flag) || Apply(kNumbers, key, value, record, Util::ToInt) ||
        Apply(kBytes, key, value, record, Util::ToInt))
        return;
    if (key == "gamma") {
        record.gamma = Util::ToFloat(value);
    } else if (key == "quality") {
        record.quality = static_cast<std::uint16_t>(Util::ToInt(value));
    } else if (key == "display") {
        // A short line sets the values it has and keeps the others.
        record.width = Util::ToInt(tokens[1]);
        // The tokens display, 1024 and 768 change the width and the height and leave the depth as
        // it was.
        if (tokens.size() > 2)
            record.height = Util::ToInt(tokens[2]);
        if (tokens.size() > 3)
            record.depth = static_cast<std::uint8_t>(Util::ToInt(tokens[3]));
    }
}

} // namespace

Provider::Provider(const std::string& fileName)
{
    // Loaded before registering, so the instance is not reachable before its values are set.
    Load(fileName);
    Register(this);
}

Provider::~Provider() { Unregister(); }

void Provider::Load(const std::string& fileName)
{
    const auto text = Data::Loader::LoadText(OptionFolder() + fileName);
    // Cleared for both outcomes, so that no line of an earlier load remains when the file is
    // absent.
    m_lines.clear();
    if (text == nullptr) {
        // Without a file the current values are written out as a new one. Save also copies them to
        // m_saved, so the assignment at the end changes nothing in this case.
        Save();
    } else {
        std::vector<std::string> tokens;
        int number = 0;
        for (const std::string& line : text->GetLines()) {
            // Counts blank and skipped lines too, so the number kept is the line's place in the
            // file, starting at 1.
            ++number;
            Util::TokenizeLine(line, tokens);
            if (tokens.size() >= 2) {
                // Applied on top of m_saved: options that the file does not name keep the values
                // they had.
                ApplyLine(tokens, m_saved);
                // Unknown keys are remembered as well, and of two lines with the same key the
                // later one stays.
                m_lines[tokens[0]] = {number, line};
            }
        }
    }
    m_current = m_saved;
}

OptionLine Provider::GetLineOf(const std::string& key) const
{
    const auto found = m_lines.find(key);
    return found != m_lines.end() ? found->second : OptionLine{};
}

void Provider::Save()
{
    // The record counts as saved even when there is no loader to write it.
    m_saved = m_current;
    const OptionRecord& r = m_saved;
    // Built from the record alone, so comments and unknown keys of the old file are not carried
    // over. The keys must be spelt as in the tables above, or the next Load will not recognise
    // them.
    Data::Text2 text;
    text.AddLine(Util::Format("shadow\t\t%s", FlagText(r.shadow)));
    text.AddLine(Util::Format("bloom\t\t%s", FlagText(r.bloom)));
    text.AddLine(Util::Format("water\t\t%s", FlagText(r.water)));
    text.AddLine(Util::Format("specular\t%s", FlagText(r.specular)));
    text.AddLine(Util::Format("minihelp\t%s", FlagText(r.minihelp)));
    text.AddLine(Util::Format("trace\t\t%d", r.trace));
    text.AddLine(Util::Format("backsound\t%d", r.backsound));
    text.AddLine(Util::Format("effectsound\t%d", r.effectsound));
    // Two decimals are kept: 1.256 is written as 1.26, and that is what the next Load reads.
    text.AddLine(Util::Format("gamma\t\t%.2f", static_cast<double>(r.gamma)));
    text.AddLine(Util::Format("mapalpha\t%d", r.mapalpha));
    text.AddLine(Util::Format("controltype\t%d", r.controltype));
    // Width, height, depth: the order in which ApplyLine takes the tokens.
    text.AddLine(Util::Format("display\t\t%d\t%d\t%d", r.width, r.height, r.depth));
    text.AddLine(Util::Format("mode\t\t%s", FlagText(r.mode)));
    text.AddLine(Util::Format("quality\t\t%d", static_cast<int>(r.quality)));
    text.AddLine(Util::Format("tri_filter\t\t%s", FlagText(r.tri_filter)));
    text.AddLine(Util::Format("high_shadow\t\t%s", FlagText(r.high_shadow)));
    text.AddLine(Util::Format("trade_mode\t\t%s", FlagText(r.trade_mode)));
    text.AddLine(Util::Format("party_mode\t\t%s", FlagText(r.party_mode)));
    text.AddLine(Util::Format("guild_mode\t\t%s", FlagText(r.guild_mode)));
    if (Data::ILoader::ms_pInstance != nullptr)
        Data::ILoader::ms_pInstance->Save(OptionFolder() + "option.txt", text);
}

} // namespace Framework::DriverKernel::Table::OptionTable
