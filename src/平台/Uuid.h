#pragma once
#include <string>

namespace 平台 {

// Version 4 UUIDs from their own generator, seeded by the system: seeding the game's generator for a
// test or a replay must not make ids repeat across runs.
class Uuid {
  public:
    // Lowercase 8-4-4-4-12 hexadecimal, version nibble 4, variant bits 10xx.
    static std::string v4();
};

} // namespace 平台
