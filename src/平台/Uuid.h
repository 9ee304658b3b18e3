#pragma once
#include <cstdint>
#include <string>

namespace 平台 {

// Version 4 UUIDs from their own generator, seeded by the system: seeding the game's generator for a
// test or a replay must not make ids repeat across runs.
class Uuid {
  public:
    // Lowercase 8-4-4-4-12 hexadecimal, version nibble 4, variant bits 10xx.
    static std::string v4();
    // Only a recording and its replay fix this seed (a fresh one per recording), so a replay makes
    // the same ids as the run it repeats and no other run does.
    static void seed(std::uint64_t n);
};

} // namespace 平台
