// The memory families in the kernel check: copies against memcpy, fills
// against memset and the value's bytes, the fixed-size blocks against the
// bytes they must leave.
#include "qv_memory/qv_memory_families.h"

#include "qv_test_system/kernel_registry.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

using qvts::GuardedBuffer;

// void(void* pDst, size_t numChunks): zeroes 64-byte chunks.
struct zero_chunks_checker {
    // Builds one timed workload per benchmark size, with memset as the peer and a comparison of
    // both results as its check.
    template <class Check>
    std::vector<qvts::Workload> workloads(Check& check) const
    {
        std::vector<qvts::Workload> out;
        const auto row = check.row;
        for (size_t n : qvts::memory_benchmark_sizes()) {
            // The row and memset each get their own buffer, filled alike. The 64 spare bytes stay
            // 0x5A in both, so a row that writes up to 64 bytes too far fails the comparison.
            auto dst = std::make_shared<std::vector<unsigned char>>(n + 64, 0x5A);
            auto peerDst = std::make_shared<std::vector<unsigned char>>(n + 64, 0x5A);
            // The row takes whole chunks while memset clears n bytes, so the results agree only
            // for sizes that are multiples of 64. The captured shared pointers keep the buffers
            // alive for as long as the workload exists.
            auto call = [=] { row(dst->data(), static_cast<uint32_t>(n / 64)); };
            auto peer = [=] { std::memset(peerDst->data(), 0, n); };
            out.push_back({"n" + std::to_string(n), n, call, "memset", peer, [=] {
                               call();
                               peer();
                               return *dst == *peerDst;
                           }});
        }
        return out;
    }

    // Tries each chunk count at all 64 offsets within a line, because the family accepts any
    // alignment, and stops at the first failure.
    template <class Check>
    void operator()(Check& check) const
    {
        GuardedBuffer dst(2000 * 64);
        // Zero chunks must write nothing; that case rests on the canary test alone, as the byte
        // loop has nothing to look at. The largest count, 2000, is what the buffer is sized for.
        for (uint32_t chunks : {0u, 1u, 2u, 3u, 7u, 40u, 2000u}) {
            for (size_t off = 0; off < 64; ++off) {
                const std::string g = "chunks" + std::to_string(chunks) + "_dst" + std::to_string(off);
                // The 0xFF fill makes a byte the row skipped show up as non-zero.
                unsigned char* d = dst.place(size_t{chunks} * 64, off, 0xFF);
                check.begin_case(g);
                check.row(d, chunks);
                for (size_t i = 0; i < size_t{chunks} * 64; ++i)
                    if (d[i] != 0)
                        return check.fail(g, "first bad byte " + std::to_string(i) + " is not 0");
                // Catches writes beyond the chunks, which the loop above cannot see.
                if (const auto at = dst.damaged_canary())
                    return check.fail(g, "wrote outside the destination at byte " + std::to_string(*at));
            }
        }
    }
};

// void(void* pDst, const void* pSrc): copies one block of 32-byte aligned bytes.
struct block_copy_checker {
    // The rows take no size argument, so the checker has to be told the block size. It must be a
    // multiple of 32, or the second and third blocks in workloads lose their alignment.
    size_t bytes;

    template <class Check>
    std::vector<qvts::Workload> workloads(Check& check) const
    {
        const auto row = check.row;
        const size_t n = bytes;
        // Source, row's copy and memcpy's copy, each 32-byte aligned.
        auto buffers = std::make_shared<std::vector<unsigned char>>(3 * n + 64);
        qvts::fill_random(buffers->data(), buffers->size(), qvts::test_rng());
        auto at = [buffers](size_t offset) {
            // Skips to the first 32-byte boundary: an address 16 past one skips 16 bytes. The
            // outer remainder turns a skip of 32 into 0 when the address is already aligned. The
            // 64 spare bytes cover the largest skip, 31.
            return buffers->data() + (32 - reinterpret_cast<uintptr_t>(buffers->data()) % 32) % 32 + offset;
        };
        auto call = [=] { row(at(n), at(0)); };
        auto peer = [=] { std::memcpy(at(2 * n), at(0), n); };
        // The check runs both copies again and compares their outputs with each other, not with
        // the source.
        return {{"n" + std::to_string(n), n, call, "memcpy", peer, [=] {
                     call();
                     peer();
                     return std::memcmp(at(n), at(2 * n), n) == 0;
                 }}};
    }

    template <class Check>
    void operator()(Check& check) const
    {
        GuardedBuffer src(bytes), dst(bytes);
        // Only multiples of 32 are tried, because the family requires that alignment on both
        // sides; smaller offsets would break the rows' precondition.
        for (size_t srcOff : {0u, 32u}) {
            for (size_t dstOff : {0u, 32u}) {
                const std::string g = "n" + std::to_string(bytes) + "_dst" + std::to_string(dstOff) + "_src" +
                                      std::to_string(srcOff);
                unsigned char* s = src.place(bytes, srcOff);
                // Fresh random bytes for every case, so data left by an earlier one cannot pass
                // for a correct copy.
                qvts::fill_random(s, bytes, check.rng());
                unsigned char* d = dst.place(bytes, dstOff, 0x99);
                check.begin_case(g);
                check.row(d, s);
                // A negative result means no difference, so 0 is a real position: the first byte
                // is wrong.
                if (const ptrdiff_t at = qvts::first_difference(d, s, bytes); at >= 0)
                    return check.fail(g, "differs from memcpy at byte " + std::to_string(at));
                if (const auto at = dst.damaged_canary())
                    return check.fail(g, "wrote outside the destination at byte " + std::to_string(*at));
            }
        }
    }
};

} // namespace

// Both copy families share one checker, since the kind of store must not change the bytes.
QVTS_REGISTER_FAMILY(qv_copy_memory_temporal_namespace::impl, qvts::memory_copy_checker{});
QVTS_REGISTER_FAMILY(qv_copy_memory_non_temporal_namespace::impl, qvts::memory_copy_checker{});
// The values carry bits above the element, which must not be written.
QVTS_REGISTER_FAMILY(qv_set_memory_byte_temporal_namespace::impl, qvts::memory_fill_checker{1, 0x1AB});
QVTS_REGISTER_FAMILY(qv_set_memory_byte_non_temporal_namespace::impl, qvts::memory_fill_checker{1, 0x1AB});
// The word is 0x2345; its two bytes differ, so swapped or repeated bytes are noticed.
QVTS_REGISTER_FAMILY(qv_set_memory_word_temporal_namespace::impl, qvts::memory_fill_checker{2, 0x12345});
QVTS_REGISTER_FAMILY(qv_set_memory_word_non_temporal_namespace::impl, qvts::memory_fill_checker{2, 0x12345});
// All 32 bits belong to the element here, and its four bytes are distinct, so a fill that repeats
// only a byte or a word fails.
QVTS_REGISTER_FAMILY(qv_set_memory_dword_temporal_namespace::impl, qvts::memory_fill_checker{4, 0x89ABCDEF});
QVTS_REGISTER_FAMILY(qv_set_memory_dword_non_temporal_namespace::impl, qvts::memory_fill_checker{4, 0x89ABCDEF});
QVTS_REGISTER_FAMILY(qv_zero_64byte_memory_namespace::impl, zero_chunks_checker{});
// The 128 has to match the size that the rows of this family have built in.
QVTS_REGISTER_FAMILY(qv_copy_128bytes_memory_namespace::impl, block_copy_checker{128});
