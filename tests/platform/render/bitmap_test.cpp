#include "platform/render/bitmap.h"
#include "platform/render/image_decode.h"
#include "platform/storage/prefs_format.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "support/temp_dir.h"

namespace bv {
namespace {

Bitmap Gradient(int width, int height) {
    Bitmap image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.pixels.insert(image.pixels.end(), {uint8_t(x * 17), uint8_t(y * 29),
                                                     uint8_t(x ^ y), uint8_t(255 - x)});
        }
    }
    return image;
}

std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(BitmapTest, PngRoundTripsThroughFileAndMemory) {
    test::TempDir dir;
    const Bitmap original = Gradient(5, 4);
    const auto path = dir.Path() / "shot.png";
    ASSERT_EQ(EncodePng(original, path), "");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "shot.png.tmp"));

    Bitmap decoded;
    ASSERT_EQ(DecodeImage(ReadAll(path), decoded), "");
    EXPECT_EQ(decoded.width, 5);
    EXPECT_EQ(decoded.height, 4);
    EXPECT_EQ(decoded.pixels, original.pixels);
    // Rows run from the top: pixel (1, 3) is where Offset says.
    EXPECT_EQ(decoded.pixels[decoded.Offset(1, 3) + 1], 3 * 29);
}

// A flat grey 8x8 JPEG with one channel.
std::vector<uint8_t> GreyJpeg() {
    const std::vector<uint8_t> grey(8 * 8, 128);
    std::vector<uint8_t> jpeg;
    stbi_write_jpg_to_func(
        [](void* ctx, void* data, int size) {
            auto* out = static_cast<std::vector<uint8_t>*>(ctx);
            out->insert(out->end(), static_cast<uint8_t*>(data),
                        static_cast<uint8_t*>(data) + size);
        },
        &jpeg, 8, 8, 1, grey.data(), 90);
    return jpeg;
}

TEST(BitmapTest, JpegAndFewerChannelsBecomeRgba) {
    // A flat grey JPEG: lossy, but a flat colour comes back within a step or two.
    const std::vector<uint8_t> jpeg = GreyJpeg();
    Bitmap decoded;
    ASSERT_EQ(DecodeImage(jpeg, decoded), "");
    ASSERT_EQ(decoded.pixels.size(), 8u * 8 * 4);
    for (int channel = 0; channel < 3; ++channel) EXPECT_NEAR(decoded.pixels[channel], 128, 3);
    EXPECT_EQ(decoded.pixels[3], 255);
}

// The PNG of a 1x1 picture with its header rewritten to claim another size (stb does not
// check the header's checksum, so the claim is what the decoder sees).
std::vector<uint8_t> PngClaiming(uint32_t width, uint32_t height) {
    std::vector<uint8_t> png = EncodePngBytes(Gradient(1, 1));
    // 8-byte signature, 4-byte length, "IHDR", then width and height, big-endian.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = uint8_t(width >> (24 - 8 * i));
        png[20 + i] = uint8_t(height >> (24 - 8 * i));
    }
    // The chunk's checksum (over type and data) is made to match, as a hostile file's is.
    const uint32_t crc = Crc32({reinterpret_cast<const char*>(png.data() + 12), 17});
    for (int i = 0; i < 4; ++i) png[29 + i] = uint8_t(crc >> (24 - 8 * i));
    return png;
}

// The JPEG of a flat 8x8 picture with its frame header rewritten to claim another size.
std::vector<uint8_t> JpegClaiming(uint16_t width, uint16_t height) {
    std::vector<uint8_t> jpeg = GreyJpeg();
    // SOF0: marker, length, precision, then height and width, big-endian.
    for (size_t i = 0; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xff && jpeg[i + 1] == 0xc0) {
            jpeg[i + 5] = uint8_t(height >> 8);
            jpeg[i + 6] = uint8_t(height);
            jpeg[i + 7] = uint8_t(width >> 8);
            jpeg[i + 8] = uint8_t(width);
            break;
        }
    }
    return jpeg;
}

