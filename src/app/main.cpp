/*
 * Hands the arguments to runCommand, whose result becomes the exit status.
 */
#include "app/command_line.h"

int main(int argc, char** argv) { return kestrane::runCommand(argc, argv); }
