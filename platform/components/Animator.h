#pragma once
#include <string>
#include <vector>

#include "platform/core/GameObject.h"

namespace engine {

// How an animation changes its object's drawn transform at one moment. It is applied when
// drawing only: game code keeps full control of localScale and localPosition.
struct AnimPose {
    Vec2 scale{1, 1};   // multiplies the object's local scale
    Vec2 offset;        // added to the local position (world units; canvas pixels for UI)
    float opacity = 1;  // multiplies the opacity of everything the object and its children draw
    bool operator==(const AnimPose&) const = default;
};

struct AnimKey {
    float time = 0;  // seconds from the start of the state
    AnimPose pose;
};

struct AnimState {
    std::string name;
    std::vector<AnimKey> keys;  // in time order
    bool loop = false;
    float length() const { return keys.empty() ? 0 : keys.back().time; }
    AnimPose sample(float t) const;  // linear between keys; holds the ends
};

// Named keyframed states; one plays at a time on game time.
class Animator : public Component {
  public:
    std::vector<AnimState> states;

    // Starts the named state from its beginning; an unknown name is logged and ignored.
    void Play(const std::string& state);
    // The state has not reached its end (a looping state always plays).
    bool isPlaying() const;
    const std::string& currentState() const { return current_; }
    // The pose to draw now: identity before any state started; a finished state holds its end.
    AnimPose pose() const;

  private:
    const AnimState* find(const std::string& name) const;
    std::string current_;
    double startedAt_ = 0;
};

}  // namespace engine
