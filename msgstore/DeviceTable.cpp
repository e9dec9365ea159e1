#include "msgstore/DeviceTable.h"

const DeviceModel g_deviceModels[kDeviceModelCount] = {
    {u"T*OMNIA", u"\\Mits Store\\MMS\\mms.edb"},
    {u"T*OMNIA II", u"\\My Storage\\MMS\\mms.edb"},
};

const DeviceModel* deviceModelAt(int deviceType)
{
    return deviceType >= 0 && deviceType < kDeviceModelCount ? &g_deviceModels[deviceType] : nullptr;
}
