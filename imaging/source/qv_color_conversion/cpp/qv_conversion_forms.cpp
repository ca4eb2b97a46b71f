// The check order, copies and handlers shared by every dispatcher.
#include "qv_color_conversion/qv_conversion_forms.h"

#include "qv_basic/qv_basic_image.h"
#include "qv_cpu_features/qv_cpu_type.h"

namespace QuovantSoftware::conversion {

namespace {

eQvStatus check_sizes(const IMAGE& a, const IMAGE& b)
{
    const qvSize& x = a.format.dimension;
    const qvSize& y = b.format.dimension;
    return x.width == y.width && x.height == y.height ? QV_STATUS_OK : QV_ERROR_BAD_SIZE;
}

bool has_several_planes(const IMAGE& image)
{
    const COLOR_FORMAT_INFO* info = qvFindColorFormatInfo(image.format.colorFormat);
    return info && info->numberOfPlanes > 1;
}

// Runs the chosen action; an exception out of a kernel may leave streaming
// stores unfenced or the MMX state set, so the processor is reset first.
eQvStatus run_guarded(action_t action, const IMAGE* pDestination, const IMAGE* pSource)
{
    try {
        return action(pDestination, pSource);
    } catch (...) {
        qvResetCpuState();
        return QV_ERROR_EXCEPTION_OCCURED;
    }
}

} // namespace

eQvStatus dispatch(const source_dispatcher& form, const IMAGE* pDestination, const IMAGE* pSource)
{
    if (!pDestination || !pSource)
        return QV_ERROR_NULL_POINTER;
    if (pSource->format.colorFormat != form.source)
        return QV_ERROR_BAD_FORMAT;
    if (const eQvStatus status = check_sizes(*pDestination, *pSource); status != QV_STATUS_OK)
        return status;

    IMAGE destination = *pDestination;
    if (const eQvStatus status = qvFixUpImage(&destination); status != QV_STATUS_OK)
        return status;
    IMAGE source = *pSource;
    if (has_several_planes(source))
        if (const eQvStatus status = qvFixUpImage(&source); status != QV_STATUS_OK)
            return status;

    const action_t action = find_action(form.destinations, destination.format.colorFormat);
    if (!action)
        return QV_ERROR_BAD_FORMAT;
    return run_guarded(action, &destination, &source);
}

eQvStatus dispatch(const target_dispatcher& form, const IMAGE* pDestination, const IMAGE* pSource)
{
    if (!pDestination || !pSource)
        return QV_ERROR_NULL_POINTER;
    if (pDestination->format.colorFormat != form.destination)
        return QV_ERROR_BAD_FORMAT;
    if (const eQvStatus status = check_sizes(*pDestination, *pSource); status != QV_STATUS_OK)
        return status;

    IMAGE source = *pSource;
    if (const eQvStatus status = qvFixUpImage(&source); status != QV_STATUS_OK)
        return status;

    const action_t action = find_action(form.sources, source.format.colorFormat);
    if (!action)
        return QV_ERROR_BAD_FORMAT;
    return run_guarded(action, pDestination, &source);
}

eQvStatus dispatch(const relabelling_dispatcher& form, const IMAGE* pDestination, const IMAGE* pSource)
{
    if (!pSource)
        return QV_ERROR_NULL_POINTER;
    if (pSource->format.colorFormat != form.source)
        return QV_ERROR_BAD_FORMAT;

    IMAGE source = *pSource;
    if (form.completeFirst)
        if (const eQvStatus status = qvFixUpImage(&source); status != QV_STATUS_OK)
            return status;
    source = relabelled(source, form.relabelAs, form.chroma);
    // As an address, not a pointer step: the size-zero probe hands in a
    // placeholder plane that points at no object.
    if (form.plane0Offset != 0 && source.pvPlane[0])
        source.pvPlane[0] = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(source.pvPlane[0]) +
                                                    static_cast<uintptr_t>(form.plane0Offset));

    if (!form.catchAll)
        return form.target(pDestination, &source);
    // The target dispatcher has reset the processor state already.
    try {
        return form.target(pDestination, &source);
    } catch (...) {
        return QV_ERROR_EXCEPTION_OCCURED;
    }
}

} // namespace QuovantSoftware::conversion
