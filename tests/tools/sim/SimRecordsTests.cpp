// What a long run keeps in memory for dumps it will never take.

#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <sstream>

#include "SimTestSupport.h"
#include "tools/sim/SimGame.h"
#include "tools/sim/SimOptions.h"

namespace Game::Sim::Testing {
namespace {

TEST(SimRecords, AGameThatKeepsNothingForDumpsHoldsNoLogLinesOrEventsHowLongItPlays) {
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "keeping" : "not keeping");
        Engine::Testing::TempFolder folder;
        SimOptions options;
        options.dataDir = folder.Path();
        options.assetsDir = Assets();
        options.quiet = true;
        std::ostringstream err;
        SimGame game(options, err);
        game.SetKeepingForDumps(keep);
        game.Start(); // the start logs, and the tutorial's first step sends an event
        game.Wait(2);
        rapidjson::Document dump;
        dump.Parse(game.Dump("later").c_str());
        EXPECT_EQ(keep, !dump["log"].GetArray().Empty());
        EXPECT_EQ(keep, !dump["analytics"].GetArray().Empty());
    }
}

} // namespace
} // namespace Game::Sim::Testing
