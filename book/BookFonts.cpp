#include "book/BookFonts.h"

#include <QFontMetrics>

#include <QStringList>
#include <cmath>

int phonePointsToPixels(double points)
{
    return static_cast<int>(std::lround(points * kPhoneDpi / 72.0));
}

QFont tahomaFont(int pixelSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("NanumGothic"),
                      QStringLiteral("NanumBarunGothic"), QStringLiteral("Noto Sans CJK KR"),
                      QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixelSize);
    return font;
}

QFont formFont() { return tahomaFont(phonePointsToPixels(9)); }

QFont listFont() { return tahomaFont(15); }

QFont totalFont() { return tahomaFont(phonePointsToPixels(15)); }

QFont fontFittingWidth(QFont font, const QString& text, int width)
{
    constexpr int kSmallestPixelSize = 6;
    while (font.pixelSize() > kSmallestPixelSize && QFontMetrics(font).horizontalAdvance(text) > width)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}
