#pragma once
// Answering modal dialogs from the event loop they run. A dialog that is not the one
// expected, or one left open by an answer that failed a check, is closed with
// done(-1) so that exec() returns and the test fails instead of hanging until its
// timeout.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <utility>

namespace ModalAnswer {

constexpr int kUnanswered = -1;
constexpr int kPollMs = 10;

// Closes a modal widget nobody answers.
inline void Dismiss(QWidget* pModal)
{
    if (auto* pDialog = qobject_cast<QDialog*>(pModal))
        pDialog->done(kUnanswered);
    else
        pModal->close();
}

// Fails the running test for a modal widget that was not expected and closes it.
inline void RefuseUnexpected(QWidget* pModal, const char* pszFile, int iLine)
{
    const QByteArray message = QByteArrayLiteral("unexpected modal dialog: ")
                               + pModal->metaObject()->className() + ' '
                               + pModal->objectName().toUtf8();
    Dismiss(pModal);
    QTest::qFail(message.constData(), pszFile, iLine);
}

// After an answer: a dialog left open by a failed check would keep exec() waiting.
inline void DismissIfFailed(QWidget* pModal)
{
    if (pModal && pModal->isVisible() && QTest::currentTestFailed())
        Dismiss(pModal);
}

// The dialog type an answer takes: CModalAnswerer's T from the answer's parameter.
template <class F>
struct AnswerDialog : AnswerDialog<decltype(&F::operator())>
{
};
template <class C, class R, class D>
struct AnswerDialog<R (C::*)(D*) const>
{
    using type = D;
};
template <class C, class R, class D>
struct AnswerDialog<R (C::*)(D*)>
{
    using type = D;
};

} // namespace ModalAnswer

// Runs the dialog modally; answer acts in it once it is up.
template <class T, class Answer>
int RunModal(T& dialog, Answer answer)
{
    QTimer::singleShot(0, &dialog, [&] {
        QWidget* pModal = QApplication::activeModalWidget();
        if (pModal != &dialog) {
            if (pModal)
                ModalAnswer::RefuseUnexpected(pModal, __FILE__, __LINE__);
            if (dialog.isVisible())
                dialog.done(ModalAnswer::kUnanswered);
            return;
        }
        QPointer<T> pGuard(&dialog);
        answer(&dialog);
        ModalAnswer::DismissIfFailed(pGuard);
    });
    return dialog.exec();
}

// Answers each modal dialog that opens while it lives, in order, once each. A modal
// widget that is not a T fails the test and is closed.
template <class T = QDialog>
class CModalAnswerer
{
public:
    explicit CModalAnswerer(std::function<void(T*)> answer) : m_answer(std::move(answer))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(ModalAnswer::kPollMs);
    }
    CModalAnswerer(const CModalAnswerer&) = delete;
    CModalAnswerer& operator=(const CModalAnswerer&) = delete;

    // How many dialogs it has answered.
    int Answered() const { return m_iAnswered; }

private:
    void Poll()
    {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal || pModal == m_pLast)
            return;
        auto* pDialog = qobject_cast<T*>(pModal);
        if (!pDialog) {
            ModalAnswer::RefuseUnexpected(pModal, __FILE__, __LINE__);
            return;
        }
        m_pLast = pModal;
        ++m_iAnswered;
        m_answer(pDialog);
        ModalAnswer::DismissIfFailed(m_pLast);
    }

    std::function<void(T*)> m_answer;
    QPointer<QWidget> m_pLast;
    int m_iAnswered = 0;
    QTimer m_timer;
};

template <class F>
CModalAnswerer(F) -> CModalAnswerer<typename ModalAnswer::AnswerDialog<F>::type>;
