#pragma once
// The phone models whose message store the programs know, indexed by the configuration's
// deviceType: the model's name as the settings offer it, and the device path of its message-store
// volume (mapped to this machine by platform/DevicePath.h).

struct DeviceModel {
    char16_t modelName[20];
    char16_t volumePath[100];
};

inline constexpr int kDeviceModelCount = 2;

// 0 "T*OMNIA"    \Mits Store\MMS\mms.edb
// 1 "T*OMNIA II" \My Storage\MMS\mms.edb
extern const DeviceModel g_deviceModels[kDeviceModelCount];

// The row of a deviceType, or nullptr for a value outside the table (data.db may hold anything).
const DeviceModel* deviceModelAt(int deviceType);
