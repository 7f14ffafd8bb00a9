#pragma once
#include <optional>
#include <string>
#include <vector>

// The command line of the game binary.
struct Options {
    bool headless = false;
    std::string dataDir;  // empty: the user's data folder
    std::optional<unsigned> seed;
    double fps = 60;
    std::string clock;  // local start time, YYYY-MM-DDTHH:MM:SS; empty: the system clock
    std::string script;
    std::optional<double> seconds;
    std::string logFile;
    std::string scene = "Map";
    std::string levelDef;  // JSON object with a level button's fields
    std::string gallery;   // write the contact sheet of every picture and exit
    float galleryScale = 1;
    std::string contentDir;
    // Screen pixels: the offscreen surface headless, the window's opening size otherwise (which
    // then keeps it over the game's own request). 0: the game's 480x800.
    int width = 0, height = 0;
    bool help = false;
    std::string bot;        // a player model that plays from the start (headless whole-level runs)
    std::string server;     // the leaderboard server, "http://host:port"; empty: none
    std::string replayOut;  // where the replay of the level played in this run goes
    // The level-balance simulator instead of a game.
    bool simulate = false;
    std::vector<int> levels;        // ascending; empty: every level
    int runs = 200;                 // per level and model, seeds 1..runs
    std::vector<std::string> bots;  // empty: every model
    std::string out = ".";
    int jobs = 0;  // worker threads; 0: one a core
    // Players who retry until they win, drawn from the skill population (app/Population.h).
    bool population = false;
    int players = 20;  // per named percentile; a quarter as many per decile
    bool version = false;
};

// Parses argv. On a bad flag returns false with a message naming it.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);
// "2026-12-23T10:00:00" as seconds since 1970 (the local time taken as UTC).
bool parseClock(const std::string& text, long long& epoch);
// "390x844" as a width and a height, each 1 to 8192.
bool parseResolution(const std::string& text, int& width, int& height);
