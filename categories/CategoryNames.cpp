/*
 * Holds the default category names in one fixed array, which backs both the list handed out and
 * the membership test.
 */
#include "categories/CategoryNames.h"

#include <algorithm>

namespace {

constexpr std::u16string_view kDefaultCategories[] = {
    u"식비",
    u"카페·간식",
    u"편의점·마트",
    u"배달",
    u"교통",
    u"주유·차량",
    u"쇼핑",
    u"온라인쇼핑",
    u"의료·건강",
    u"문화·여가",
    u"여행·숙박",
    u"통신",
    u"공과금·관리비",
    u"보험",
    u"교육",
    u"구독",
    u"경조사·선물",
    u"기타",
};

} // namespace

std::span<const std::u16string_view> defaultCategoryNames()
{
    return kDefaultCategories;
}

// Compares exactly, without any folding: "카페·간식" is found, "카페 간식" is not.
bool isDefaultCategory(std::u16string_view name)
{
    return name == kUncategorised || std::ranges::find(kDefaultCategories, name) != std::end(kDefaultCategories);
}
