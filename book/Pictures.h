#pragma once
// The book's pictures. The phone showed bitmaps; here each is drawn from its words at the
// bitmap's size, so the texts stay sharp and readable with this machine's fonts.

#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

enum class PictureStyle {
    Title,        // a green card icon, the product title, then the view's words
    ColumnTitles, // white titles over a dark grey bar, each centred over its list column
    Button,       // a small raised button reading its one word (PictureButton draws it)
};

struct Picture {
    int bitmapId;
    QSize size;
    PictureStyle style;
    QStringList words;
    std::vector<int> columnWidths; // ColumnTitles only: the widths of the list columns below
    // ColumnTitles only: the column that takes a wider list's extra width (-1: the last).
    int stretchColumn = -1;
};

// Bitmap 149: 퀼렛 목록보기, over the list.
Picture listTitlePicture();
// Bitmap 150: the detail list's column titles, with the category's after the amount's.
Picture detailColumnTitlesPicture();
// Bitmap 152: the summary list's column titles.
Picture summaryColumnTitlesPicture();
// The summary by category's column titles.
Picture categorySummaryColumnTitlesPicture();
// A dark bar over a list reading its words (the rules view's two lists).
Picture barPicture(const QString& words);
// The dark bar over the import view's list: 미반영 내용.
Picture unappliedBarPicture();
// The settings view's start/stop button: 시작 while the watcher is stopped, 정지 while it runs.
Picture startButtonPicture();
Picture stopButtonPicture();
// The title of a task view: 퀼렛 followed by the view's words (내용추가, 상세보기, ...).
Picture taskTitlePicture(const QString& words);
// The column titles over the unrecognised texts: 수신, 발신번호, 문자내용.
Picture unrecognisedColumnTitlesPicture();
// The column titles over the trash: 지출 내용, 삭제일.
Picture trashColumnTitlesPicture();
// The column titles over the taught layouts: 이름, 카드, 형식.
Picture layoutsColumnTitlesPicture();
// The dark bar over the teach view's preview: the texts the layout would take.
Picture takenTextsBarPicture(const QString& words);
