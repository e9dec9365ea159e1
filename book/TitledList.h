#pragma once
// The frame of the book's list views (trash, unrecognised texts, layouts, import): the view's
// title picture in the corner, a bar under it (the column titles, or a line of its own), and the
// phone-style list below the bar, down to the height the view gives it.

#include <QString>

class PictureWidget;
class QAbstractItemModel;
class QTableView;
class QWidget;

struct TitledList {
    PictureWidget* title = nullptr;
    PictureWidget* bar = nullptr;
    QTableView* list = nullptr;
};

// The title picture alone, where every task view has it.
PictureWidget* addTitlePicture(QWidget& view);

// Title, bar (named barName) and the list (named listName, showing model) of listHeight dialog
// units, all children of view.
TitledList addTitledList(QWidget& view, const QString& barName, const QString& listName, QAbstractItemModel& model,
                         int listHeight);
