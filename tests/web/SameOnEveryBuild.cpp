// Values that must come out the same on the desktop and in the web build, whose size_t is 32 bits:
// built and run on both, natively under CTest and under node by tools/web/check.sh. Prints a line per
// mismatch and exits 1, or a line saying all agree and exits 0.

#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "engine/core/Guid.h"

namespace {

using Orrery::Engine::Guid;

struct GuidHash {
    const char* guid;
    std::uint64_t hash;  // 64-bit FNV-1a over the 16 bytes
};

constexpr GuidHash GuidHashes[] = {
    {"00000000-0000-0000-0000-000000000000", 0x88201fb960ff6465u},
    {"00112233-4455-6677-8899-aabbccddeeff", 0x52a39b8a741b3ef5u},
    {"ffffffff-ffff-ffff-ffff-ffffffffffff", 0xd6607508f5a1e855u},
    {"f47ac10b-58cc-4372-a567-0e02b2c3d479", 0xf929d81311da233au},
};

}  // namespace

int main() {
    int checks = 0, failed = 0;
    for (const GuidHash& c : GuidHashes) {
        ++checks;
        const std::uint64_t hash = Guid::Parse(c.guid).Hash();
        if (hash != c.hash) {
            ++failed;
            std::printf("same-on-every-build: Guid %s hashes to %016" PRIx64 ", not %016" PRIx64 "\n", c.guid,
                        hash, c.hash);
        }
    }
    if (failed == 0) std::printf("same-on-every-build: all %d values as expected\n", checks);
    return failed == 0 ? 0 : 1;
}
