// The texts of what players do together, in a file of their own: the whisper that found no one
// (category 40), the party's results and notices (70), the trade's, the personal stores' and the
// stat raise's results and the stall's sign (110), the guild's (130) and the items of the menu on another player (300).

#include "sampledata.h"

namespace SampleData {

// Puts the wording of player-to-player dealings into the sample set as one text file and enters
// that file in the string list. Each category is rendered to text by StringCategory, and the
// pieces are joined into a single string stored under one key. The function returns nothing: its
// whole result is the two entries it changes in the caller's files. The first is assigned and the
// second extended, so the call belongs after whatever assigns the list as a whole, and once per
// set: a second call would leave the texts as they are but list them twice.
void AddPeopleTexts(Files& files)
{
    // A text is found by category and number together, so numbers need to be unique only within a
    // category: 40 is a trade message in 110 and a class name in 130. Equal wording under two
    // numbers, such as 44 and 45, is still two entries. Texts opening with a space or an
    // apostrophe are tails for a name, and "Stall: " is a head, so their spacing matters. The %s
    // and %d marks must keep their kind and count to suit the values put in. Guild entries 40 to
    // 43 follow the class index: class 2 gets 40 + 2 = 42.
    files["Data/string/people.txt"] =
        StringCategory(40, {{22, "No player of that name is here."}}) +
        StringCategory(70, {{1, " has gone out of sight."},
                            {2, " has left the party."},
                            {3, " now leads the party."},
                            {4, "The party is now called %s."},
                            {5, "No player of that name is near."},
                            {6, "That player is in a party already."},
                            {7, "The party is full."},
                            {8, "Only the party's leader may invite."},
                            {9, " cannot join now."},
                            {10, " declined to join."},
                            {11, " has joined the party."},
                            {12, "You invited %s to your party."}}) +
        StringCategory(110, {{1, "You asked for a trade."},
                             {2, "You offer an item from your bag."},
                             {3, "That item cannot be traded."},
                             {4, "You offer an item you wear."},
                             {5, "That item cannot be traded."},
                             {37, "That player is trading already."},
                             {40, "No player of that name is near."},
                             {41, "The trade is done."},
                             {42, "The trade could not be done."},
                             {43, "The trade was called off."},
                             {44, "The trade changed."},
                             {45, "The trade changed."},
                             {46, "You cannot offer that much DIL."},
                             {47, "You cannot offer DIL now."},
                             {53, "The stat rose by one."},
                             {54, "There is no room for the item."},
                             {55, "You have too little DIL."},
                             {56, "That cannot be bought."},
                             {59, "That ware is sold already."},
                             {60, "That cannot be sold here."},
                             {61, "That cannot go there."},
                             {62, "The ware could not be laid out."},
                             {63, "The ware could not be taken back."},
                             {64, "The store could not open."},
                             {65, "The store opens."},
                             {66, "The store could not close."},
                             {85, "Stall: "},
                             {89, "Someone"},
                             {90, "There is no income to take."},
                             {91, "The stall is closed."},
                             {92, "The stall has closed."},
                             {93, "The stall is full of visitors."},
                             {94, "The stall is not open."},
                             {95, "Finish your talk first."},
                             {96, "Put your bag away first."},
                             {97, "Stand still to open a store."},
                             {98, "'s Store"},
                             {108, "Stalls are kept where the map allows them."},
                             {120, "Type a whole number from 1 up."},
                             {121, "There are only %d in the stack."},
                             {122, "At most %d DIL are moved at once."},
                             {104, "Your store is open: close it first."},
                             {105, "Your store is not open."},
                             {106, "Sold: %s."},
                             {107, "There is no income to take."}}) +
        StringCategory(130, {{1, "The guild is founded."},
                             {2, "You are in a guild already."},
                             {3, "The guild needs a name."},
                             {4, "You have too little DIL to found a guild."},
                             {10, "The guild could not be founded."},
                             {19, "The invitation to the guild was declined."},
                             {20, "The invitation to the guild was accepted."},
                             {22, "The invitation to the guild is sent."},
                             {23, "No player of that name is near."},
                             {24, "That player is in the guild already."},
                             {25, "You lead no guild to invite to."},
                             {28, "You left the guild."},
                             {29, "You are in no guild."},
                             {30, "The member was expelled."},
                             {38, "Online"},
                             {39, "Offline"},
                             {40, kClassNames[0]},
                             {41, kClassNames[1]},
                             {42, kClassNames[2]},
                             {43, kClassNames[3]},
                             {64, " has left the guild."},
                             {80, "hand over"}}) +
        StringCategory(300, {{1, "Trade"}, {2, "Party"}});
    // Appending keeps the lines that are already in the list, where a plain assignment would drop
    // them. The path is written without the leading "Data/" of the key used above, so
    // Data/string/people.txt is listed as string/people.txt; renaming the file means changing both
    // places. The closing newline ends the entry, so that a later append starts on a line of its
    // own.
    files["Data/string/list.txt"] += "NORMAL,string/people.txt\n";
}

} // namespace SampleData
