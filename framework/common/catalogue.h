#pragma once
// The shapes in which the program instantiates its pools and containers, and the instances whose
// element types belong to this library. An instance fixes only the block size N, the element type
// and, for a tree, the key and its order; everything else is the template's. Owners of rows, AI
// records and path-finding records build their instances from these shapes with the block sizes
// and keys their tables call for.

#include <cstdint>

#include "framework/common/coupler.h"
#include "framework/common/factory/segment.h"
#include "framework/common/manager/colorbt.h"
#include "framework/common/manager/dequell.h"
#include "framework/common/manager/imanager.h"
#include "framework/common/manager/splaybt.h"
#include "framework/common/string.h"
#include "framework/common/vector.h"

namespace Framework::Common::Catalogue {

// A keyed table: a pool that hands out key/value pairs and a splay tree over them, ordered by the
// key alone. Both have block size N; the owner builds the pool first and the tree with the pool as
// its value factory, and tears down in the reverse order.
template <typename K, typename V, std::uint32_t N>
struct SplayTable {
    using Pair = Coupler<K, V>;
    using Pool = Factory::Segment<N, Pair>;
    using Tree = Manager::SplayBT<Pair, Framework::Basis::Less<Pair>, Pool>;
};

// The same with a red-black tree (the AI tables and the path finder).
template <typename K, typename V, std::uint32_t N>
struct ColorTable {
    using Pair = Coupler<K, V>;
    using Pool = Factory::Segment<N, Pair>;
    using Tree = Manager::ColorBT<Pair, Framework::Basis::Less<Pair>, Pool>;
};

// A splay tree of values in their own order, with the pool of block N that may feed it (trees
// built without a value factory delete what they release).
template <typename T, std::uint32_t N>
struct SplaySet {
    using Pool = Factory::Segment<N, T>;
    using Tree = Manager::SplayBT<T, Framework::Basis::Less<T>, Pool>;
};

// The same with a red-black tree (the path finder's node lists).
template <typename T, std::uint32_t N>
struct ColorSet {
    using Pool = Factory::Segment<N, T>;
    using Tree = Manager::ColorBT<T, Framework::Basis::Less<T>, Pool>;
};

// A splay tree of polymorphic objects ordered by address; it deletes what it releases.
template <typename T, std::uint32_t N>
using IdentitySet = Manager::SplayBT<T, Framework::Basis::Heap<T>, Factory::Segment<N, T*>>;

// The list of observers: a deque of objects under identity order with a node pool of 16.
template <typename T>
using ObserverList = Manager::DequeLL<T, Framework::Basis::Heap<T>, Factory::Segment<16, T*>>;

// The game constants: name text to value text.
using ConfigTable = SplayTable<String<256>, String<256>, 4096>;
// One table file being read: cell texts by column number, and the pool of those texts.
using CellTable = SplayTable<unsigned int, String<256>*, 128>;
using CellTextPool = Factory::Segment<256, String<256>>;
// The skill table's set of texts.
using SkillTextSet = SplaySet<String<256>, 128>;
// A socket row's set of accepted type codes.
using TypeCodeSet = SplaySet<unsigned int, 1024>;
// The quest diary: the completed quests by quest index, each with a second 16-bit value.
using QuestDiary = SplayTable<unsigned short, unsigned short, 512>;
// The class table loader's words to numbers.
using ClassWordTable = SplayTable<String<256>, unsigned int, 39>;
// The action, state, skill and item option loaders' words to numbers.
using WordTable = SplayTable<String<256>, unsigned short, 256>;
// The AI's list of numbers.
using NumberList = Vector<20, unsigned int>;
// A table loader's file list.
using FileList = Vector<512, String<256>>;

// Item objects of the logic processes, by address.
template <typename Item>
using ItemSet = IdentitySet<Item, 256>;

} // namespace Framework::Common::Catalogue
