#include "tools/TextTable.h"

#include "platform/TextConvert.h"

#include <algorithm>
#include <clocale>
#include <locale.h>
#include <wchar.h>

namespace {

constexpr const char* kGap = "  ";

// The width tables of glibc's built-in C.UTF-8 locale, used without touching the program's own
// locale.
int characterWidth(char32_t c)
{
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (!utf8)
        return 1;
    const locale_t previous = uselocale(utf8);
    const int width = wcwidth(static_cast<wchar_t>(c));
    uselocale(previous);
    return width < 0 ? 1 : width;
}

std::string withoutControls(std::string text)
{
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    return text;
}

void appendCell(std::string& line, const std::string& cell, std::size_t width, TextTable::Align align)
{
    const std::size_t padding = width - std::min(width, displayWidth(cell));
    if (align == TextTable::Align::Right)
        line.append(padding, ' ');
    line += cell;
    if (align == TextTable::Align::Left)
        line.append(padding, ' ');
}

} // namespace

std::size_t displayWidth(const std::string& text)
{
    const std::u16string wide = toUtf16(text);
    std::size_t width = 0;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        char32_t c = wide[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < wide.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
            ++i;
        }
        width += static_cast<std::size_t>(characterWidth(c));
    }
    return width;
}

void TextTable::addColumn(std::string heading, Align align)
{
    columns_.push_back({std::move(heading), align});
}

void TextTable::addRow(std::vector<std::string> cells)
{
    for (std::string& cell : cells)
        cell = withoutControls(std::move(cell));
    cells.resize(columns_.size());
    rows_.push_back(std::move(cells));
}

void TextTable::addFooter(std::vector<std::string> cells)
{
    for (std::string& cell : cells)
        cell = withoutControls(std::move(cell));
    cells.resize(columns_.size());
    footer_ = std::move(cells);
}

std::string TextTable::render() const
{
    std::vector<std::size_t> widths;
    for (const Column& column : columns_)
        widths.push_back(displayWidth(column.heading));
    auto widen = [&widths](const std::vector<std::string>& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i)
            widths[i] = std::max(widths[i], displayWidth(cells[i]));
    };
    for (const auto& row : rows_)
        widen(row);
    widen(footer_);

    auto renderLine = [&](auto cellOf) {
        std::string line;
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (i > 0)
                line += kGap;
            appendCell(line, cellOf(i), widths[i], columns_[i].align);
        }
        // Trailing blanks of a left-aligned last column only get in the way of diff and grep.
        line.erase(line.find_last_not_of(' ') + 1);
        return line + '\n';
    };
    auto rule = [&] {
        std::string line;
        for (std::size_t i = 0; i < widths.size(); ++i)
            line += (i > 0 ? kGap : "") + std::string(widths[i], '-');
        return line + '\n';
    };

    std::string text = renderLine([&](std::size_t i) { return columns_[i].heading; });
    text += rule();
    for (const auto& row : rows_)
        text += renderLine([&](std::size_t i) { return row[i]; });
    if (!footer_.empty()) {
        text += rule();
        text += renderLine([&](std::size_t i) { return footer_[i]; });
    }
    return text;
}
