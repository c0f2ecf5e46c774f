/*
 * Loads the socket table, in which each row lists the item types it applies to as one flag column
 * per type. It walks the table itself because each row needs an object made by the container.
 */
#include <cstdint>
#include <iterator>

#include "share/logicobject/article/item/iflyweight.h"
#include "share/logicobject/article/item/socket/iflyweight.h"
#include "share/logicprocess/loader/article/loaders.h"
#include "share/logicprocess/loader/rows.h"

namespace Framework::Loader::Article {

void ItemSocket::Load(Framework::IStorage::IReader* reader)
{
    using Framework::Article::Item::Socket::IFlyweight;
    constexpr std::uint32_t kFirstTypeColumn = 2;
    const auto read = [](const Framework::Support::ITable& table, IFlyweight::IContainer& sockets) {
        // The range is fixed by constants, not by the table's row count; empty rows are skipped.
        for (std::uint32_t row = kFirstRow; row < kEndRow; ++row) {
            if (table.IsEmpty(row, 0))
                continue;
            IFlyweight::Stock stock;
            stock.wIndex = Cut<std::uint16_t>(table, row, 0);
            stock.strDescription.Assign(table.Cell(row, 1));
            IFlyweight* socket = sockets.Create();
            socket->Init(stock);
            // Column 2 + i belongs to kTypeNames[i], so a nonzero cell in column 5 adds the code
            // of kTypeNames[3].
            for (std::uint32_t i = 0; i < std::size(Framework::Article::Item::kTypeNames); ++i) {
                if (table.GetInt(row, kFirstTypeColumn + i) != 0)
                    socket->Add(Framework::Article::Item::kTypeNames[i].code);
            }
            sockets.Insert(stock.wIndex, socket);
        }
    };
    LoadTable<IFlyweight>("ItemSocket", reader, read);
}

} // namespace Framework::Loader::Article
