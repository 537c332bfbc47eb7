// glimmet: the game in a desktop window (see Frontend::DesktopUsage()), or in a web page when built with Emscripten.

#include <iostream>
#include <string>
#include <vector>

#include "frontend/app/DesktopMain.h"
#include "frontend/app/WebMain.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
#ifdef __EMSCRIPTEN__
    return Frontend::RunWeb(args, std::cout, std::cerr);
#else
    return Frontend::RunDesktop(args, std::cout, std::cerr);
#endif
}
