#pragma once
// One counter for every change that can alter what is drawn: transforms, activation, enabling, and the
// visible properties of renderers, cameras and UI graphics. Each change takes a stamp larger than all
// before it, so a renderer that finds the stamp unchanged since its last frame may keep that frame.

#include <cstdint>

namespace Orrery::Engine {

class ChangeStamp {
  public:
    /// A new stamp (and the counter moves on).
    static std::uint64_t Next() noexcept { return ++Value(); }
    /// The latest stamp handed out.
    static std::uint64_t Current() noexcept { return Value(); }

    /// Stores `value` in `field` and takes a stamp, unless they are already equal. Returns whether it
    /// changed.
    template <class T, class U>
    static bool Assign(T& field, const U& value) {
        if (field == value) return false;
        field = value;
        Next();
        return true;
    }

  private:
    static std::uint64_t& Value() noexcept {
        static std::uint64_t value = 1;
        return value;
    }
};

}  // namespace Orrery::Engine
