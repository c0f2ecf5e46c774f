#include "module/resmanager/resource/units/property.h"

#include "module/driverkernel/data/text2.h"
#include "module/resmanager/resource/units/helper/linereader.h"
#include "module/system/util/util.h"

namespace Framework::ResManager::Resource::Units {

namespace {

// A line that names a section: it starts with '[' and ends with ']', nothing trimmed.
bool IsSectionLine(const std::string& line) { return line.size() >= 2 && line.front() == '[' && line.back() == ']'; }

// Appends the line as an item when it has a token.
void AddItem(const std::string& line, std::vector<Property::Item>& items)
{
    std::vector<std::string> tokens;
    Util::TokenizeLine(line, tokens);
    if (tokens.empty())
        return;
    Property::Item item;
    item.key = tokens.front();
    item.values.assign(tokens.begin() + 1, tokens.end());
    item.line = line;
    items.push_back(std::move(item));
}

// Reads the items of the section whose opening line was just read, up to its closing line, the
// next section line (left to be read again) or the end.
Property::Section ReadSection(const std::string& name, Helper::LineReader& reader)
{
    Property::Section section;
    section.name = name;
    const std::string closing = "[/" + name + "]";
    while (!reader.IsEnd()) {
        const std::string line = reader.GetLine();
        if (line == closing)
            break;
        if (IsSectionLine(line)) {
            reader.Back();
            break;
        }
        AddItem(line, section.items);
    }
    return section;
}

template <typename Items>
const Property::Item* FindIn(const Items& items, const std::string& key)
{
    for (const Property::Item& item : items) {
        if (item.key == key)
            return &item;
    }
    return nullptr;
}

} // namespace

const Property::Item* Property::Section::FindItem(const std::string& key) const { return FindIn(items, key); }

bool Property::Load(std::unique_ptr<Framework::DriverKernel::IData>& data)
{
    if (!IsDataOf(data, Framework::DriverKernel::DataTypeId::Text2))
        return false;
    Helper::LineReader reader(static_cast<const Framework::DriverKernel::Data::Text2*>(data.get()));
    while (!reader.IsEnd()) {
        const std::string line = reader.GetLine();
        if (!IsSectionLine(line)) {
            AddItem(line, m_Items);
            continue;
        }
        const std::string name = line.substr(1, line.size() - 2);
        m_Sections.emplace(name, ReadSection(name, reader));  // a repeated name keeps the first
    }
    MarkLoaded(*data);
    data.reset();
    return true;
}

const Property::Item* Property::FindItem(const std::string& key) const { return FindIn(m_Items, key); }

const Property::Section* Property::FindSection(const std::string& name) const
{
    const auto entry = m_Sections.find(name);
    return entry != m_Sections.end() ? &entry->second : nullptr;
}

} // namespace Framework::ResManager::Resource::Units
