#include "book/SoftKeyboardLayout.h"

namespace {
// Positions are computed in floating point and cut toward zero, as the phone did.
int cut(double value) { return static_cast<int>(value); }
} // namespace

KeyboardLayout softKeyboardLayout(const ScreenRect& label, const ScreenRect& cardList,
                                  unsigned keyboardFlags)
{
    const double labelHeight = label.bottom - label.top;
    const double listHeight = cardList.bottom - cardList.top;
    KeyboardLayout layout{KeyboardLayoutKind::Unchanged, {}, {}, {}, {}, {}};

    if (keyboardFlags == (kKeyboardShown | kKeyboardDocked)) {
        const int y0 = cut(0.2 * listHeight);
        const int y1 = cut(1.5 * listHeight + y0);
        layout.kind = KeyboardLayoutKind::KeyboardShown;
        layout.storeEdit = {cardList.left, y0};
        layout.storeLabel = {label.left, cut(y0 + 0.1 * labelHeight)};
        layout.amountEdit = {cardList.left, y1};
        layout.amountLabel = {label.left, cut(y1 + 0.1 * labelHeight)};
        layout.memoEdit = {label.left, cut(1.5 * listHeight + y1)};
    } else if (keyboardFlags == kKeyboardDocked) {
        const int y1 = cut(1.5 * listHeight + cardList.top);
        layout.kind = KeyboardLayoutKind::KeyboardGone;
        layout.storeEdit = {cardList.left, cardList.top};
        // 0.2 here where the shown layout uses 0.1: the phone placed this label so.
        layout.storeLabel = {label.left, cut(0.2 * labelHeight + cardList.top)};
        layout.amountEdit = {cardList.left, y1};
        layout.amountLabel = {label.left, cut(0.1 * labelHeight + y1)};
        layout.memoEdit = {label.left, cut(1.5 * listHeight + y1)};
    }
    return layout;
}
