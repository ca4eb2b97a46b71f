// The store kind of a conversion call: the limit against the cache list the
// kernel keeps, and the choice on picture descriptors (never dereferenced)
// on both sides of it.
#include "qv_color_conversion/base/qv_store_choice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace {

uint8_t g_byte; // what every descriptor plane points at

IMAGE picture(eColorFormat format, uint32_t width, uint32_t height, bool bottomUp = false)
{
    IMAGE image{};
    image.format = IMAGE_FORMAT{format, {width, height}, 0, 0, DEFAULT};
    const auto plane = [&](unsigned p, ptrdiff_t stride) {
        image.pvPlane[p] = &g_byte;
        image.planeStride[p] = bottomUp ? -stride : stride;
    };
    if (format == QV_FORMAT_I420) {
        plane(0, width);
        plane(1, width / 2);
        plane(2, width / 2);
    } else {
        plane(0, ptrdiff_t{2} * width); // UYVY
    }
    return image;
}

// Sets the limit for one test and puts the processor's back.
class Limit {
public:
    explicit Limit(size_t bytes) : m_kept(qv_set_conversion_stream_limit(bytes)) {}
    ~Limit() { qv_set_conversion_stream_limit(m_kept); }
    Limit(const Limit&) = delete;
    Limit& operator=(const Limit&) = delete;

private:
    size_t m_kept;
};

// The highest-level data or unified cache in the kernel's list for cpu 0,
// which it reads from the same processor leaves; 0 when there is no list.
uint64_t kernel_last_level_cache()
{
    int bestLevel = 0;
    uint64_t bytes = 0;
    for (int i = 0;; ++i) {
        const std::string dir = "/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(i) + "/";
        std::ifstream levelFile(dir + "level"), typeFile(dir + "type"), sizeFile(dir + "size");
        int level = 0;
        std::string type, size;
        if (!(levelFile >> level) || !(typeFile >> type) || !(sizeFile >> size))
            return bytes;
        if (type == "Instruction" || level < bestLevel || size.empty())
            continue;
        uint64_t value = std::stoull(size);
        if (size.back() == 'K')
            value <<= 10;
        else if (size.back() == 'M')
            value <<= 20;
        bestLevel = level;
        bytes = value;
    }
}

TEST(StoreChoice, LimitIsHalfTheLastLevelCacheTheKernelLists)
{
    const uint64_t listed = kernel_last_level_cache();
    if (listed == 0)
        GTEST_SKIP() << "no cache list under /sys/devices/system/cpu/cpu0/cache";
    EXPECT_EQ(qv_conversion_stream_limit(), listed / 2);
}

TEST(StoreChoice, SmallPicturesStoreTemporallyLargeOnesStream)
{
    if (qv_conversion_stream_limit() == 0)
        GTEST_SKIP() << "the processor reports no cache size: every call streams";
    // Any last-level cache holds twice a 64x64 pair; none holds a 16384 x
    // 16384 UYVY picture (512 MiB).
    const IMAGE smallSource = picture(QV_FORMAT_I420, 64, 64), smallDestination = picture(QV_FORMAT_UYVY, 64, 64);
    EXPECT_FALSE(qv_conversion_streams(&smallDestination, &smallSource, false));
    const IMAGE largeSource = picture(QV_FORMAT_I420, 16384, 16384);
    const IMAGE largeDestination = picture(QV_FORMAT_UYVY, 16384, 16384);
    EXPECT_TRUE(qv_conversion_streams(&largeDestination, &largeSource, false));
    // A walk down through memory streams at any size.
    EXPECT_TRUE(qv_conversion_streams(&smallDestination, &smallSource, true));
}

TEST(StoreChoice, TheLimitIsInclusiveAndCountsEveryPlaneByItsStrideMagnitude)
{
    // 1080p I420 into UYVY: 1920 + 960 + 960 and 3840 bytes a row, 1080
    // rows each.
    const size_t bytes = size_t{3840 + 3840} * 1080;
    for (const bool bottomUp : {false, true}) {
        const IMAGE source = picture(QV_FORMAT_I420, 1920, 1080, bottomUp);
        const IMAGE destination = picture(QV_FORMAT_UYVY, 1920, 1080, bottomUp);
        {
            const Limit limit(bytes);
            EXPECT_FALSE(qv_conversion_streams(&destination, &source, false)) << bottomUp;
        }
        {
            const Limit limit(bytes - 1);
            EXPECT_TRUE(qv_conversion_streams(&destination, &source, false)) << bottomUp;
        }
    }
    // An absent plane counts nothing.
    IMAGE source = picture(QV_FORMAT_I420, 1920, 1080);
    source.pvPlane[2] = nullptr;
    const IMAGE destination = picture(QV_FORMAT_UYVY, 1920, 1080);
    const Limit limit(bytes - 960 * 1080);
    EXPECT_FALSE(qv_conversion_streams(&destination, &source, false));
}

TEST(StoreChoice, SettingTheLimitReturnsTheOneInForce)
{
    const size_t processor = qv_conversion_stream_limit();
    EXPECT_EQ(qv_set_conversion_stream_limit(0), processor);
    const IMAGE one = picture(QV_FORMAT_UYVY, 2, 1);
    EXPECT_TRUE(qv_conversion_streams(&one, &one, false));
    EXPECT_EQ(qv_set_conversion_stream_limit(processor), 0u);
    EXPECT_EQ(qv_conversion_stream_limit(), processor);
}

} // namespace
