/*
 * Keeps the pens, brushes, fonts and contexts that the handles stand for, and logs the calls made
 * with them. An OpenDC overload prepares a painter and hands the context to Registry::Open, which
 * selects the stock pen, brush and font; CloseDC releases those selections and then ends or
 * restores the painter. A handle is the address of its object or context, and the registry looks
 * it up in its maps before using it. One mutex guards the objects, selection counts, contexts and
 * call log, so methods ending in Locked expect the caller to hold it.
 */
#include "Simulation.h"
#include "GdiState.h"

#include <QImage>
#include <mutex>
#include <QPainter>

#include <algorithm>

namespace Gdi {
namespace Detail {

namespace {

constexpr int kStockFontPixels = 16;

// Builds the object for one stock number, or returns null for a number the switch does not list.
// Pen and brush descriptions use the text form given in Simulation.h, so they read in the log like
// those of created objects.
std::unique_ptr<Object> MakeStock(int i)
{
    auto object = std::make_unique<Object>();
    object->bStock = true;
    auto brush = [&](const QBrush& b, const QString& description) {
        object->kind = ObjectKind::Brush;
        object->brush = b;
        object->strDescription = description;
    };
    auto pen = [&](Qt::PenStyle style, const QColor& color, const QString& description) {
        object->kind = ObjectKind::Pen;
        QPen p(style);
        p.setColor(color);
        p.setWidth(1);
        // A cosmetic pen stays one pixel wide whatever transform the painter has.
        p.setCosmetic(true);
        p.setCapStyle(Qt::FlatCap);
        object->pen = p;
        object->strDescription = description;
    };
    switch (i) {
    case WHITE_BRUSH: brush(QColor(255, 255, 255), QStringLiteral("brush(0xffffff)")); break;
    case LTGRAY_BRUSH: brush(QColor(192, 192, 192), QStringLiteral("brush(0xc0c0c0)")); break;
    case GRAY_BRUSH: brush(QColor(128, 128, 128), QStringLiteral("brush(0x808080)")); break;
    case DKGRAY_BRUSH: brush(QColor(64, 64, 64), QStringLiteral("brush(0x404040)")); break;
    case BLACK_BRUSH: brush(QColor(0, 0, 0), QStringLiteral("brush(0x0)")); break;
    case NULL_BRUSH: brush(Qt::NoBrush, QStringLiteral("brush(null)")); break;
    case WHITE_PEN: pen(Qt::SolidLine, QColor(255, 255, 255), QStringLiteral("pen(0,1,0xffffff)")); break;
    case BLACK_PEN: pen(Qt::SolidLine, QColor(0, 0, 0), QStringLiteral("pen(0,1,0x0)")); break;
    case NULL_PEN: pen(Qt::NoPen, QColor(0, 0, 0), QStringLiteral("pen(5,1,0x0)")); break;
    // Both font numbers get the same font settings; only the number in the description tells them
    // apart.
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT: {
        object->kind = ObjectKind::Font;
        QFont font;
        font.setPixelSize(kStockFontPixels);
        font.setStyleStrategy(QFont::NoAntialias);
        object->font = font;
        object->strDescription = QStringLiteral("font(stock %1)").arg(i);
        break;
    }
    default:
        return nullptr;
    }
    return object;
}

} // namespace

Registry& Registry::Instance()
{
    static Registry registry;
    return registry;
}

// The map owns the object from here on. The object sits on the heap, so its address stays valid as
// a handle until Delete erases it, however the map grows.
Object* Registry::Add(std::unique_ptr<Object> object)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Object* pObject = object.get();
    m_objects.emplace(pObject, std::move(object));
    return pObject;
}

bool Registry::Delete(Object* pObject)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The address is looked up before any member is read, so a null or already deleted pointer is
    // not dereferenced.
    auto it = pObject ? m_objects.find(pObject) : m_objects.end();
    bool ok = false;
    QString description = QStringLiteral("null");
    if (it != m_objects.end()) {
        // Copied now, because the erase below frees the object while the log entry still needs its
        // text.
        description = pObject->strDescription;
        // Still selected into an open context: refused, as Windows does.
        ok = pObject->bStock || pObject->iSelections == 0;
        // Deleting a stock object reports success but keeps it, since m_stock still points at it.
        if (ok && !pObject->bStock)
            m_objects.erase(it);
    }
    if (m_bRecording)
        m_calls.append(Simulation::Call{nullptr, QStringLiteral("DeleteObject"), {description}, ok});
    return ok;
}

