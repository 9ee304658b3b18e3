/*
 * Checks that PNG files are written from rows stored top first and loaded as sprites whose rows
 * run bottom first, and that bad input is refused or replaced. Loading a sprite yields a usable
 * picture even on failure, while decoding and writing report failure through their result.
 */
#include "support/Harness.h"
#include "平台/render/ImageFile.h"

using namespace 平台;

namespace {

class ImageFileTest : public 测试::EngineTest {};

TEST_F(ImageFileTest, PngRoundTripTurnsRowsBottomUpForSprites) {
    // 2 × 2, top row red and green, bottom row blue and half-transparent white.
    std::vector<std::uint8_t> top_first = {255, 0, 0,   255, 0,   255, 0,   255,
                                           0,   0, 255, 255, 255, 255, 255, 128};
    std::string path = save_path("图.png");
    ASSERT_TRUE(ImageFile::write_png(path, 2, 2, top_first));
    SpritePtr s = ImageFile::load_sprite(path);
    ASSERT_EQ(s->width, 2);
    ASSERT_EQ(s->height, 2);
    // Whole rows swap places, but the pixels inside a row keep their order. White stays 255 beside
    // alpha 128, so colour is not multiplied by alpha.
    std::vector<std::uint8_t> bottom_first = {0,   0, 255, 255, 255, 255, 255, 128,
                                              255, 0, 0,   255, 0,   255, 0,   255};
    EXPECT_EQ(s->rgba, bottom_first);
}

TEST_F(ImageFileTest, MissingOrDamagedFilesFallBackToWhite) {
    SpritePtr missing = ImageFile::load_sprite(save_path("没有.png"));
    EXPECT_EQ(missing->width, 1);
    EXPECT_EQ(missing->rgba, (std::vector<std::uint8_t>{255, 255, 255, 255}));
    EXPECT_TRUE(logged("无法读取图片"));
    int w = 0, h = 0;
    std::vector<std::uint8_t> out;
    // The first four bytes match a PNG signature and the rest do not, so a check of the opening
    // bytes alone would be fooled.
    EXPECT_FALSE(ImageFile::decode_rgba({0x89, 'P', 'N', 'G', 1, 2, 3}, w, h, out));
    // A 4 × 4 RGBA picture needs 64 bytes; 8 are given, so the size must be checked before the
    // pixels are read.
    EXPECT_FALSE(ImageFile::write_png(save_path("坏.png"), 4, 4, std::vector<std::uint8_t>(8)));
}

} // namespace
