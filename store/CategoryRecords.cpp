/*
 * Gives the fixed lower-case word for each source of a category.
 */
#include "store/CategoryRecords.h"

std::u16string_view sourceName(ExpenseCategorySource source)
{
    switch (source) {
    case ExpenseCategorySource::User: return u"user";
    case ExpenseCategorySource::Rule: return u"rule";
    case ExpenseCategorySource::ShopMemory: return u"memory";
    case ExpenseCategorySource::BrandTable: return u"brand";
    case ExpenseCategorySource::None: return u"none";
    }
    // Reached only by a number that matches no enumerator.
    return u"none";
}
