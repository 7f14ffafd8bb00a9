#include "app/Help.h"

const char* usageText() {
    return "usage: fruitcascade [--headless] [--data-dir DIR] [--seed N] [--fps 60]\n"
           "                    [--clock 2026-12-23T10:00:00] [--script FILE] [--seconds S]\n"
           "                    [--log FILE] [--scene NAME] [--level-def JSON]\n"
           "                    [--gallery FILE.png [--gallery-scale K]] [--content DIR]\n"
           "                    [--resolution WxH] [--bot casual|engaged|expert]\n"
           "                    [--replay-out FILE] [--server URL]\n"
           "                    [--version] [--help]\n"
           "       fruitcascade --simulate [--levels 1-60] [--runs N]\n"
           "                    [--bots casual,engaged,expert] [--out DIR] [--jobs N]\n"
           "       fruitcascade --simulate --population [--players N] [--levels 1-60] [--out "
           "DIR]\n";
}

namespace {

constexpr const char* kHelp =
    R"(Fruit Cascade: tap groups of three or more matching fruits before the time runs out.

usage: fruitcascade [OPTION]...

Options:
  --headless            run without a window on simulated time (for scripts, tests and bots)
  --data-dir DIR        keep the saved progress in DIR
                        (default: $XDG_DATA_HOME/fruitcascade or ~/.local/share/fruitcascade)
  --seed N              seed the random source with N (0 to 4294967295)
  --fps F               frames a second, 1 to 1000 (default 60): simulated ones when headless,
                        the frame cap in a window
  --clock DATE          the local date and time at start, YYYY-MM-DDTHH:MM:SS; the clock then
                        follows simulated time
  --script FILE         run the script commands in FILE (below)
  --seconds S           stop after S seconds of game time, 0 to 1000000 (default: a window
                        runs until closed, a headless run until its script's quit or last line)
  --log FILE            also write the debug log to FILE (it always goes to standard error)
  --scene NAME          start the scene NAME instead of "Map" (e.g. MainGame, BoardSandbox)
  --level-def JSON      the level to play, as a level button sets it (fields below)
  --gallery FILE.png    draw every picture on one sheet into FILE.png and exit
  --gallery-scale K     the gallery's scale, above 0 and up to 8 (default 1)
  --content DIR         read the game's content from DIR (default: ../share/fruitcascade
                        beside the program, else the build tree)
  --resolution WxH      the screen in pixels, e.g. 390x844 (default 480x800): headless, the
                        offscreen screen; in a window, its opening size (it stays resizable)
  --bot MODEL           a simulated player (casual, engaged or expert) plays from the start;
                        the run ends once the level's result has shown
  --replay-out FILE     write the replay of the level played in this run to FILE (the
                        leaderboard server plays it again to check it)
  --server URL          the leaderboard server (http://host:port): the menu's star signs in
                        there, sends the best runs and shows its boards
  --version             print the version and exit
  -h, --help            print this help and exit

Script: one command a line, "at T COMMAND", T in simulated seconds, lines in time order;
"#" starts a comment.
  tap X Y               press and release at canvas coordinates (origin top left; 0..480 by
                        0..800 is the centred reference area, the rest of the screen beyond)
  tap-object PATH       press the centre of the object at PATH, e.g. Map/Canvas/Menu/Play
  tap-cell R C          press the tile in board row R, column C (level scene)
  key back              the back key (Escape)
  autoplay SECONDS|off  let the bot play the board every SECONDS, or stop it
  autoplay MODEL        let a simulated player (casual, engaged, expert) play the board
  screenshot FILE.png   save the frame as drawn
  dump FILE.json        save the state: scene, time, game data, board, objects, store, log
  quit                  end the run with exit code 0

Level definition (--level-def), a JSON object: a level row of the world map, with its limits:
  Level                 the level number, 1 or more
  MissionType           "SCORE" or "COLLECTION"
  TargetScore           the score to reach, 1 or more (SCORE levels)
  Collection            one or two targets {"KeoCollection": KIND, "Count": N} (COLLECTION
                        levels); KIND is one of DAU DUA OT TAO HANH NGO, N is 1 or more
  TimePlay              the level's time in seconds, 10 or more
  Stars                 [two, three]: the scores that earn a second and a third star
Example:
  fruitcascade --scene MainGame --level-def \
    '{"Level":2,"MissionType":"COLLECTION","Collection":[{"KeoCollection":"TAO","Count":10}],"TimePlay":60}'

Level balance: fruitcascade --simulate plays levels by simulated players on worker threads.
  --levels LIST         the levels, e.g. 1-60 or 1-3,10,20-22 (default: every level)
  --runs N              plays per level and player, seeds 1..N (default 200)
  --bots LIST           the players, e.g. casual,expert or human:0.3,human:0.5 (a human player
                        of that skill, the player's percentile; default: casual, engaged, expert)
  --out DIR             where balance.csv, runs.csv and balance.png go (default: .)
  --jobs N              worker threads (default: one a core)
  --population          players of every skill decile and the 30th, 50th and 70th percentile
                        retry each level until a win (at most 30), with the help after failures:
                        win rates per attempt, attempts per win, players stuck, star shares
  --players N           with --population: players per named percentile, a quarter as many per
                        decile (default 20)

Exit codes: 0 done, 1 bad content or a failed command, 2 bad usage.
)";

}  // namespace

const char* helpText() {
    return kHelp;
}
