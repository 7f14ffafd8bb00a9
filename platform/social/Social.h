#pragma once
// The platform's social and leaderboard service as the game sees it. Our stand-in (HouseSocial.h)
// implements it; a store's game service can take its place behind the same classes.
//
// Every operation is called on the main thread and returns at once; completions arrive later,
// always on the main thread at the start of a frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace engine::social {

// The player signed in on this device.
class LocalUser {
  public:
    virtual ~LocalUser() = default;
    // Starts a sign-in; `done` gets whether the player is signed in afterwards.
    virtual void Authenticate(std::function<void(bool success)> done) = 0;
    // Whether the player is signed in now.
    virtual bool authenticated() const = 0;
};

// One line of a leaderboard.
struct BoardEntry {
    int rank = 0;
    std::string name;
    int64_t score = 0;  // on the overall board, the best completed level
    bool you = false;
};

class SocialPlatform {
  public:
    using BoardDone = std::function<void(bool online, std::vector<BoardEntry> entries)>;
    virtual ~SocialPlatform() = default;
    virtual LocalUser& localUser() = 0;
    // Sends `score` to the leaderboard `board`; `done` gets whether the service took it.
    virtual void ReportScore(int64_t score, const std::string& board,
                             std::function<void(bool success)> done) = 0;
    // The top of board `level` (0: the overall one); a service without boards answers at once,
    // offline.
    virtual void LoadBoard(int /*level*/, BoardDone done) { done(false, {}); }
    // The name the player shows on the boards; a service without names ignores it.
    virtual void SetDisplayName(const std::string& name) { (void)name; }
};

// Where the game finds the social service of the running engine.
class Social {
  public:
    // Makes the service for an engine; the engine must own what it returns (as a component of
    // a persistent object), so that the service never outlives what it posts to.
    using Factory = std::function<std::shared_ptr<SocialPlatform>(Engine&)>;

    // The current engine's service, made by the factory on first use.
    static SocialPlatform& Active();
    static void Use(Engine& engine, const std::shared_ptr<SocialPlatform>& platform);
    // Replaces, for `engine`, the default factory, which makes our stand-in.
    static void SetFactory(Engine& engine, Factory factory);
};

}  // namespace engine::social
