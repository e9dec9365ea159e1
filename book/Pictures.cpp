/*
 * Builds each picture the views show as a plain value: size, style, words and, for bars, the
 * column widths. The drawing widgets work from these fields alone, so titles and widths must stay
 * in the same order and match the columns of the list below. A picture that names no stretch
 * column leaves it at -1, which gives the extra width to the last column.
 */
#include "book/Pictures.h"

namespace {
const QString kProductTitle = QStringLiteral("퀼렛");
}

Picture listTitlePicture()
{
    return {149, QSize(258, 37), PictureStyle::Title, {kProductTitle, QStringLiteral("목록보기")}, {}};
}

// The widths add up to 455 of the 478 pixels; the remaining 23 stay bare bar at the right. Extra
// width goes to column 2, 사용장소.
Picture detailColumnTitlesPicture()
{
    return {150,
            QSize(478, 34),
            PictureStyle::ColumnTitles,
            {QStringLiteral("사용일자"), QStringLiteral("카드종류"), QStringLiteral("사용장소"),
             QStringLiteral("사용금액"), QStringLiteral("지출분류")},
            {70, 85, 105, 95, 100},
            2};
}

Picture summaryColumnTitlesPicture()
{
    return {152,
            QSize(478, 34),
            PictureStyle::ColumnTitles,
            {QStringLiteral("카드종류"), QStringLiteral("청구년월"), QStringLiteral("사용건수"),
             QStringLiteral("사용금액")},
            {100, 160, 80, 120},
            0};
}

// Same widths and stretch column as the summary by card; only the first title differs.
Picture categorySummaryColumnTitlesPicture()
{
    return {0,
            QSize(478, 34),
            PictureStyle::ColumnTitles,
            {QStringLiteral("지출분류"), QStringLiteral("청구년월"), QStringLiteral("사용건수"),
             QStringLiteral("사용금액")},
            {100, 160, 80, 120},
            0};
}

Picture barPicture(const QString& words)
{
    return {0, QSize(480, 34), PictureStyle::ColumnTitles, {words}, {480}};
}

// The product title must come first, since the first word is the one drawn large and bold.
Picture taskTitlePicture(const QString& words)
{
    return {0, QSize(258, 37), PictureStyle::Title, {kProductTitle, words}, {}};
}

Picture unappliedBarPicture()
{
    return {0, QSize(480, 34), PictureStyle::ColumnTitles, {QStringLiteral("미반영 내용")}, {480}};
}

Picture startButtonPicture()
{
    return {0, QSize(64, 30), PictureStyle::Button, {QStringLiteral("시작")}, {}};
}

// The same size as the start picture, so switching between them does not resize the button.
Picture stopButtonPicture()
{
    return {0, QSize(64, 30), PictureStyle::Button, {QStringLiteral("정지")}, {}};
}

Picture unrecognisedColumnTitlesPicture()
{
    return {0,
            QSize(478, 34),
            PictureStyle::ColumnTitles,
            {QStringLiteral("수신"), QStringLiteral("발신번호"), QStringLiteral("문자내용")},
            {75, 120, 283}};
}

// 130 + 100 + 248 fills the 478 pixels exactly; the last column takes what a wider list adds.
Picture layoutsColumnTitlesPicture()
{
    return {0,
            QSize(478, 34),
            PictureStyle::ColumnTitles,
            {QStringLiteral("이름"), QStringLiteral("카드"), QStringLiteral("형식")},
            {130, 100, 248}};
}

Picture takenTextsBarPicture(const QString& words)
{
    return {0, QSize(480, 34), PictureStyle::ColumnTitles, {words}, {480}};
}

// Here the first column grows, so the 110 pixels of 삭제일 stay fixed at the right.
Picture trashColumnTitlesPicture()
{
    return {0, QSize(478, 34), PictureStyle::ColumnTitles, {QStringLiteral("지출 내용"), QStringLiteral("삭제일")}, {368, 110}, 0};
}
