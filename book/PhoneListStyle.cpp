/*
 * Sets up a table view once with the look and selection behaviour the book's lists share; columns
 * and their widths are left to the caller.
 */
#include "book/PhoneListStyle.h"

#include <QHeaderView>
#include <QPalette>
#include <QTableView>

void applyPhoneListStyle(QTableView& list)
{
    list.horizontalHeader()->hide();
    list.horizontalHeader()->setStretchLastSection(false);
    list.verticalHeader()->hide();
    // Comes before the default size, which Qt keeps from falling below the minimum; a style's
    // larger minimum would make the rows taller than 35.
    list.verticalHeader()->setMinimumSectionSize(1);
    list.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list.verticalHeader()->setDefaultSectionSize(kPhoneListRowHeight);
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setShowGrid(false);
    list.setWordWrap(false);
    list.setFrameShape(QFrame::Box);

    QPalette palette = list.palette();
    // The Disabled group keeps its own colours.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, kPhoneListSelectedBackground);
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    list.setPalette(palette);
}
