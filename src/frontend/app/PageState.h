#pragma once

#include <string>

namespace Game::App {
class GameSession;
}

namespace Frontend {

struct ScreenMapping;

// The state a web page shows to scripts that drive it (the browser test), as one JSON object. Its fields are those
// of a glimmet-sim dump that describe the game: "level", "levelId", "coin", "diamond", "spawnerCount",
// "spawnerPrice", "tutorialStep", "timeScale", "grid" (each slot's "level", "locked", "lane") and "upgrades", with
// the same values; "running" says whether the game scene is up (false: the rest is left out), "paused" whether the
// game is paused (the page hidden). "points" adds where a
// finger lands on things, in the page's CSS pixels (window points): "spawner" (the spawner button's centre, or null
// while it is hidden) "slots" (each grid slot's centre, where a dragged character is dropped, or null while off screen)
// and "picks" (where a finger picks up the character standing on each slot).
std::string PageStateJson(Game::App::GameSession& session, const ScreenMapping& mapping, bool paused);

} // namespace Frontend
