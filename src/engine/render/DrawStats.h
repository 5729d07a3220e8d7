#pragma once
// Figures of one drawn frame, for the on-screen overlay, tests and benchmarks.

namespace Orrery::Engine {

struct DrawStats {
    /// GPU draw calls (the sky, every instanced batch, every UI batch).
    int drawCalls = 0;
    /// Triangles submitted, all instances counted.
    int triangles = 0;
    /// Meshes, sprites and UI quads drawn (instances of all batches).
    int instances = 0;
    /// Sphere meshes drawn (the balls of a level).
    int spheres = 0;
};

}  // namespace Orrery::Engine
