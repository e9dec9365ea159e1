#include "book/TitledList.h"

#include "book/DialogUnits.h"
#include "book/PhoneListStyle.h"
#include "book/PictureWidget.h"

#include <QTableView>

PictureWidget* addTitlePicture(QWidget& view)
{
    auto* title = new PictureWidget(&view);
    title->setObjectName(QStringLiteral("titlePicture"));
    title->move(dialogPoint(7, 7));
    return title;
}

TitledList addTitledList(QWidget& view, const QString& barName, const QString& listName, QAbstractItemModel& model,
                         int listHeight)
{
    TitledList parts;
    parts.title = addTitlePicture(view);
    parts.bar = new PictureWidget(&view);
    parts.bar->setObjectName(barName);
    parts.bar->move(dialogPoint(0, 24));
    parts.list = new QTableView(&view);
    parts.list->setObjectName(listName);
    parts.list->setGeometry(dialogRect(1, 33, 136, listHeight));
    parts.list->setModel(&model);
    applyPhoneListStyle(*parts.list);
    return parts;
}
