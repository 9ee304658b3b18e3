/*
 * Builds random ids as text from one generator shared by the process; seed() restarts it, so equal
 * seeds give equal id sequences.
 */
#include "平台/Uuid.h"

#include <cstdint>
#include <random>

namespace 平台 {

namespace {
std::mt19937_64& generator() {
    // Seeded from the system on first use, even when that use is seed(), which then replaces the
    // state.
    static std::mt19937_64 engine = [] {
        std::random_device device;
        std::seed_seq seq{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seq);
    }();
    return engine;
}
} // namespace

void Uuid::seed(std::uint64_t n) {
    generator().seed(n);
}

std::string Uuid::v4() {
    auto& engine = generator();
    std::uint8_t bytes[16];
    for (int half = 0; half < 2; ++half) {
        std::uint64_t v = engine();
        for (int i = 0; i < 8; ++i)
            bytes[half * 8 + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    // Overwrites 6 of the 128 random bits: 0xAB in byte 6 becomes 0x4B, 0xFF in byte 8 becomes
    // 0xBF.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);

    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += hex[bytes[i] >> 4];
        out += hex[bytes[i] & 0x0F];
    }
    return out;
}

} // namespace 平台
