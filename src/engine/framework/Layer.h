#pragma once
// The framework's per-scene layer: creates and owns the scene's services in a given order, ticks them
// after the update engine's registered objects, and offers the update engine, the object pool, the
// value observer and a routine runner. One layer per running scene.

#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/framework/ObjectPool.h"
#include "engine/framework/Processor.h"
#include "engine/framework/UpdateEngine.h"
#include "engine/framework/ValueObserver.h"

namespace Orrery::Engine {

class Scene;

class Layer : public Object {
    ORRERY_TYPE(Layer, Object)

    explicit Layer(Scene& scene);
    ~Layer() override;

    Scene& GetScene() const noexcept { return *scene_; }
    UpdateEngine& Engine() noexcept { return engine_; }
    ObjectPool& Pool() noexcept { return pool_; }
    ValueObserver& Observer() noexcept { return observer_; }

    /// Creates a service, registers it for the ticks it implements and keeps it until Dispose.
    /// Services are ticked after the update engine's objects, in creation order.
    template <class T, class... Args>
    T& Add(Args&&... args) {
        static_assert(std::is_base_of_v<Processor, T>);
        auto service = std::make_unique<T>(std::forward<Args>(args)...);
        static_cast<Processor&>(*service).layer_.Reset(this);
        T& ref = *service;
        AddService(std::move(service));
        return ref;
    }
    /// The first service of type T, or nullptr.
    template <class T>
    T* Get() const noexcept {
        for (const auto& s : services_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    /// Starts a routine owned by the layer.
    RoutineHandle Run(Routine routine);

    /// Called once by the framework when the scene starts, after data assets are plugged.
    virtual void Setup() {}
    /// Called when the layer is torn down, after its services are disposed.
    virtual void OnLayerDestroy() {}

    // Driven by the frame loop.
    void TickFrame(float dt);
    void TickFixedStep(float dt);
    void TickLateFrame(float dt);
    /// Disposes of the services (newest first) and calls OnLayerDestroy. Idempotent.
    void Dispose();

  private:
    void AddService(std::unique_ptr<Processor> service);

    Scene* scene_;
    UpdateEngine engine_;
    ObjectPool pool_;
    ValueObserver observer_;
    std::vector<std::unique_ptr<Processor>> services_;
    std::vector<ITick*> serviceTicks_;
    std::vector<ITickFixed*> serviceFixed_;
    std::vector<ITickLate*> serviceLate_;
    bool disposed_ = false;
};

}  // namespace Orrery::Engine
