/*
 * Builds the one-line reason from the stage's name and whichever answer fields that stage's source
 * fills in.
 */
#include "categories/CategoryReason.h"

#include "platform/TextConvert.h"

std::u16string whyThisCategory(const CategoryAnswer& answer)
{
    std::u16string text(stageName(answer.stage));
    switch (sourceOf(answer.stage)) {
    case CategorySource::Rule: return text + u" (규칙 " + toUtf16(std::to_string(answer.ruleId)) + u")";
    case CategorySource::ShopMemory: return text + u": " + answer.matched;
    case CategorySource::BrandTable:
        return text + u": " + answer.matched + u" (" + toUtf16(std::to_string(answer.brandLine)) + u"행)";
    // Nothing matched, so the stage name stands alone.
    case CategorySource::None: break;
    }
    return text;
}
