/*
 * Wraps the text in a local reader that lasts for one Load call.
 */
#include "creature_tables.h"

#include "bytes_reader.h"

void CreatureTableTest::LoadCreatures(Creatures index, const std::string& text)
{
    BytesReader reader(text);
    creatureLoaders.Load(index, &reader);
}
