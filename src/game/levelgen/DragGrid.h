#pragma once
// The points a search tries a field's drag to: a grid over the level's clamp rectangle, centred on it.
// The solver, the difficulty measure and the level generator share it, so that "one move in 144" means
// the same grid everywhere.

#include <cmath>
#include <vector>

namespace Orrery::Source {

/// Spacing of the grid single drags are tried on, and of the coarser one pairs of drags are tried on.
inline constexpr double SingleDragSpacing = 1.0;
inline constexpr double PairDragSpacing = 2.0;

/// The grid's points along one axis of the rectangle (`extent` wide around `centre`), `spacing` apart.
inline std::vector<double> GridAxis(double centre, double extent, double spacing) {
    const int n = static_cast<int>(std::floor(extent / spacing + 1e-6)) + 1;
    std::vector<double> points;
    for (int i = 0; i < n; ++i)
        points.push_back(centre + (i - (n - 1) * 0.5) * spacing);
    return points;
}

}  // namespace Orrery::Source
