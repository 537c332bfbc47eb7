/*
 * Checks how the front end's command-line options are read, one call to ReadShellArgument at a
 * time. Read builds the argv form from strings and passes the caller's index through by reference,
 * so a test sees both the result and how far the reader moved. The first test makes single calls
 * from index 0 with fresh options, and the second walks a whole command line into one ShellOptions
 * and then looks at its fields.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/ShellArguments.h"

namespace Frontend {

namespace {

struct ArgumentCase {
    std::vector<std::string> Args;
    ArgumentResult Result;
    int NextIndex; // where the reader left i
    std::string Error;
};

// Takes args by value because argv needs writable characters. The pointers lead into this copy and
// end with the call, so the options must hold copies of whatever they keep.
ArgumentResult Read(std::vector<std::string> args, int& i, ShellOptions& options, std::string& error) {
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    return ReadShellArgument(static_cast<int>(argv.size()), argv.data(), i, options, error);
}

TEST(ShellArguments, ReadsTheFrontEndsOwnOptions) {
    // A missing value leaves i on the option itself, while a malformed one leaves it on the value.
    const ArgumentCase cases[] = {
        {{"--software"}, ArgumentResult::Taken, 0, ""},
        {{"--screen", "720x1280"}, ArgumentResult::Taken, 1, ""},
        {{"--screen"}, ArgumentResult::Bad, 0, "--screen needs a value"},
        {{"--screen", "720"},
         ArgumentResult::Bad,
         1,
         "--screen wants WIDTHxHEIGHT in whole numbers above 0, not '720'"},
        {{"--fixed-screen", "0x10"},
         ArgumentResult::Bad,
         1,
         "--fixed-screen wants WIDTHxHEIGHT in whole numbers above 0, not '0x10'"},
        {{"--screen", "12x34x"},
         ArgumentResult::Bad,
         1,
         "--screen wants WIDTHxHEIGHT in whole numbers above 0, not '12x34x'"},
        {{"--size", "720x1280"}, ArgumentResult::NotMine, 0, ""},
        {{"--data-dir", "/tmp"}, ArgumentResult::NotMine, 0, ""},
    };
    for (const ArgumentCase& row : cases) {
        SCOPED_TRACE(row.Args.front() + (row.Args.size() > 1 ? " " + row.Args[1] : ""));
        ShellOptions options;
        std::string error;
        int i = 0;
        EXPECT_EQ(Read(row.Args, i, options, error), row.Result);
        EXPECT_EQ(i, row.NextIndex);
        EXPECT_EQ(error, row.Error);
    }
}

TEST(ShellArguments, OptionsLandWhereTheShellReadsThem) {
    ShellOptions options;
    std::string error;
    const std::vector<std::string> all = {"--software",     "--fullscreen", "--mute", "--screen",    "720x1280",
                                          "--fixed-screen", "1080x1920",    "--font", "/fonts/x.ttf"};
    // The reader stops on the last argument it used and ++i moves past it: --screen at 3 leaves i
    // at 4, so the next read starts with --fixed-screen at 5.
    for (int i = 0; i < static_cast<int>(all.size()); ++i) {
        ASSERT_EQ(Read(all, i, options, error), ArgumentResult::Taken) << all[static_cast<size_t>(i)];
    }
    EXPECT_EQ(options.Window.Renderer, RendererKind::Software);
    EXPECT_TRUE(options.Window.Fullscreen);
    EXPECT_FALSE(options.Audio);
    EXPECT_EQ(options.Window.Width, 720);
    EXPECT_EQ(options.Window.Height, 1280);
    ASSERT_TRUE(options.FixedScreenSize.has_value());
    EXPECT_EQ(*options.FixedScreenSize, (Engine::Vector2{1080, 1920}));
    EXPECT_EQ(options.FontPath, "/fonts/x.ttf");
}

} // namespace

} // namespace Frontend
