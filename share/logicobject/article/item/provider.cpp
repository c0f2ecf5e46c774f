/*
 * Fills an item from a record or a section block, binds it to its row in the item table and undoes
 * that on close. Open and Load both end in OpenOnRow, which looks the row up by the index inside
 * m_Record, so the record has to be in place first. SetStackCount needs the bound row for its
 * limit, while SetSocket works from the record alone.
 */
#include "share/logicobject/article/item/provider.h"

#include "framework/common/check.h"
#include "module/system/runtime.h"
#include "module/system/util/util.h"
#include "share/logicprocess/parser/iconverter.h"

namespace Framework::Article::Item {

bool Provider::Open(const ItemRecord& record)
{
    // Index 0 is refused before anything is stored, so the item keeps the record and row it had.
    if (record.wIndex == 0)
        return false;
    m_Record = record;
    return OpenOnRow();
}

bool Provider::Load(const Framework::SectionBlock* block)
{
    Framework::ISection* sections = Framework::ISection::ms_pInstance;
    Framework::Parser::IConverter* converter = Framework::Parser::IConverter::ms_pInstance;
    if (sections == nullptr || converter == nullptr) {
        REPORT_CHECK();
        return false;
    }
    Framework::ISection::IReader* reader = sections->OpenReader(block);
    if (reader == nullptr)
        return false;
    const bool read = converter->Read(reader, m_Record);
    // Closed before the result is tested, so a failed read gives the reader back too.
    sections->CloseReader(reader);
    if (!read) {
        Unbind();
        return false;
    }
    if (OpenOnRow())
        return true;
    System::DebugOutput(Util::Format("Index: %d\n", m_Record.wIndex).c_str());
    return false;
}

bool Provider::OpenOnRow()
{
    IFlyweight::IContainer* items = IFlyweight::IContainer::ms_pInstance;
    const IFlyweight* row = items != nullptr ? items->Find(m_Record.wIndex) : nullptr;
    if (row == nullptr) {
        Unbind();
        return false;
    }
    m_pRow = row;
    m_byOpen = 1;
    m_byTraded = 0;
    m_byRepair = 0;
    m_byRowFlag = row->Get()->stStock.stWear.wValue74 != 0 ? 1 : 0;
    return true;
}

void Provider::Close()
{
    Unbind();
    m_byTraded = 0;
    m_byRepair = 0;
    m_Record = ItemRecord();
}

void Provider::Unbind()
{
    m_byOpen = 0;
    m_byRowFlag = 0;
    m_pRow = nullptr;
}

bool Provider::SetStackCount(std::uint8_t count)
{
    if (m_pRow == nullptr) {
        REPORT_CHECK();
        return false;
    }
    // The limit comes from the row, so an unbound item has none to test against. A count above it
    // is stored as the limit and still answers false: with a limit of 20, asking for 25 leaves 20.
    const std::uint8_t most = m_pRow->Get()->stStock.byMaxStackCount;
    if (count > most) {
        m_Record.byStackCount = most;
        System::DebugOutput("[ASSERT] StackCount is Larger Than MaxStackCount.\n");
        return false;
    }
    m_Record.byStackCount = count;
    return true;
}

bool Provider::SetSocket(std::uint32_t socket, std::uint16_t stone)
{
    if (socket >= m_Record.SockCount || socket >= ItemRecord::kSockets) {
        System::DebugOutput("Item SetSocket FAil : Invalid Socket Array Index\n");
        return false;
    }
    // A socket value of 0 means free; a filled socket is never overwritten here.
    if (m_Record.wSocket[socket] != 0) {
        System::DebugOutput("Item SetSocket FAil : Exist Socket Index\n");
        return false;
    }
    m_Record.wSocket[socket] = stone;
    return true;
}

std::uint32_t Factory::Release(std::uint32_t count, IItem* item)
{
    const std::uint32_t left = Pool::Release(count, item);
    if (left == 0 && item != nullptr)
        item->Close();
    return left;
}

} // namespace Framework::Article::Item
