// Values that must come out the same on the desktop and in the web build, whose size_t is 32 bits:
// built and run on both, natively under CTest and under node by tools/web/check.sh. Prints a line per
// mismatch and exits 1, or a line saying all agree and exits 0.

#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include <string>

#include "engine/content/CanonicalText.h"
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

/// Numbers as the canonical text of levels writes them (shared and generated levels carry them).
struct NumberText {
    double value;
    const char* text;
};

const NumberText NumberTexts[] = {
    {static_cast<double>(0.1f), "0.1"},
    {static_cast<double>(26.488f), "26.488"},
    {8.4, "8.4"},
    {1.0 / 3.0, "0.3333333333333333"},
    {1e20, "1e+20"},
    {-0.0, "0"},
    {static_cast<double>(1e-7f), "1e-07"},
    {4.0 / 10.0, "0.4"},
    {-7.25, "-7.25"},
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
    using Orrery::Engine::CanonicalText;
    for (const NumberText& c : NumberTexts) {
        ++checks;
        const std::string text = CanonicalText::Number(c.value);
        if (text != c.text) {
            ++failed;
            std::printf("same-on-every-build: %.17g is written %s, not %s\n", c.value, text.c_str(), c.text);
        }
    }
    ++checks;
    if (const std::uint64_t hash = CanonicalText::Hash("{\"name\": \"Level\"}\n");
        hash != 0x80abc6c86924518au) {
        ++failed;
        std::printf("same-on-every-build: a canonical text hashes to %016" PRIx64 "\n", hash);
    }
    if (failed == 0) std::printf("same-on-every-build: all %d values as expected\n", checks);
    return failed == 0 ? 0 : 1;
}
