// QuilletBook: the expense book.

#include "book/BookFonts.h"
#include "book/BookIdentity.h"
#include "book/CMainFrame.h"
#include "book/CQuilletDoc.h"
#include "book/FirstPaintScreenshot.h"
#include "book/KoreanQtTexts.h"
#include "book/QtMessagePrompter.h"
#include "platform/DebugTrace.h"
#include "platform/ShowMode.h"
#include "platform/TextConvert.h"
#include "store/DataFolderSetup.h"

#include <QAction>
#include <QApplication>

#include <string>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    useKoreanForQtsOwnTexts(application);
    // The settings root keeps only the window's size and place; the book's settings live in
    // data.db.
    nameBookApplication();
    // Message boxes and menus use the forms' font, which can render Korean.
    QApplication::setFont(formFont());

    QtMessagePrompter prompter;
    // A first start in the user's data folder makes it, with data.db and the phone store; a failure
    // shows as the missing data.db's problem.
    if (std::string problem; !prepareDataFolder(dataFolder(), problem))
        DebugTrace(u"ERROR: cannot make the data folder: %s", toUtf16(problem));
    // The document outlives the frame: it opens data.db in the data folder here and closes it when
    // main returns, after the frame is gone.
    CQuilletDoc document;
    CMainFrame frame(document, prompter);
    prompter.setParentWindow(&frame);
    prompter.setStatusLine(frame.StatusLine());
    frame.RememberWindowPlace();

    // Without a screen (Qt's offscreen platform) the demo looks at the book through a picture.
    if (const QString screenshot = qEnvironmentVariable("QUILLET_SCREENSHOT"); !screenshot.isEmpty()) {
        // A menu item may be picked first (QUILLET_SCREENSHOT_MENU=지출그래프), so the picture
        // shows another view than the list.
        const QString item = qEnvironmentVariable("QUILLET_SCREENSHOT_MENU");
        for (QAction* action : frame.findChildren<QAction*>()) {
            if (!item.isEmpty() && action->text() == item) {
                action->trigger();
                break;
            }
        }
        saveScreenshotAfterFirstPaint(frame, screenshot);
    }

    if (startupShowMode() == kShowModeMinimized)
        frame.showMinimized();
    else
        frame.show();
    return QApplication::exec();
}
