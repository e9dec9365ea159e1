#pragma once
// Device paths such as \My Storage\MMS\mms.edb on this machine. The phone's file system is a folder,
// the device root; a device path names a file under it, with '/' for every '\':
//   \My Storage\MMS\mms.edb  ->  <device root>/My Storage/MMS/mms.edb

#include <string>
#include <string_view>

// QUILLET_DEVICE_ROOT when it is set and not empty, else the data folder, where data.db lies
// (platform/DataFolder.h); a root set with setDeviceRoot takes precedence over both.
std::u16string deviceRoot();

// Makes this process read device paths under root (the command-line tool reads volumes wherever the
// user keeps them). An empty root goes back to the default above.
void setDeviceRoot(std::u16string root);

// The host path of a device path. The leading '\' is optional: every path is under the root.
std::u16string hostPathOf(std::u16string_view devicePath);