// Creates a stock object on first request and returns the same one afterwards. An unknown number
// is not cached and gives null.
Object* Registry::StockLocked(int i)
{
    auto it = m_stock.find(i);
    if (it != m_stock.end())
        return it->second;
    std::unique_ptr<Object> object = MakeStock(i);
    if (!object)
        return nullptr;
    Object* pObject = object.get();
    m_objects.emplace(pObject, std::move(object));
    m_stock.emplace(i, pObject);
    return pObject;
}

HGDIOBJ Registry::Stock(int i)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Object* pObject = StockLocked(i);
    if (m_bRecording)
        m_calls.append(Simulation::Call{nullptr, QStringLiteral("GetStockObject"), {QString::number(i)},
                                        pObject != nullptr});
    return pObject;
}

// Keeps iSelections equal to the number of slots holding the object. A pen selected into two
// contexts counts 2, and Delete refuses it until both slots hold something else. Selecting the
// same object again takes one off and adds one, so the count stays as it was.
void Registry::SelectLocked(Object*& pSlot, Object* pObject)
{
    if (pSlot)
        --pSlot->iSelections;
    pSlot = pObject;
    if (pSlot)
        ++pSlot->iSelections;
}

HGDIOBJ Registry::Select(DeviceContext* pDC, Object* pObject)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Both handles are checked before anything changes: if either is unknown, slots and counts
    // stay as they are and the result is null.
    const bool dcOk = pDC && m_contexts.count(pDC);
    const bool objectOk = pObject && m_objects.count(pObject);
    Object* pPrevious = nullptr;
    if (dcOk && objectOk) {
        // The object's kind picks the slot, so selecting a pen leaves the brush and font alone and
        // returns the previous pen.
        Object** ppSlot = pObject->kind == ObjectKind::Pen     ? &pDC->pPen
                          : pObject->kind == ObjectKind::Brush ? &pDC->pBrush
                                                               : &pDC->pFont;
        pPrevious = *ppSlot;
        SelectLocked(*ppSlot, pObject);
    }
    if (m_bRecording)
        m_calls.append(Simulation::Call{reinterpret_cast<HDC>(pDC), QStringLiteral("SelectObject"),
                                        {objectOk ? pObject->strDescription : QStringLiteral("invalid")},
                                        dcOk && objectOk});
    return pPrevious;
}

DeviceContext* Registry::Open(std::unique_ptr<DeviceContext> dc)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    DeviceContext* pDC = dc.get();
    // The Locked forms are needed here: Stock and Select would lock the same non-recursive mutex
    // again, and would also put these defaults in the log. With every slot filled, a later Select
    // has a previous object to return.
    SelectLocked(pDC->pPen, StockLocked(BLACK_PEN));
    SelectLocked(pDC->pBrush, StockLocked(WHITE_BRUSH));
    SelectLocked(pDC->pFont, StockLocked(SYSTEM_FONT));
    m_contexts.emplace(pDC, std::move(dc));
    return pDC;
}

void Registry::Close(DeviceContext* pDC)
{
    std::unique_ptr<DeviceContext> dc;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = pDC ? m_contexts.find(pDC) : m_contexts.end();
        if (it == m_contexts.end())
            return;
        // Ownership leaves the map in the same locked step as the erase, so a second Close of this
        // handle finds nothing and returns.
        dc = std::move(it->second);
        m_contexts.erase(it);
        SelectLocked(dc->pPen, nullptr);
        SelectLocked(dc->pBrush, nullptr);
        SelectLocked(dc->pFont, nullptr);
    }
    // Painting ends outside the lock: other contexts keep drawing meanwhile.
    if (dc->bRestorePainter)
        dc->pPainter->restore();
    if (dc->pOwnedPainter)
        dc->pOwnedPainter->end();
}

