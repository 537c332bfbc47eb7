// glimmet-sim: the game headless, for designers, tests and benchmarks. See Game::Sim::Usage().

#include <iostream>
#include <string>
#include <vector>

#include "tools/sim/SimMain.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return Game::Sim::RunSim(args, std::cout, std::cerr);
}
