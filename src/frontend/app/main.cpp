// glimmet: the game in a desktop window. See Frontend::DesktopUsage().

#include <iostream>
#include <string>
#include <vector>

#include "frontend/app/DesktopMain.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return Frontend::RunDesktop(args, std::cout, std::cerr);
}
