#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace engine {

// A scripted component. The engine calls its steps in the frame order of the engine:
// Awake at creation, Start before its first frame, Update every frame while enabled.
class Behaviour : public Component {
  public:
    bool enabled = true;  // switches the every-frame step (not the routines) on and off

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause() {}

    // Runs the routine at once up to its first wait; the engine resumes it afterwards.
    void StartCoroutine(Routine routine);
    // Ends every routine of this behaviour without resuming it.
    void StopAllCoroutines() { ++epoch_; }

  private:
    friend class Engine;
    friend class Scheduler;
    bool awoken_ = false;
    bool started_ = false;
    unsigned epoch_ = 0;
};

}  // namespace engine
