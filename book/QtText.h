#pragma once
// Texts across the border between Qt and the core. Both sides hold UTF-16, so nothing is decoded:
// a core text is copied into a QString, and a QString's text is viewed as the core reads it.

#include <QString>

#include <cstddef>
#include <string_view>

inline QString qtText(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Valid while the QString lives unchanged.
inline std::u16string_view utf16Of(const QString& text)
{
    return std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}
