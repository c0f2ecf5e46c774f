/*
 * Reads the settings through a table that exists only during the load: the numbers are copied out
 * before the builder takes it back, and without a builder the old values stay.
 */
#include "share/sequence/aisetting/provider.h"

#include "share/sequence/itable.h"

namespace Framework::Sequence::AISetting {

void Provider::Load(Framework::IStorage::IReader* reader)
{
    ITable::IBuilder* builder = ITable::IBuilder::ms_pInstance;
    if (builder == nullptr)
        return;
    const TableRequest request{reader, ',', 255, 0};
    ITable* table = builder->Build(&request);
    Setting0 = table->GetInt(1, 0);
    Setting1 = table->GetInt(1, 1);
    Setting2 = table->GetInt(1, 2);
    Setting3 = table->GetInt(1, 3);
    builder->Release(table);
}

} // namespace Framework::Sequence::AISetting
