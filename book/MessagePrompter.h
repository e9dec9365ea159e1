#pragma once
// The book's modal message boxes, behind one small interface so that tests can answer them.

#include <QString>

inline const QString kQuestionCaption = QStringLiteral("확인");
inline const QString kNoticeCaption = QStringLiteral("알림");
inline const QString kErrorCaption = QStringLiteral("오류");
// Not a box: what the window's fading status line said, as the tests' prompter records it.
inline const QString kStatusLineCaption = QStringLiteral("상태줄");

class MessagePrompter {
public:
    virtual ~MessagePrompter() = default;

    // A question with Yes and No under the caption "확인"; true for Yes.
    virtual bool askYesNo(const QString& text) = 0;
    // The same question where Enter answers No: before a change that cannot be taken back.
    virtual bool askYesNoDefaultNo(const QString& text) = 0;
    // A question with Yes and No under the caption "알림": the one question asked as a notice
    // (whether to stop the watcher).
    virtual bool askYesNoAsNotice(const QString& text) = 0;
    // A notice with OK under the caption "알림".
    virtual void notify(const QString& text) = 0;
    // An error with OK under the caption "오류".
    virtual void showError(const QString& text) = 0;
    // A finished save, correction, delete or teach: said in a line of the window that fades by
    // itself, with nothing to click. Questions and refusals stay boxes.
    virtual void tell(const QString& text) = 0;
};
