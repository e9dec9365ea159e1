/*
 * Names files beside the running program: the program's own path loses its last part, and the
 * wanted name is joined on.
 */
#include "platform/ModuleDirectory.h"

#include "platform/TextConvert.h"

#include <climits>
#include <unistd.h>

std::u16string directoryOf(std::u16string_view programPath)
{
    const std::size_t last = programPath.rfind(kPathSeparator);
    if (last == std::u16string_view::npos)
        return {};
    // "/opt/app/run" gives "/opt/app", and "/run" gives the empty text.
    return std::u16string(programPath.substr(0, last));
}

std::u16string joinModulePath(std::u16string_view directory, std::u16string_view name)
{
    std::u16string path;
    path.reserve(directory.size() + 1 + name.size());
    path += directory;
    path += kPathSeparator;
    path += name;
    return path;
}

std::u16string GetModuleDirectory()
{
    char buffer[PATH_MAX];
    // readlink adds no terminator, so the text is taken by the length it returns.
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return {};
    return directoryOf(toUtf16(std::string_view(buffer, static_cast<std::size_t>(length))));
}

std::u16string modulePath(std::u16string_view name)
{
    return joinModulePath(GetModuleDirectory(), name);
}
