// The 15 deblocking processors and their creation.
#include <new>
#include <type_traits>

#include "qv_h264_decoder/macroblock/TH264DeblockingProcessor.h"

namespace QuovantSoftware {

namespace {

// Creates the processor type that belongs to a compile-time index. The nothrow form returns null
// when memory runs out instead of throwing.
template <uint32_t index>
IH264DeblockingProcessor* NewDeblockingProcessor() {
    return new (std::nothrow) typename H264DeblockingProcessorOf<index>::type();
}

}  // namespace

// Turns a run-time index into one of the template's types. A null result has two meanings, which
// pNamed separates: false for an index without a processor, true when the allocation failed. The
// object comes from plain new and nothing here keeps it, so releasing it falls to the caller.
IH264DeblockingProcessor* qvCreateH264DeblockingProcessor(uint32_t index, bool* pNamed) {
    IH264DeblockingProcessor* p = nullptr;
    bool named = true;
    // A template argument must be a constant, so each index needs its own case; a new processor
    // type stays unreachable until it gets one here.
    switch (index) {
        case deblocking::MAIN_FRAME: p = NewDeblockingProcessor<deblocking::MAIN_FRAME>(); break;
        case deblocking::MAIN_FIELD: p = NewDeblockingProcessor<deblocking::MAIN_FIELD>(); break;
        case deblocking::MAIN_MBAFF: p = NewDeblockingProcessor<deblocking::MAIN_MBAFF>(); break;
        case deblocking::HIGH_FRAME_420: p = NewDeblockingProcessor<deblocking::HIGH_FRAME_420>(); break;
        case deblocking::HIGH_FIELD_420: p = NewDeblockingProcessor<deblocking::HIGH_FIELD_420>(); break;
        case deblocking::HIGH_MBAFF_420: p = NewDeblockingProcessor<deblocking::HIGH_MBAFF_420>(); break;
        case deblocking::HIGH_FRAME_422: p = NewDeblockingProcessor<deblocking::HIGH_FRAME_422>(); break;
        case deblocking::HIGH_FIELD_422: p = NewDeblockingProcessor<deblocking::HIGH_FIELD_422>(); break;
        case deblocking::HIGH_MBAFF_422: p = NewDeblockingProcessor<deblocking::HIGH_MBAFF_422>(); break;
        case deblocking::HIGH_FRAME_420_16BITS: p = NewDeblockingProcessor<deblocking::HIGH_FRAME_420_16BITS>(); break;
        case deblocking::HIGH_FIELD_420_16BITS: p = NewDeblockingProcessor<deblocking::HIGH_FIELD_420_16BITS>(); break;
        case deblocking::HIGH_MBAFF_420_16BITS: p = NewDeblockingProcessor<deblocking::HIGH_MBAFF_420_16BITS>(); break;
        case deblocking::HIGH_FRAME_422_16BITS: p = NewDeblockingProcessor<deblocking::HIGH_FRAME_422_16BITS>(); break;
        case deblocking::HIGH_FIELD_422_16BITS: p = NewDeblockingProcessor<deblocking::HIGH_FIELD_422_16BITS>(); break;
        case deblocking::HIGH_MBAFF_422_16BITS: p = NewDeblockingProcessor<deblocking::HIGH_MBAFF_422_16BITS>(); break;
        // Leaves p null, so an unknown index creates nothing.
        default: named = false; break;
    }
    // pNamed is optional; callers that don't need the distinction pass null.
    if (pNamed != nullptr)
        *pNamed = named;
    return p;
}

}  // namespace QuovantSoftware
