#pragma once
// What the program's text table writes when it is asked for a text it lacks, as the tests that
// drive the program read it from the captured lines.

#include <string>

// Whether the captured line is the text table's report of a text type, category or code that was
// asked for and that the table lacks (the program then shows "Type Error" or "Category Error").
inline bool TellsOfAMissingText(const std::string& line)
{
    for (const char* report : {" Invalid Type : ", " Invalid Category or Code: ", " Invalid Category : "}) {
        if (line.find(report) != std::string::npos)
            return true;
    }
    return false;
}
