/*
 * Pins the order of pattern keys: mood decides before event, and negatives sort below zero.
 */
#include <gtest/gtest.h>

#include "key_order.h"
#include "share/sequence/actor/ipattern.h"

namespace {

using Key = Framework::Sequence::Actor::IPattern::Key;

TEST(SequenceKeysTest, PatternKeysOrderByMoodThenEventAsSignedNumbers)
{
    ExpectAscending<Key>({{-3, 7}, {-1, -1}, {0, -8}, {0, 0}, {0, 2}, {1, -100}});
}

} // namespace
