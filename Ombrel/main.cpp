/*
 * Passes the command line and the development flag to runProgram, returning its result.
 */
#include "app/Program.h"

int main(int argc, char **argv)
{
    return ombrel::runProgram(argc, argv, OMBREL_DEVELOPMENT_BUILD != 0);
}
