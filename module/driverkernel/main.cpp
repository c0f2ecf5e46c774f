// The client's entry point.

#include "module/driverkernel/quorinapp.h"

int main() { return RunProgram(); }
