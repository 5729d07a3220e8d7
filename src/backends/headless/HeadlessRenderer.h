#pragma once
// The renderer of headless runs: draws nothing and counts nothing. The headless platform never asks it
// to draw, so a headless frame costs no drawing at all.

#include "engine/render/DrawStats.h"
#include "engine/render/ISceneRenderer.h"

namespace Orrery::Headless {

class HeadlessRenderer final : public Engine::ISceneRenderer {
  public:
    void Render(Engine::Scene& /*scene*/, int /*width*/, int /*height*/) override {}
    const Engine::DrawStats& Stats() const noexcept override { return stats_; }

  private:
    Engine::DrawStats stats_;
};

}  // namespace Orrery::Headless
