#pragma once
// A plain text table for a terminal: columns padded to the widest cell as a terminal shows it,
// so that Korean text (two columns per syllable) lines up with digits and Latin letters.

#include <cstddef>
#include <string>
#include <vector>

class TextTable {
public:
    enum class Align { Left, Right };

    void addColumn(std::string heading, Align align);
    // One line of UTF-8 cells, one per column; control characters show as blanks.
    void addRow(std::vector<std::string> cells);
    // A rule under the rows, then one more row (the total).
    void addFooter(std::vector<std::string> cells);

    std::string render() const;

private:
    struct Column {
        std::string heading;
        Align align;
    };
    std::vector<Column> columns_;
    std::vector<std::vector<std::string>> rows_;
    std::vector<std::string> footer_;
};

// Columns a terminal uses for UTF-8 text (wide East Asian characters count two).
std::size_t displayWidth(const std::string& text);
