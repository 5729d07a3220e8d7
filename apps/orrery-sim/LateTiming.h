#pragma once
// Times a solution script as a slower player would play it: every step `late` seconds after its time,
// counted from the opening of the section its target belongs to. A reference run of the same script on
// time says when each section opened there; in this run a step of section k is due at (when section k
// opened here) + (its time − when section k opened in the reference) + `late`. So a section that opens
// later here moves its steps with it, as a person waits for a section before playing it.

#include <nlohmann/json.hpp>
#include <vector>

#include "InputScript.h"

namespace Orrery::Sim {

class LateTiming {
  public:
    /// `openedAt`: seconds from the start of play at which sections 1, 2, … opened in the reference.
    LateTiming(double late, std::vector<double> openedAt) : late_(late), baseOpened_(std::move(openedAt)) {}

    /// The sections' openings of a reference run read from its trace: the `section` lines after its
    /// first `Play` up to its first win, counted from that `Play`. Empty when the trace never played.
    static std::vector<double> OpeningsOf(const std::vector<nlohmann::json>& trace);

    /// At the start of play: finds each step's section in the current level (a step without a section
    /// object goes with the step before it).
    void Start(const InputScript& script, const Engine::Scene& scene);
    /// Notes a newly opened section; call every frame with the seconds since the start of play.
    void Frame(double sincePlay);
    /// Seconds from the start of play at which step `i` is due; infinity while its section is not open.
    double Due(std::size_t i, double scriptTime) const;

    double Late() const noexcept { return late_; }

  private:
    double late_;
    std::vector<double> baseOpened_;
    std::vector<double> opened_;
    std::vector<int> sectionOf_;
    int seenSection_ = 0;
};

}  // namespace Orrery::Sim
