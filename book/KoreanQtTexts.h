#pragma once
// Qt's own texts in Korean whatever the user's locale: the message boxes' buttons (예, 아니요,
// 확인) from Qt's Korean translations, and the calendar's month and day names from the Korean
// locale. The book's own texts are Korean already.

class QCoreApplication;

// Installs Qt's Korean translations on the application and makes Korean the default locale;
// false when the translations are not installed (the texts then stay Qt's English).
bool useKoreanForQtsOwnTexts(QCoreApplication& application);
