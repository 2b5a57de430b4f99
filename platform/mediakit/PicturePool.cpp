#include "PicturePool.h"

#include <sys/mman.h>

namespace MediaKit {

namespace {

constexpr qsizetype kRowAlignment = 64;

// Pictures are mapped on their own rather than taken from the C heap: a freed one goes
// back to the system at once, where the heap would keep its pages in a thread's arena
// (a stopped preview's pictures then stay resident, scattered among smaller blocks).
uchar* MapPicture(size_t size)
{
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : static_cast<uchar*>(p);
}

void UnmapPicture(uchar* p, size_t size)
{
    if (p)
        munmap(p, size);
}

} // namespace

struct CPicturePool::Return
{
    std::shared_ptr<CPicturePool> pool;
    uchar* pData;
    size_t size;
    uint64_t uEpoch;
};

CPicturePool::CPicturePool(size_t iKeep) : m_iKeep(iKeep) {}

CPicturePool::~CPicturePool()
{
    DropFree();
}

void CPicturePool::DropFree()
{
    for (uchar* p : m_free)
        UnmapPicture(p, m_size);
    m_free.clear();
}

QImage CPicturePool::Take(int iWidth, int iHeight)
{
    const qsizetype iBytesPerLine = ((qsizetype(iWidth) * 4 + kRowAlignment - 1) / kRowAlignment) * kRowAlignment;
    const size_t size = size_t(iBytesPerLine) * iHeight;
    uchar* pData = nullptr;
    uint64_t uEpoch;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_size != size) {
            DropFree();
            m_size = size;
            ++m_uEpoch;
        }
        uEpoch = m_uEpoch;
        if (!m_free.empty()) {
            pData = m_free.back();
            m_free.pop_back();
        }
    }
    if (!pData) {
        pData = MapPicture(size);
        if (!pData)
            return QImage();
        ++m_i64Allocated;
    }
    auto* pReturn = new Return{shared_from_this(), pData, size, uEpoch};
    return QImage(pData, iWidth, iHeight, iBytesPerLine, QImage::Format_RGB32, &CPicturePool::GiveBack, pReturn);
}

void CPicturePool::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    DropFree();
    ++m_uEpoch;
}

void CPicturePool::GiveBack(void* pInfo)
{
    auto* pReturn = static_cast<Return*>(pInfo);
    {
        CPicturePool& pool = *pReturn->pool;
        std::lock_guard<std::mutex> lock(pool.m_mutex);
        if (pReturn->uEpoch == pool.m_uEpoch && pool.m_free.size() < pool.m_iKeep) {
            pool.m_free.push_back(pReturn->pData);
            pReturn->pData = nullptr;
        }
    }
    UnmapPicture(pReturn->pData, pReturn->size);
    delete pReturn;
}

} // namespace MediaKit
