/*
 * Checks the polygon that covers the shown part of a filled image, and the clamping of the fill
 * amount. The polygon lies in a unit square with y pointing up, so (0, 1) is the top left corner.
 * Bands give four corners anticlockwise from the bottom left, while clock fills give a fan that
 * starts at the centre. The table calls FillPolygon directly, without an image or a world.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace Engine::UI {
namespace {

struct FillCase {
    const char* Name;
    ImageFill Fill;
    std::vector<Vector2> Expected;
};

const std::vector<Vector2> WHOLE{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
// Ordered comparisons with this value are false, so a plain clamp to 0..1 could let it through;
// the tests expect it to count as zero.
constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();

// A quarter clock sweeps from the top middle (0.5, 1) past the corner (1, 1) to (1, 0.5). An
// eighth ends exactly on a corner, which must appear once, not twice. The full clock repeats its
// first rim point at the end, or the last slice of the fan would be missing.
const FillCase FILLS[] = {
    {"no fill shows everything", {FillMethod::None, FillOrigin::Bottom, 0, true}, WHOLE},
    {"horizontal from the left",
     {FillMethod::Horizontal, FillOrigin::Left, 0.25f, true},
     {{0, 0}, {0.25f, 0}, {0.25f, 1}, {0, 1}}},
    {"horizontal defaults to the left",
     {FillMethod::Horizontal, FillOrigin::Bottom, 0.5f, true},
     {{0, 0}, {0.5f, 0}, {0.5f, 1}, {0, 1}}},
    {"horizontal from the right",
     {FillMethod::Horizontal, FillOrigin::Right, 0.25f, true},
     {{0.75f, 0}, {1, 0}, {1, 1}, {0.75f, 1}}},
    {"vertical from the top",
     {FillMethod::Vertical, FillOrigin::Top, 0.4f, true},
     {{0, 0.6f}, {1, 0.6f}, {1, 1}, {0, 1}}},
    {"over-full clamps to whole", {FillMethod::Horizontal, FillOrigin::Left, 1.5f, true}, WHOLE},
    {"empty band", {FillMethod::Horizontal, FillOrigin::Left, 0, true}, {}},
    {"not a number shows nothing", {FillMethod::Vertical, FillOrigin::Bottom, NOT_A_NUMBER, true}, {}},
    {"quarter clock from the top",
     {FillMethod::Radial360, FillOrigin::Top, 0.25f, true},
     {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0.5f}}},
    {"half anticlockwise from the bottom",
     {FillMethod::Radial360, FillOrigin::Bottom, 0.5f, false},
     {{0.5f, 0.5f}, {0.5f, 0}, {1, 0}, {1, 1}, {0.5f, 1}}},
    {"eighth from the right ends on a corner",
     {FillMethod::Radial360, FillOrigin::Right, 0.125f, false},
     {{0.5f, 0.5f}, {1, 0.5f}, {1, 1}}},
    {"full clock from the left closes the fan",
     {FillMethod::Radial360, FillOrigin::Left, 1, true},
     {{0.5f, 0.5f}, {0, 0.5f}, {0, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 0.5f}}},
    {"empty clock", {FillMethod::Radial360, FillOrigin::Top, 0, true}, {}},
};

TEST(ImageFill, FillPolygonCoversTheShownPartOfTheImage) {
    for (const FillCase& row : FILLS) {
        SCOPED_TRACE(row.Name);
        const std::vector<Vector2> polygon = FillPolygon(row.Fill);
        // A wrong size has to stop the test here, because the loop below indexes both lists.
        ASSERT_EQ(row.Expected.size(), polygon.size());
        for (size_t i = 0; i < polygon.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(row.Expected[i].x, polygon[i].x, 1e-5f);
            EXPECT_NEAR(row.Expected[i].y, polygon[i].y, 1e-5f);
        }
    }
}

TEST(Image, FillAmountStaysBetweenZeroAndOne) {
    Image image;
    image.SetFillAmount(1.2f);
    EXPECT_EQ(1, image.FillAmount());
    image.SetFillAmount(-3);
    EXPECT_EQ(0, image.FillAmount());
    image.SetFillAmount(NOT_A_NUMBER);
    EXPECT_EQ(0, image.FillAmount());
}

} // namespace
} // namespace Engine::UI
