#include "book/KoreanQtTexts.h"

#include "platform/DebugTrace.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool useKoreanForQtsOwnTexts(QCoreApplication& application)
{
    const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
    QLocale::setDefault(korean);

    auto* translator = new QTranslator(&application);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(korean, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        DebugTrace(u"Qt's Korean translations are not in %s", folder.toStdU16String());
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}
