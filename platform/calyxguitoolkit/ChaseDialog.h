#pragma once

#include <QDialog>

class QLabel;
class QMovie;
class QTimer;

namespace CalyxGUIToolkit {

class CPushButton;

// The modal "please wait" dialog of long operations: an animation, a text and,
// when cancelable, a Cancel button. It closes only when told to
// (OnImmediatelyStopChase); Cancel, Esc and the window's close only emit
// SignalCancel, so the operation behind it is stopped before the page is free.
// When the animation cannot be read the dialog draws a spinner of its own.
class CChaseDialog : public QDialog
{
    Q_OBJECT
public:
    CChaseDialog(QWidget* pParent, const QString& strMoviePath, const QString& strText, bool bCancelable);
    ~CChaseDialog() override;

    // Returns at once when the stop came before the dialog was run.
    int exec() override;

    QString GetText() const;
    bool IsCancelable() const { return m_bCancelable; }
    bool IsStopped() const { return m_bStopped; }
    // false: the spinner is drawn instead of the animation.
    bool HasMovie() const;

signals:
    void SignalCancel();

public slots:
    void OnImmediatelyStopChase();

protected:
    void reject() override;
    void showEvent(QShowEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    void StartAnimation();
    void StopAnimation();

    QLabel* m_pMovieLabel = nullptr;
    QLabel* m_pTextLabel = nullptr;
    CPushButton* m_pCancelBtn = nullptr;
    QMovie* m_pMovie = nullptr;
    QTimer* m_pSpinTimer = nullptr;
    int m_iSpinStep = 0;
    bool m_bCancelable = false;
    bool m_bStopped = false;
};

} // namespace CalyxGUIToolkit
