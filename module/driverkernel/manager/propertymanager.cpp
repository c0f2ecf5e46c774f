/*
 * Keeps text values in a default set and in numbered sets, and fills the default set from a
 * property file. A read of an absent key or set gives an empty string, so a caller cannot tell it
 * from a stored empty value. A numbered set must be created before values can be stored in it,
 * while the default set is there from the start. Load parses through LoadFile and then overwrites
 * the folder keys.
 */
#include "module/driverkernel/manager/propertymanager.h"

#include <vector>

#include "module/driverkernel/data/loader.h"
#include "module/driverkernel/data/text2.h"
#include "module/system/util/util.h"

std::string CProperty::GetValue(const std::string& key) const
{
    auto it = m_values.find(key);
    return it == m_values.end() ? std::string() : it->second;
}

void CProperty::SetValue(const std::string& key, const std::string& value) { m_values[key] = value; }

std::string CPropertyManager::GetOf(std::uint32_t set, const std::string& key) const
{
    auto it = m_sets.find(set);
    return it == m_sets.end() ? std::string() : it->second->GetValue(key);
}

std::string CPropertyManager::GetValue(const std::string& key) const { return m_default.GetValue(key); }

void CPropertyManager::SetOf(std::uint32_t set, const std::string& key, const std::string& value)
{
    auto it = m_sets.find(set);
    if (it != m_sets.end())
        it->second->SetValue(key, value);
}

void CPropertyManager::SetValue(const std::string& key, const std::string& value)
{
    m_default.SetValue(key, value);
}

void CPropertyManager::CreateSet(std::uint32_t set)
{
    // Looked up first so that no CProperty is allocated for a set that exists; its values stay as
    // they are.
    if (m_sets.find(set) == m_sets.end())
        m_sets.emplace(set, std::make_unique<CProperty>());
}

void CPropertyManager::DeleteSet(std::uint32_t set) { m_sets.erase(set); }

bool CPropertyManager::Load(const std::string& fileName)
{
    using namespace Framework::DriverKernel::Data;
    const std::string binaryFolder = Loader::ExecutableFolder();
    const std::string dataFolder = Loader::RootFolder() + "Data\\";
    const bool read = LoadFile(dataFolder, fileName);

    // Asked after LoadFile because the file may set the key. An absent key reads as "", which
    // chooses the relative path.
    const bool looseFiles = GetValue("PackIO") == "0";
    SetValue("BinaryPath", binaryFolder);
    SetValue("DataPath", looseFiles ? dataFolder : "Data\\");
    SetValue("RealDataPath", dataFolder);
    return read;
}

bool CPropertyManager::LoadFile(const std::string& folder, const std::string& fileName)
{
    const auto text = Framework::DriverKernel::Data::Loader::LoadText(folder + fileName);
    if (text == nullptr)
        return false;
    std::vector<std::string> tokens;
    for (const std::string& line : text->GetLines()) {
        Util::TokenizeLine(line, tokens);
        // A line with the tokens PackIO, 0 and x stores "0" under "PackIO"; the third token is
        // ignored.
        if (tokens.size() >= 2)
            SetValue(tokens[0], tokens[1]);
    }
    return true;
}
