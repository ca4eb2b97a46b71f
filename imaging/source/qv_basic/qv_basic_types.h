// Scalar types, status codes and small records shared by every part of the image library.
#pragma once

#include <cstddef>
#include <cstdint>

using var8u = uint8_t;
using var16u = uint16_t;
using var32u = uint32_t;
using var64u = uint64_t;
using var8s = int8_t;
using var16s = int16_t;
using var32s = int32_t;
using var64s = int64_t;

// The result of every image-library function: 0 success, small positive
// values are non-fatal outcomes, negative values are failures.
enum eQvStatus : int32_t {
    QV_STATUS_OK = 0,
    QV_STATUS_DATA_ISNT_ENOUGH = 1,
    QV_STATUS_BUFFER_ISNT_ENOUGH = 2,
    QV_STATUS_REPEAT_LAST = 3,
    QV_STATUS_UNKNOWN = 4,
    QV_STATUS_IN_PROGRESS = 5,
    QV_STATUS_WAIT_TIMEOUT = 258,

    QV_ERROR_FAILED = -1,
    QV_ERROR_NULL_POINTER = -2,
    QV_ERROR_BAD_FORMAT = -3,
    QV_ERROR_INVALID_FORMAT = QV_ERROR_BAD_FORMAT,
    QV_ERROR_BAD_SIZE = -4,
    QV_ERROR_BAD_SIZE_ALIGN = -5,
    QV_ERROR_EXCEPTION_OCCURED = -6,
    QV_ERROR_ALLOCATION = -7,
    QV_ERROR_UNSUPPORTED = -8,
    QV_ERROR_INVALID_PARAMETER = -9,
    QV_ERROR_NOT_INITIALIZED = -10,
    QV_ERROR_END_OF_STREAM = -11,
    QV_ERROR_CANCEL = -12,
    QV_ERROR_NOT_IMPLEMENTED = -13,
    QV_ERROR_BAD_FILE_SIZE = -14,
    QV_ERROR_BAD_FILE_PATH = -15,
    QV_ERROR_RESOURCE_LOCKED = -16,
    QV_ERROR_BAD_STREAM = -17,
    QV_ERROR_INVALID_FRAME_RATE = -18,
    QV_ERROR_INVALID_SAMPLE_RATE = QV_ERROR_INVALID_FRAME_RATE,
    QV_ERROR_ALGORITHM = -19,
    QV_ERROR_CALL_CONTEXT = -20,
    QV_ERROR_PRECISION = -21,
    QV_ERROR_OUT_OF_RANGE = -22,
    QV_ERROR_INVALID_BITDEPTH = -23,
    QV_ERROR_INVALID_PROFILE = -24,
    QV_ERROR_INVALID_LEVEL = -25,
};
static_assert(sizeof(eQvStatus) == 4);

struct qvSize {
    uint32_t width;
    uint32_t height;
};
static_assert(sizeof(qvSize) == 8);

struct qvPoint {
    int32_t x;
    int32_t y;
};
static_assert(sizeof(qvPoint) == 8);

struct qvPoint16u {
    uint16_t x;
    uint16_t y;
};
static_assert(sizeof(qvPoint16u) == 4);

struct qvRegion {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};
static_assert(sizeof(qvRegion) == 16);

struct qvMotionVectorComponents {
    int16_t x;
    int16_t y;
};

// A motion vector in quarter luma samples (eighth chroma samples where the
// motion compensation passes chroma vectors). It travels as one 32-bit word:
// x in the low half, y in the high half.
union qvMotionVector {
    qvMotionVectorComponents vector;
    uint32_t scalar;
};
static_assert(sizeof(qvMotionVector) == 4);
static_assert(offsetof(qvMotionVectorComponents, x) == 0);
static_assert(offsetof(qvMotionVectorComponents, y) == 2);

// Component-wise sum that wraps modulo 2^16, with no clipping.
inline qvMotionVector operator+(qvMotionVector a, qvMotionVector b)
{
    qvMotionVector r;
    r.vector.x = static_cast<int16_t>(static_cast<uint16_t>(a.vector.x) + static_cast<uint16_t>(b.vector.x));
    r.vector.y = static_cast<int16_t>(static_cast<uint16_t>(a.vector.y) + static_cast<uint16_t>(b.vector.y));
    return r;
}

inline bool operator==(qvMotionVector a, qvMotionVector b)
{
    return a.scalar == b.scalar;
}

struct qvGuid {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
static_assert(sizeof(qvGuid) == 16);

constexpr bool operator==(const qvGuid& a, const qvGuid& b)
{
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
        return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i])
            return false;
    return true;
}

struct qvTimePeriod {
    double beginning;
    double end;
};
static_assert(sizeof(qvTimePeriod) == 16);

struct qvAspectRatio {
    uint16_t width;
    uint16_t height;
};
static_assert(sizeof(qvAspectRatio) == 4);

namespace QuovantSoftware {

// Default alignment of guarded blocks and of buffer strides.
inline constexpr size_t QV_DEFAULT_ALIGNMENT = 64;

// First address at or after p that is a multiple of alignment (a power of two).
template <typename Pointer>
inline Pointer align_pointer(Pointer p, size_t alignment)
{
    const uintptr_t mask = static_cast<uintptr_t>(alignment) - 1;
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    return reinterpret_cast<Pointer>((address + mask) & ~mask);
}

} // namespace QuovantSoftware
