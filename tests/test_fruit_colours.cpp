/*
 * Checks the colour arithmetic used to compare the fruit pictures, then the pictures themselves.
 * The first cases try ciede2000, toLab and simulate on chosen colours; a later one reads the
 * pictures with fruitColours and wants closestPair to reach goalFor in each vision of kVisions.
 * FC_CONTENT_DIR has to be a string literal, as it is joined to one.
 */
#include <gtest/gtest.h>

#include "../tools/fruitcolours/FruitTable.h"

using namespace colours;

// Pairs from the published CIEDE2000 test data (Sharma, Wu and Dalal 2005).
TEST(FruitColours, Ciede2000MatchesThePublishedTestPairs) {
    struct Case {
        Lab x, y;
        double distance;
    } cases[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{50, 2.5, 0}, {61, -5, 29}, 22.8977},
        {{50, 2.5, 0}, {50, 3.1736, 0.5854}, 1.0},
        {{50, 2.5, 0}, {50, 1.8634, 0.5757}, 1.0},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{22.7233, 20.0904, -46.694}, {23.0331, 14.973, -42.5619}, 2.0373},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(ciede2000(c.x, c.y), c.distance, 1e-4) << c.distance;
        EXPECT_NEAR(ciede2000(c.y, c.x), c.distance, 1e-4) << "symmetric " << c.distance;
    }
}

TEST(FruitColours, WhiteIsLabWhiteAndTheSimulationsKeepGreys) {
    Lab white = toLab({1, 1, 1});
    EXPECT_NEAR(white.L, 100, 1e-3);
    EXPECT_NEAR(white.a, 0, 1e-3);
    EXPECT_NEAR(white.b, 0, 1e-3);
    for (Vision v : kVisions) {
        // A grey has no hue to lose, so simulating a colour deficiency should give it back
        // unchanged.
        Rgb grey = simulate({0.2, 0.2, 0.2}, v);
        EXPECT_NEAR(grey.r, 0.2, 1e-3) << visionName(v);
        EXPECT_NEAR(grey.g, 0.2, 1e-3) << visionName(v);
        EXPECT_NEAR(grey.b, 0.2, 1e-3) << visionName(v);
    }
    // Red and green, far apart normally, collapse for a red-green deficiency.
    Rgb red{0.6, 0.1, 0.05}, green{0.2, 0.25, 0.05};
    EXPECT_GT(ciede2000(toLab(red), toLab(green)), 30);
    EXPECT_LT(ciede2000(toLab(simulate(red, Vision::Deuteranopia)),
                        toLab(simulate(green, Vision::Deuteranopia))),
              15);
}

TEST(FruitColours, EveryPairOfFruitPicturesStaysApartInEveryVision) {
    auto fruits = fruitColours(FC_CONTENT_DIR "/pictures");
    // Stops on a wrong count, since a fruit left out could make the closest pair look further
    // apart than it is.
    ASSERT_EQ(fruits.size(), 6u);
    for (Vision v : kVisions) {
        // Checking the closest pair is enough: if it reaches the goal, all the others do.
        ClosestPair p = closestPair(fruits, v);
        EXPECT_GE(p.distance, goalFor(v))
            << visionName(v) << ": " << p.first << " and " << p.second << "\n"
            << table(fruits);
    }
}

TEST(FruitColours, AMissingPictureIsAnErrorNamingTheFile) {
    // Caught by hand so that the message can be read as well; an exception of another type passes
    // this catch and fails the case.
    try {
        meanColourOf(FC_TEST_FIXTURES, "NoSuchFruit");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("NoSuchFruit.svg"), std::string::npos) << e.what();
    }
}
