#pragma once

#include <calyxguitoolkit/BaseDialogWithBottom.h>

class QLabel;

namespace CalyxGUIToolkit {

class CLineEdit;

// Asks for a tag's name: the tag's time ("m_pTimeLabel", read-only) above a
// name field ("m_pNameEdit"). OK is enabled while the name holds more than
// blanks; it emits SignalSaveInput(time, name) and accepts; Cancel rejects.
class CTagEditDialog : public CBaseDialogWithBottom
{
    Q_OBJECT
public:
    explicit CTagEditDialog(QWidget* pParent = nullptr);

    void SetTagTime(const QString& strTime);
    QString GetTagTime() const;
    void SetInputText(const QString& strText);
    QString GetInputText() const;

signals:
    void SignalSaveInput(const QString& strTagTime, const QString& strTagName);

private:
    void OnTextChanged(const QString& strText);
    void OnOK();

    // Names longer than this do not fit a device's tag record.
    static constexpr int kMaxNameLength = 64;

    QLabel* m_pTimeLabel = nullptr;
    CLineEdit* m_pNameEdit = nullptr;
};

} // namespace CalyxGUIToolkit
