// An owning, aligned, guarded buffer of elements that keeps its block when
// a later request fits.
#pragma once

#include "qv_basic/qv_basic_types.h"
#include "qv_vm/qv_alloc_guard.h"

#include <cstring>
#include <memory>
#include <type_traits>

namespace QuovantSoftware {

// Elements are raw memory: they are neither constructed nor destroyed.
template <class T>
class automatic_memory {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "automatic_memory holds plain records only");

public:
    // Empty, alignment QV_DEFAULT_ALIGNMENT. bReallocate: every growth of the
    // extent takes a new block even when the capacity would do.
    explicit automatic_memory(bool bReallocate = false) : m_bReallocate(bReallocate) {}
    automatic_memory(automatic_memory&& other) noexcept
        : m_item(std::move(other.m_item)), m_allocatedSize(other.m_allocatedSize), m_alignment(other.m_alignment),
          m_dim(other.m_dim), m_bReallocate(other.m_bReallocate)
    {
        other.m_allocatedSize = 0;
        other.m_dim = {0, 0};
    }
    // Moves the block; the reallocation rule stays this buffer's own.
    automatic_memory& operator=(automatic_memory&& other) noexcept
    {
        if (this != &other) {
            m_item = std::move(other.m_item);
            m_allocatedSize = other.m_allocatedSize;
            m_alignment = other.m_alignment;
            m_dim = other.m_dim;
            other.m_allocatedSize = 0;
            other.m_dim = {0, 0};
        }
        return *this;
    }
    // Copies the other's extent and contents into this buffer's own block.
    // When no memory can be had this buffer is left empty.
    automatic_memory& operator=(const automatic_memory& other)
    {
        if (this == &other)
            return *this;
        if (!other.m_item || other.Size() == 0) {
            Delete();
            return *this;
        }
        if (Allocate(other.m_dim.width, other.m_dim.height) != QV_STATUS_OK) {
            Delete();
            return *this;
        }
        std::memcpy(m_item.get(), other.m_item.get(), other.Size() * sizeof(T));
        return *this;
    }
    automatic_memory(const automatic_memory&) = delete;

    void Delete()
    {
        m_item.reset();
        m_allocatedSize = 0;
        m_dim = {0, 0};
    }

    // Applies to the next block taken.
    void SetAlignment(size_t alignment) { m_alignment = alignment; }

    // Makes room for n elements and sets the extent to n x 1. An extent that
    // already holds n stays as it is, contents and all; otherwise a block
    // that is too small (or any block, with bReallocate) is replaced and its
    // contents are lost. QV_ERROR_ALLOCATION when memory is short; the
    // buffer is then empty.
    eQvStatus Allocate(size_t n)
    {
        if (size_t{m_dim.width} * m_dim.height >= n)
            return QV_STATUS_OK;
        if (n > UINT32_MAX)
            return fail();
        const eQvStatus status = reserve(n);
        if (status == QV_STATUS_OK)
            m_dim = {static_cast<uint32_t>(n), 1};
        return status;
    }

    // The same for width x height elements; the extent becomes width x height.
    eQvStatus Allocate(uint32_t width, uint32_t height)
    {
        const size_t n = size_t{width} * height;
        if (size_t{m_dim.width} * m_dim.height < n) {
            const eQvStatus status = reserve(n);
            if (status != QV_STATUS_OK)
                return status;
        }
        m_dim = {width, height};
        return QV_STATUS_OK;
    }

    // Every element of the extent.
    void Fill(const T& value)
    {
        T* p = m_item.get();
        for (size_t i = 0, n = Size(); i < n; ++i)
            p[i] = value;
    }

    // Sets the extent; QV_ERROR_BAD_SIZE when it exceeds the capacity.
    eQvStatus SetDimension(qvSize dim)
    {
        if (size_t{dim.width} * dim.height > m_allocatedSize)
            return QV_ERROR_BAD_SIZE;
        m_dim = dim;
        return QV_STATUS_OK;
    }

    qvSize Dimension() const { return m_dim; }
    uint32_t Width() const { return m_dim.width; }
    uint32_t Height() const { return m_dim.height; }
    size_t Size() const { return size_t{m_dim.width} * m_dim.height; }
    size_t Capacity() const { return m_allocatedSize; }
    size_t Alignment() const { return m_alignment; }
    bool Reallocates() const { return m_bReallocate; }
    T* get() const { return m_item.get(); }
    operator T*() const { return m_item.get(); }

private:
    eQvStatus fail()
    {
        Delete();
        return QV_ERROR_ALLOCATION;
    }

    // Capacity for n elements, by the reallocation rule.
    eQvStatus reserve(size_t n)
    {
        if (m_bReallocate || m_allocatedSize < n) {
            Delete();
            if (n > SIZE_MAX / sizeof(T))
                return fail();
            m_item.reset(static_cast<T*>(qvAllocGuarded(n * sizeof(T), m_alignment)));
            if (!m_item)
                return fail();
            m_allocatedSize = n;
        } else if (!m_item) {
            return fail();
        }
        return QV_STATUS_OK;
    }

    std::unique_ptr<T, deallocator> m_item;
    size_t m_allocatedSize = 0;
    size_t m_alignment = QV_DEFAULT_ALIGNMENT;
    qvSize m_dim{0, 0};
    const bool m_bReallocate;
};

} // namespace QuovantSoftware
