#pragma once
// Where data.db and the phone store live: the one rule every program and command follows, so that
// the watcher, the book, the live link and `quillet` share one data.db.
//
//   1. The program's own folder, when it holds a data.db (a regular file, or a link to one): the
//      build, a portable folder, a user's install made with the data beside the programs. Nothing
//      moves for them.
//   2. Otherwise $XDG_DATA_HOME/quillet, XDG_DATA_HOME counting only when it is an absolute path
//      (the XDG base directory rules); else $HOME/.local/share/quillet, the home being the
//      password database's when HOME is unset or empty. This is where a packaged program, whose
//      folder the user cannot write, keeps them.
//   3. With no home at all, the program's own folder, as in 1.
//
// The phone store is found under the same folder unless QUILLET_DEVICE_ROOT says otherwise
// (platform/DevicePath.h).

#include <string>
#include <string_view>

inline constexpr std::u16string_view kDatabaseFileName = u"data.db";
// The folder under the user's data home.
inline constexpr std::u16string_view kDataFolderName = u"quillet";
// The phone store a new data folder gets, relative to it: the volume of the configuration's default
// device, deviceType 1 (msgstore/DeviceTable.h).
inline constexpr std::u16string_view kNewPhoneStorePath = u"My Storage/MMS/mms.edb";

struct DataFolder {
    std::u16string path;        // without a trailing separator
    bool besideProgram = false; // rule 1 or 3: the program's own folder
};

// The rule for a program whose file lies in programDirectory, read from the environment and the
// file system as they are now.
DataFolder dataFolderFor(std::u16string_view programDirectory);

// The rule for the running program, decided on the first call and kept for the life of the process:
// a data.db that appears beside the program later does not split one run over two folders.
const DataFolder& dataFolder();

// The data folder + separator + name, e.g. dataPath(kDatabaseFileName).
std::u16string dataPath(std::u16string_view name);
