#include "platform/DevicePath.h"

#include "platform/DataFolder.h"
#include "platform/ModuleDirectory.h"
#include "platform/TextConvert.h"

#include <algorithm>
#include <cstdlib>

namespace {

std::u16string& rootOverride()
{
    static std::u16string root;
    return root;
}

} // namespace

std::u16string deviceRoot()
{
    if (!rootOverride().empty())
        return rootOverride();
    const char* fromEnvironment = std::getenv("QUILLET_DEVICE_ROOT");
    if (fromEnvironment && *fromEnvironment)
        return toUtf16(fromEnvironment);
    return dataFolder().path;
}

void setDeviceRoot(std::u16string root) { rootOverride() = std::move(root); }

std::u16string hostPathOf(std::u16string_view devicePath)
{
    std::u16string relative(devicePath);
    std::replace(relative.begin(), relative.end(), u'\\', kPathSeparator);
    std::u16string root = deviceRoot();
    // A root given with a trailing separator must not double it.
    while (!root.empty() && root.back() == kPathSeparator)
        root.pop_back();
    const std::size_t start = relative.find_first_not_of(kPathSeparator);
    return joinModulePath(root, start == std::u16string::npos ? std::u16string_view() : std::u16string_view(relative).substr(start));
}
