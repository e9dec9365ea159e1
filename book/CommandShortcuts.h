#pragma once
// The keys a desktop user expects for the book's commands: Ctrl+N for "내용추가", Ctrl+S for the
// entry's and the detail's save, Delete for "내용삭제", Escape for every "닫기", F5 for the chart's
// "새로고침". They reach the commands through the menu items, so a key does exactly what its item
// does.

#include <QKeySequence>

// The key of a command; empty when it has none.
QKeySequence commandShortcut(int command);
