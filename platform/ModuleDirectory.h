#pragma once
// The directory of the running program's file: data.db and the companion program lie there.

#include <string>
#include <string_view>

constexpr char16_t kPathSeparator = u'/';
// The directory part of a program path: everything before the last separator. A program in the
// root directory gives the empty text, so that joining gives "/name". A path without separator
// gives the empty text as well.
std::u16string directoryOf(std::u16string_view programPath);

// directory + separator + name ("%s/%s"). Linux paths are longer than the phone's 260 characters,
// so no cap is imposed here: a cut path would name another file.
std::u16string joinModulePath(std::u16string_view directory, std::u16string_view name);

// The directory of /proc/self/exe without the trailing separator.
std::u16string GetModuleDirectory();

// The same for any file beside the running program, e.g. modulePath(u"data.db").
std::u16string modulePath(std::u16string_view name);
