#pragma once
// How the book's lists look on the phone: no headers (pictures stand in for them), fixed 35-pixel
// rows, whole-row single selection shown white on dark green also while the list has no focus.

#include <QColor>

class QTableView;

inline constexpr int kPhoneListRowHeight = 35;
inline const QColor kPhoneListSelectedBackground(32, 100, 0);

void applyPhoneListStyle(QTableView& list);
