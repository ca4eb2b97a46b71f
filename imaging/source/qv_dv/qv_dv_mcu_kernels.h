// The MCU load and save kernels the DV image readers and writers choose, by
// layout and pixel format.
#pragma once

#include "qv_basic/qv_image_types.h"
#include "qv_codec/qv_codec_records.h"

namespace QuovantSoftware {

using dv_save_mcu_t = void (*)(const QV_SAVE_MCU*);
using dv_load_mcu_t = void (*)(const QV_LOAD_MCU*);

// The sampling of a layout's macroblocks.
enum class eDVMCULayout { L411, L420, L422 };

struct DV_SAVE_KERNELS {
    dv_save_mcu_t normal = nullptr;
    dv_save_mcu_t edge = nullptr;
};
struct DV_LOAD_KERNELS {
    dv_load_mcu_t normal = nullptr;
    dv_load_mcu_t edge = nullptr;
};

// Both null for a format the layout has no kernel for. 4:2:0 and 4:2:2 use
// one kernel for both slots.
DV_SAVE_KERNELS qvDVSaveKernels(eDVMCULayout layout, eColorFormat format);
DV_LOAD_KERNELS qvDVLoadKernels(eDVMCULayout layout, eColorFormat format);

} // namespace QuovantSoftware
