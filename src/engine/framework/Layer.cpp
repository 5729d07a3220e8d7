/*
 * Runs a scene's services in three phases (frame, fixed step and late), each after the update
 * engine's own objects. AddService sorts a service into the phase lists once, by the interfaces it
 * implements; those lists only point at objects that services_ owns. Dispose ends the ticking
 * before it tears anything down.
 */
#include "engine/framework/Layer.h"

#include "engine/core/FieldTraits.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TickFailure.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(Layer, "Orrery.Engine.Layer") {}

Layer::Layer(Scene& scene) : scene_(&scene), pool_(scene) {
    engine_.Reserve(256);
}

Layer::~Layer() {
    // From here a derived OnLayerDestroy is no longer reached, so Dispose has to be called earlier
    // for an override to run.
    Dispose();
}

void Layer::AddService(std::unique_ptr<Processor> service) {
    Processor* s = service.get();
    services_.push_back(std::move(service));
    if (auto* t = dynamic_cast<ITick*>(s)) serviceTicks_.push_back(t);
    if (auto* f = dynamic_cast<ITickFixed*>(s)) serviceFixed_.push_back(f);
    if (auto* l = dynamic_cast<ITickLate*>(s)) serviceLate_.push_back(l);
}

RoutineHandle Layer::Run(Routine routine) {
    return scene_->Routines().Start(std::move(routine), this);
}

void Layer::TickFrame(float dt) {
    engine_.Tick(dt);
    // Indexing stays valid when a service adds another during its tick and the vector grows; the
    // new one is then ticked in this same pass.
    for (std::size_t i = 0; i < serviceTicks_.size(); ++i)
        try {
            serviceTicks_[i]->Tick(dt);
        } catch (...) {
            RethrowTickFailureOf(*serviceTicks_[i], "Tick");
        }
    // Polled last, so it sees the values this frame's objects and services have left behind.
    observer_.Poll();
}

void Layer::TickFixedStep(float dt) {
    engine_.TickFixed(dt);
    for (std::size_t i = 0; i < serviceFixed_.size(); ++i)
        try {
            serviceFixed_[i]->TickFixed(dt);
        } catch (...) {
            RethrowTickFailureOf(*serviceFixed_[i], "TickFixed");
        }
}

void Layer::TickLateFrame(float dt) {
    engine_.TickLate(dt);
    for (std::size_t i = 0; i < serviceLate_.size(); ++i)
        try {
            serviceLate_[i]->TickLate(dt);
        } catch (...) {
            RethrowTickFailureOf(*serviceLate_[i], "TickLate");
        }
}

void Layer::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    // With the lists empty, a tick loop still running further up the stack stops at its next size
    // check.
    serviceTicks_.clear();
    serviceFixed_.clear();
    serviceLate_.clear();
    // Newest first, so a service being disposed can still use those created before it.
    for (auto it = services_.rbegin(); it != services_.rend(); ++it)
        (*it)->Dispose();
    OnLayerDestroy();
    // Comes last so that routines started during the disposal above are stopped too.
    scene_->Routines().StopAll(this);
}

}  // namespace Orrery::Engine
