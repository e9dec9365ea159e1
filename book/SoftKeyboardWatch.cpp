#include "book/SoftKeyboardWatch.h"

#include "book/SoftKeyboardLayout.h"

#include <QGuiApplication>
#include <QInputMethod>

unsigned softKeyboardFlags()
{
    const QInputMethod* input = QGuiApplication::inputMethod();
    return kKeyboardDocked | (input && input->isVisible() ? kKeyboardShown : 0u);
}

void watchSoftKeyboard(QWidget& view, std::function<void(unsigned)> onChange)
{
    QInputMethod* input = QGuiApplication::inputMethod();
    if (!input)
        return;
    QObject::connect(input, &QInputMethod::visibleChanged, &view,
                     [onChange = std::move(onChange)] { onChange(softKeyboardFlags()); });
}
