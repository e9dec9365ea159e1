#pragma once
// A task view (entry, detail, settings, import): shown in place of the list until it is closed
// with "닫기" or after it has stored a change. The frame creates a fresh one at every opening.

#include "book/CommandTarget.h"

#include <QWidget>

class CMainFrame;
class CQuilletDoc;

class CTaskView : public QWidget, public CommandTarget {
    Q_OBJECT
public:
    CTaskView(CQuilletDoc& document, CMainFrame& frame, QWidget* parent = nullptr);

    // Fills the view once, after the frame has shown it.
    virtual void OnInitialUpdate() = 0;
    // Where the keyboard goes when the view opens: the view itself unless it has a first field
    // to type in.
    virtual void FocusFirstField() { setFocus(); }
    // Whether closing the view now would throw away what the user typed (an entry or a correction
    // not saved yet).
    virtual bool HasUnsavedInput() const { return false; }

protected:
    CQuilletDoc& document() { return document_; }
    // A failure notice followed by the data.db it was written to: another program may have put a
    // different file at that path while the book ran, and the user needs to know which one.
    QString NamingTheStore(const QString& failure);
    CMainFrame& frame() { return frame_; }

private:
    CQuilletDoc& document_;
    CMainFrame& frame_;
};
