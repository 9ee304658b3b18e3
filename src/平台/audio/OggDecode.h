#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace 平台 {

// Decodes a whole OGG Vorbis file to interleaved 16-bit PCM; false when it cannot.
bool decode_ogg_file(const std::string& path, std::vector<std::int16_t>& pcm, int& sample_rate,
                     int& channels);

} // namespace 平台
