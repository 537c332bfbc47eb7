#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace Frontend {

// glimmet as a web page (an Emscripten build): the player's game in the page's canvas, its frames driven by the
// browser (one a display refresh), its data folder WEB_DATA_FOLDER, which the page keeps in the browser's storage.
// Starts the game and returns at once, the browser running the frames from then on. Returns like RunDesktop for a
// game that could not start. The page's script may call these exported functions:
//
//     glimmet_page_state()        the game's state as JSON (see PageState.h); "{}" before the game is up
//     glimmet_page_hidden(hidden) the page was hidden (1) or shown again (0): a hidden page pauses the game and writes
//                                 the player's values through at once
//
// and must define Module.glimmetSaveFiles(), which copies the data folder to the browser's storage; it is called
// after every write of the player's store (so at most the write-behind's second is lost when the tab closes).
int RunWeb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

inline constexpr const char* WEB_DATA_FOLDER = "/data";
inline constexpr const char* WEB_ASSETS_FOLDER = "/assets";
inline constexpr const char* WEB_FONT_FILE = "/fonts/DejaVuSans.ttf";

} // namespace Frontend
