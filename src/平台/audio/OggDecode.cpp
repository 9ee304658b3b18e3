/*
 * Wraps stb_vorbis, whose implementation is compiled into this translation unit, and hands its
 * malloc'd samples over to the caller's vector.
 */
#include "平台/audio/OggDecode.h"

#include <cstdlib>

// The decoder's single compiled copy lives here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wtype-limits"
#include <stb_vorbis.h>
#pragma GCC diagnostic pop

namespace 平台 {

bool decode_ogg_file(const std::string& path, std::vector<std::int16_t>& pcm, int& sample_rate,
                     int& channels) {
    short* out = nullptr;
    int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &sample_rate, &out);
    // A negative count means the decoder failed; a file with no frames is refused too, and pcm
    // keeps its old contents.
    if (frames <= 0 || !out || channels <= 0) {
        std::free(out);
        return false;
    }
    // frames counts per channel, so 1000 stereo frames copy 2000 values.
    pcm.assign(out, out + static_cast<std::size_t>(frames) * channels);
    std::free(out);
    return true;
}

} // namespace 平台
