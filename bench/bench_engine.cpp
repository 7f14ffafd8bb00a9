/*
 * Times one engine step at a fixed 1/60 s on a scene built in code, where every object turns a
 * little in Update and a set of coroutines on one of them stays suspended.
 */
#include <benchmark/benchmark.h>

#include "platform/Api.h"
#include "platform/core/Engine.h"

using namespace engine;

namespace {

class Spinner : public Behaviour {
  public:
    void Update() override { gameObject().localRotation += 1; }
    Routine sleeper() {
        for (;;) co_await WaitForSeconds(1000);
    }
};

// One frame of a scene with 1,000 objects (each with a behaviour) and 100 waiting routines.
void BM_Frame1000Objects100Routines(benchmark::State& state) {
    Engine e(FC_CONTENT_DIR);
    e.log().setEcho(false);
    e.setSceneFactory([](Engine& en, const std::string&) {
        for (int i = 0; i < 1000; ++i)
            en.CreateObject("o" + std::to_string(i)).AddComponent<Spinner>();
    });
    e.LoadSceneNow("Bench");
    // One untimed step, so extra work in the first frame is not measured.
    e.step(1.0 / 60);
    auto* s = e.objects().front()->GetComponent<Spinner>();
    // Each wait lasts about 60,000 steps.
    for (int i = 0; i < 100; ++i) s->StartCoroutine(s->sleeper());
    for (auto _ : state) e.step(1.0 / 60);
    state.counters["routines"] = static_cast<double>(e.routineCount());
}
BENCHMARK(BM_Frame1000Objects100Routines)->Unit(benchmark::kMicrosecond);

}  // namespace
