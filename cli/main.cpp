#include <iostream>

#include "Companion.h"

int main(int argc, char* argv[])
{
    return RunCompanion(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
