#pragma once
// The last N records of what a stand-in device was asked to do, kept in a fixed ring so that recording
// never allocates: the oldest go first. Tests read them.

#include <array>
#include <cstddef>
#include <vector>

namespace Orrery::Headless {

template <class T, std::size_t N>
class RecentRecords {
  public:
    static constexpr std::size_t Kept = N;

    void Add(const T& record) noexcept {
        records_[count_ % N] = record;
        ++count_;
    }
    /// The records kept, oldest first. Allocates.
    std::vector<T> Items() const {
        std::vector<T> out;
        const std::size_t kept = count_ < N ? count_ : N;
        for (std::size_t i = count_ - kept; i < count_; ++i)
            out.push_back(records_[i % N]);
        return out;
    }
    /// Records added since construction or the last Clear.
    std::size_t Count() const noexcept { return count_; }
    void Clear() noexcept { count_ = 0; }

  private:
    std::array<T, N> records_{};
    std::size_t count_ = 0;
};

}  // namespace Orrery::Headless
