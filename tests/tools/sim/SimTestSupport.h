#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <rapidjson/document.h>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/TempFolder.h"
#include "tools/sim/SimMain.h"

namespace Game::Sim::Testing {

// One run of glimmet-sim in the process: its exit status and what it printed.
struct SimRun {
    int status = -1;
    std::string out;
    std::string err;

    // The JSON lines of out, in order.
    std::vector<rapidjson::Document> Lines() const {
        std::vector<rapidjson::Document> lines;
        std::istringstream in(out);
        std::string line;
        while (std::getline(in, line)) {
            rapidjson::Document document;
            document.Parse(line.c_str());
            EXPECT_FALSE(document.HasParseError()) << "not JSON: " << line;
            lines.push_back(std::move(document));
        }
        return lines;
    }
};

inline SimRun RunSimWith(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    SimRun run;
    run.status = RunSim(args, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

inline std::string Assets() {
    return GLIMMET_SOURCE_DIR "/assets";
}

inline std::filesystem::path WriteFile(const std::filesystem::path& folder, const std::string& name,
                                       const std::string& text) {
    const std::filesystem::path file = folder / name;
    std::ofstream(file) << text;
    return file;
}

// glimmet-sim --script over a data folder, with the repository's assets and no log on stderr, as a new player: the
// tutorial runs.
inline SimRun RunScriptAsNewPlayer(const std::filesystem::path& dataDir, const std::string& script,
                                   std::vector<std::string> extra = {}) {
    const std::filesystem::path file = WriteFile(dataDir, "script.json", script);
    std::vector<std::string> args{"--data-dir", dataDir.string(), "--assets",   Assets(),
                                  "--quiet",    "--script",       file.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunSimWith(args);
}

// The same as a player who finished the tutorial (--no-tutorial): what the script tries is not held up by hints.
inline SimRun RunScript(const std::filesystem::path& dataDir, const std::string& script,
                        std::vector<std::string> extra = {}) {
    extra.insert(extra.begin(), "--no-tutorial");
    return RunScriptAsNewPlayer(dataDir, script, std::move(extra));
}

// The dump with the label, from a run's lines; fails the test when there is none.
inline const rapidjson::Value& DumpNamed(const std::vector<rapidjson::Document>& lines, const std::string& label) {
    for (const rapidjson::Document& line : lines) {
        if (line.IsObject() && line.HasMember("label") && label == line["label"].GetString()) {
            return line;
        }
    }
    ADD_FAILURE() << "no dump labelled " << label;
    static const rapidjson::Document none(rapidjson::kObjectType);
    return none;
}

} // namespace Game::Sim::Testing
