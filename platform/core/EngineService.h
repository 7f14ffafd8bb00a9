#pragma once
#include <functional>
#include <memory>

#include "platform/core/Engine.h"

namespace engine {

// Where the game finds a service of the running engine (the ads SDK, the social platform):
// made on first use by the engine's factory, or by the service's default one. The engine owns
// what a factory returns (as a component of a persistent object), so that the service ends with
// it and never outlives what it posts to; the record keeps a weak reference only.
template <class T>
class EngineService {
  public:
    using Factory = std::function<std::shared_ptr<T>(Engine&)>;

    static T& get(Engine& engine, const Factory& fallback) {
        Record& record = engine.context<Record>();
        std::shared_ptr<T> service = record.service.lock();
        if (!service) {
            service = record.factory ? record.factory(engine) : fallback(engine);
            record.service = service;
        }
        return *service;  // the engine keeps it alive
    }
    static void use(Engine& engine, const std::shared_ptr<T>& service) {
        engine.context<Record>().service = service;
    }
    static void setFactory(Engine& engine, Factory factory) {
        engine.context<Record>().factory = std::move(factory);
    }

  private:
    struct Record {
        std::weak_ptr<T> service;
        Factory factory;
    };
};

}  // namespace engine
