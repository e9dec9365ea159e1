#pragma once
// The colours of the cards one chart shows. Every card has a colour of its own (CardColours.h), the
// same at every opening; but a chart shows only some cards, and two of them may look alike (the
// user's cards get theirs from their index). So the colours are settled among the cards shown: in
// the chart's order, a card keeps its own colour while that differs clearly from the white
// background and from every card before it, and otherwise takes, from a palette spread over the
// colours a screen shows, the one that differs most from them.

#include <QColor>

#include <cstdint>
#include <span>
#include <vector>

// How far apart (CIEDE2000) any two colours of one chart are at least: bars told apart at a glance.
inline constexpr double kLeastChartColourDifference = 20;

std::vector<QColor> chartCardColours(std::span<const std::int32_t> cardTypes);
