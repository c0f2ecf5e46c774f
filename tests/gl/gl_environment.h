#pragma once
// What the GL test program's environment shares with its test files: the data installation its
// render core reads the program's effect files from.

#include "data_installation.h"

// The environment's data installation; it lives while the tests run.
DataInstallation& GlData();
