#pragma once
// The drawing objects and contexts behind the handles. Internal to the library.

#include "Gdi.h"

#include <QBrush>
#include <QFont>
#include <QList>
#include <mutex>
#include <QPen>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>

class QImage;
class QPainter;

namespace Gdi {
namespace Simulation {
struct Call;
}
namespace Detail {

enum class ObjectKind { Pen, Brush, Font };

// Immutable once created, so a context may draw with it on any thread.
struct Object
{
    ObjectKind kind = ObjectKind::Pen;
    bool bStock = false;
    QPen pen;
    QBrush brush;
    QFont font;
    QString strDescription;
    int iSelections = 0;        // open contexts it is selected into (under the registry's mutex)
};

struct DeviceContext
{
    QPainter* pPainter = nullptr;              // null: draws nothing
    std::unique_ptr<QPainter> pOwnedPainter;   // over an image
    bool bRestorePainter = false;              // a borrowed painter saved at open
    Object* pPen = nullptr;
    Object* pBrush = nullptr;
    Object* pFont = nullptr;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    QPoint position;
};

class Registry
{
public:
    static Registry& Instance();

    Object* Add(std::unique_ptr<Object> object);
    bool Delete(Object* pObject);
    HGDIOBJ Stock(int i);
    HGDIOBJ Select(DeviceContext* pDC, Object* pObject);

    DeviceContext* Open(std::unique_ptr<DeviceContext> dc);
    void Close(DeviceContext* pDC);
    // The context when it is open, else null.
    DeviceContext* Find(DeviceContext* pDC);
    bool WithDC(DeviceContext* pDC, const std::function<void(DeviceContext&)>& fn);

    void Record(HDC hdc, const QString& strName, const QStringList& args, bool bOk);
    void SetRecording(bool bOn);
    void ClearCalls();
    QList<Simulation::Call> Calls(HDC hdc);

    int LiveObjectCount();
    int OpenDCCount();

private:
    Registry() = default;
    Object* StockLocked(int i);
    void SelectLocked(Object*& pSlot, Object* pObject);

    std::mutex m_mutex;
    std::unordered_map<Object*, std::unique_ptr<Object>> m_objects;
    std::map<int, Object*> m_stock;            // also held in m_objects
    std::unordered_map<DeviceContext*, std::unique_ptr<DeviceContext>> m_contexts;
    bool m_bRecording = false;
    QList<Simulation::Call> m_calls;
};

} // namespace Detail
} // namespace Gdi
