/*
 * Holds the one process-wide keeper, built on the first call.
 */
#include "app/ServiceKeeper.h"

namespace Game::App {

ServiceKeeper& ServiceKeeper::Instance() {
    static ServiceKeeper keeper;
    return keeper;
}

} // namespace Game::App