TEST(BitmapTest, BadBytesGiveAnErrorAndAnEmptyImage) {
    const std::vector<uint8_t> truncated = [] {
        auto png = EncodePngBytes(Gradient(16, 16));
        png.resize(png.size() / 2);
        return png;
    }();
    // A Huffman table of more than 256 symbols: stb_image wrote past its arrays on it.
    const std::vector<uint8_t> hugeHuffman = {0xff, 0xd8, 0xff, 0xc4, 0x01, 0xa2, 0x00, 0x85, 0x7f};
    const std::vector<std::pair<std::vector<uint8_t>, std::string>> cases = {
        {{}, "Image decode failed: no data"},
        {{'{', '"', 'a', '"', '}'}, "Image decode failed: not a PNG or JPEG picture"},
        {{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0},
         "Image decode failed: not a PNG or JPEG picture"},
        {truncated, "Image decode failed: "},
        {PngClaiming(20000, 1), "Image decode failed: picture too large"},
        {PngClaiming(5000, 5000), "Image decode failed: picture too large"},
        {JpegClaiming(5000, 5000), "Image decode failed: picture too large"},
        {JpegClaiming(0, 8), "Image decode failed: "},
        {hugeHuffman, "Image decode failed: "},
    };
    for (const auto& [bytes, error] : cases) {
        SCOPED_TRACE(error + " / " + std::to_string(bytes.size()));
        Bitmap out = Gradient(2, 2);
        const std::string e = DecodeImage(bytes, out);
        EXPECT_EQ(e.rfind(error, 0), 0u) << e;
        EXPECT_GT(e.size(), std::string("Image decode failed: ").size());
        EXPECT_TRUE(out.Empty());
        EXPECT_TRUE(out.pixels.empty());
    }
}

TEST(BitmapTest, ChunksThatClaimGigabytesCostNothing) {
    // An IDAT chunk that claims 2 GiB in a file of a hundred bytes; the pixels it does hold
    // are whole, so the picture may come out, but nothing is reserved for the claim.
    std::vector<uint8_t> boastful = EncodePngBytes(Gradient(2, 2));
    boastful[33] = 0x7f;
    boastful[34] = boastful[35] = boastful[36] = 0xff;
    // The last eight bytes are the head of a chunk that claims a gigabyte and brings nothing.
    std::vector<uint8_t> headOnly = EncodePngBytes(Gradient(2, 2));
    headOnly.resize(headOnly.size() - 12);
    headOnly.insert(headOnly.end(), {0x40, 0, 0, 0, 'I', 'D', 'A', 'T'});
    for (const auto& bytes : {boastful, headOnly}) {
        Bitmap out;
        const std::string e = DecodeImage(bytes, out);
        if (e.empty()) {
            EXPECT_EQ(out.pixels, Gradient(2, 2).pixels);
        } else {
            EXPECT_EQ(e.rfind("Image decode failed: ", 0), 0u) << e;
            EXPECT_TRUE(out.pixels.empty());
        }
    }
}

TEST(BitmapTest, TheFuzzCorpusDecodesOrFailsCleanly) {
    // Every input that once broke the decoder stays here, so the plain and the sanitizer
    // builds replay them at each test run.
    const std::filesystem::path corpus =
        std::filesystem::path(BV_SOURCE_DIR) / "fuzz" / "corpus" / "image_decode";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        Bitmap out;
        const std::string e = DecodeImage(ReadAll(entry.path()), out);
        if (e.empty()) {
            EXPECT_EQ(out.pixels.size(), size_t(out.width) * size_t(out.height) * 4);
        } else {
            EXPECT_TRUE(out.pixels.empty()) << e;
        }
    }
    EXPECT_GT(files, 5);
}

TEST(BitmapTest, EncodeRefusesBadImagesAndUnwritablePaths) {
    test::TempDir dir;
    Bitmap broken = Gradient(4, 4);
    broken.pixels.pop_back();
    EXPECT_EQ(EncodePng(broken, dir.Path() / "a.png"), "PNG encode failed: invalid image");
    EXPECT_EQ(EncodePng(Bitmap{}, dir.Path() / "a.png"), "PNG encode failed: invalid image");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "a.png"));

    const auto nowhere = dir.Path() / "no-such-folder" / "a.png";
    EXPECT_EQ(EncodePng(Gradient(2, 2), nowhere).rfind("PNG write failed: ", 0), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

}  // namespace
}  // namespace bv
