#pragma once
// Files and folders Quillet makes hold every text the phone received, login codes included: they
// are the user's alone (0600 / 0700) whatever the umask. Files and folders that exist already keep
// the modes they have; only making one sets it.

#include <filesystem>
#include <string>
#include <system_error>

// Opens a new file at path (O_CREAT | O_EXCL with the given extra flags), readable and writable by
// the user alone; the descriptor, or -1 with errno set (EEXIST when something is there already).
int createPrivateFile(const std::string& path, int flags);

// Makes the folder and every missing folder above it, each new one 0700; folders that exist keep
// their modes. false with error set when one could not be made.
bool makePrivateFolders(const std::filesystem::path& folder, std::error_code& error);

// true when the file or folder at path can be read or entered by users other than its owner.
bool openToOthers(const std::filesystem::path& path);
