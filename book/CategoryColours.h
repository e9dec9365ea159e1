#pragma once
// One fixed colour per category, kept through a rename (it goes by the category's id in data.db):
// the first 26 categories take the card palette's picked colours (its grey left for 미분류), later
// ones a colour spread by their id. 미분류 is a light grey, so it reads as "not yet sorted".

#include <QColor>
#include <cstdint>
#include <optional>

// The colour of the category with that id; nothing stands for 미분류.
QColor categoryColour(std::optional<std::int64_t> categoryId);
