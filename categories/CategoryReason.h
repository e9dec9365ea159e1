#pragma once
// "Why this category?": one line that names the stage and what in it answered, for the book's
// detail view and the command line alike.
//   규칙: 가맹점 포함 (규칙 3)      the user's rule 3, a "contains" rule
//   가맹점 기억: 스타벅스            the category the user gave this shop before
//   브랜드 표: 쿠팡이츠 (45행)       line 45 of category-brands.txt
//   미분류                          nothing answered

#include "categories/Categoriser.h"

#include <string>

std::u16string whyThisCategory(const CategoryAnswer& answer);
