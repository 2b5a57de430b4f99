#include "PicturePool.h"

#include <cstdlib>

namespace MediaKit {

namespace {

constexpr qsizetype kRowAlignment = 64;

} // namespace

struct CPicturePool::Return
{
    std::shared_ptr<CPicturePool> pool;
    uchar* pData;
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
        std::free(p);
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
        pData = static_cast<uchar*>(std::aligned_alloc(kRowAlignment, size));
        if (!pData)
            return QImage();
        ++m_i64Allocated;
    }
    auto* pReturn = new Return{shared_from_this(), pData, uEpoch};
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
    std::free(pReturn->pData);
    delete pReturn;
}

} // namespace MediaKit