// The lock is released on return, so the pointer holds only until the context is closed.
DeviceContext* Registry::Find(DeviceContext* pDC)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return pDC && m_contexts.count(pDC) ? pDC : nullptr;
}

// The mutex is held while fn runs, so the context cannot be closed under it. For the same reason
// fn must not call a registry method that locks, such as Record: that would deadlock.
bool Registry::WithDC(DeviceContext* pDC, const std::function<void(DeviceContext&)>& fn)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!pDC || !m_contexts.count(pDC))
        return false;
    fn(*pDC);
    return true;
}

void Registry::Record(HDC hdc, const QString& strName, const QStringList& args, bool bOk)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_bRecording)
        m_calls.append(Simulation::Call{hdc, strName, args, bOk});
}

// Stopping only ends the logging; entries made so far stay until ClearCalls.
void Registry::SetRecording(bool bOn)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bRecording = bOn;
}

void Registry::ClearCalls()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
}

QList<Simulation::Call> Registry::Calls(HDC hdc)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!hdc)
        return m_calls;
    QList<Simulation::Call> calls;
    // Keeps the call order. DeleteObject and GetStockObject are logged with a null handle, so they
    // show up only in the unfiltered list.
    std::copy_if(m_calls.cbegin(), m_calls.cend(), std::back_inserter(calls),
                 [hdc](const Simulation::Call& call) { return call.hdc == hdc; });
    return calls;
}

int Registry::LiveObjectCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Stock objects share the map with created ones and have to be skipped.
    return int(std::count_if(m_objects.cbegin(), m_objects.cend(),
                             [](const auto& entry) { return !entry.second->bStock; }));
}

int Registry::OpenDCCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_contexts.size());
}

} // namespace Detail

namespace Simulation {

using Detail::DeviceContext;
using Detail::Registry;

HDC OpenDC(QImage* pImage)
{
    if (!pImage || pImage->isNull())
        return nullptr;
    auto dc = std::make_unique<DeviceContext>();
    dc->pOwnedPainter = std::make_unique<QPainter>();
    // If painting cannot begin, the context is dropped before it is registered. Otherwise the
    // image must outlive the context, because the painter keeps drawing on it until Close.
    if (!dc->pOwnedPainter->begin(pImage))
        return nullptr;
    dc->pPainter = dc->pOwnedPainter.get();
    dc->pPainter->setRenderHint(QPainter::Antialiasing, false);
    return reinterpret_cast<HDC>(Registry::Instance().Open(std::move(dc)));
}

HDC OpenDC(QPainter* pPainter)
{
    if (!pPainter || !pPainter->isActive())
        return nullptr;
    auto dc = std::make_unique<DeviceContext>();
    dc->pPainter = pPainter;
    dc->bRestorePainter = true;
    // Saved before the hint is changed, so the restore in Close also brings back the caller's
    // antialiasing setting.
    pPainter->save();
    pPainter->setRenderHint(QPainter::Antialiasing, false);
    return reinterpret_cast<HDC>(Registry::Instance().Open(std::move(dc)));
}

HDC OpenRecordingDC()
{
    return reinterpret_cast<HDC>(Registry::Instance().Open(std::make_unique<DeviceContext>()));
}

void CloseDC(HDC hdc)
{
    Registry::Instance().Close(reinterpret_cast<DeviceContext*>(hdc));
}

void StartRecording()
{
    Registry::Instance().SetRecording(true);
}

void StopRecording()
{
    Registry::Instance().SetRecording(false);
}

void ClearCalls()
{
    Registry::Instance().ClearCalls();
}

QList<Call> Calls(HDC hdc)
{
    return Registry::Instance().Calls(hdc);
}

QStringList CallTexts(HDC hdc)
{
    QStringList texts;
    for (const Call& call : Calls(hdc))
        texts << call.Text();
    return texts;
}

int LiveObjectCount()
{
    return Registry::Instance().LiveObjectCount();
}

int OpenDCCount()
{
    return Registry::Instance().OpenDCCount();
}

} // namespace Simulation
} // namespace Gdi
