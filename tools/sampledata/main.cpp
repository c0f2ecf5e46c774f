// talmire-sampledata ROOT: lays the sample data set out under ROOT (the build's staging root),
// packed, with the server lists naming the default ports. Files whose bytes are unchanged are left
// alone, so a second run touches nothing.

#include <cstdio>
#include <string>

#include "sampledata.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: talmire-sampledata ROOT\n");
        return 2;
    }
    std::string root = argv[1];
    if (root.empty() || root.back() != '/')
        root += '/';
    std::string failure;
    if (!SampleData::Install(SampleData::Build({}, SampleData::Layout::Packed), root, SampleData::Layout::Packed, failure)) {
        std::fprintf(stderr, "talmire-sampledata: cannot write %s\n", failure.c_str());
        return 1;
    }
    return 0;
}
