#pragma once
// Picture memory handed out as QImages and taken back when the last copy of one
// goes: big pictures cost more to map afresh than to draw into again.

#include <QImage>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace MediaKit {

class CPicturePool : public std::enable_shared_from_this<CPicturePool>
{
public:
    // Keeps up to iKeep free buffers; make it with std::make_shared.
    explicit CPicturePool(size_t iKeep);
    ~CPicturePool();
    CPicturePool(const CPicturePool&) = delete;
    CPicturePool& operator=(const CPicturePool&) = delete;

    // An RGB32 picture of this size (null when out of memory); another size lets the
    // buffers of the former one go.
    QImage Take(int iWidth, int iHeight);
    // Frees the free buffers; those still out are freed when they come back.
    void Clear();
    // Buffers allocated since the pool was made.
    int64_t Allocated() const { return m_i64Allocated.load(); }

private:
    struct Return;
    static void GiveBack(void* pInfo);
    void DropFree(); // with m_mutex

    const size_t m_iKeep;
    std::mutex m_mutex;
    std::vector<uchar*> m_free;
    size_t m_size = 0;
    uint64_t m_uEpoch = 0;                 // buffers of an earlier epoch are not kept
    std::atomic<int64_t> m_i64Allocated{0};
};

} // namespace MediaKit
