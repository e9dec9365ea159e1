// Device paths under the device root.

#include "platform/DevicePath.h"
#include "platform/ModuleDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class DevicePathTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        setDeviceRoot({});
        ::unsetenv("QUILLET_DEVICE_ROOT");
    }
};

TEST_F(DevicePathTest, MapsDevicePathsUnderTheRoot)
{
    struct Case {
        std::u16string root, devicePath, hostPath;
    };
    const Case cases[] = {
        {u"/phone", u"\\My Storage\\MMS\\mms.edb", u"/phone/My Storage/MMS/mms.edb"},
        {u"/phone", u"\\Mits Store\\MMS\\mms.edb", u"/phone/Mits Store/MMS/mms.edb"},
        {u"/phone/", u"\\My Storage\\MMS\\mms.edb", u"/phone/My Storage/MMS/mms.edb"},
        {u"/phone", u"My Storage\\mms.edb", u"/phone/My Storage/mms.edb"},
        {u"/", u"\\mms.edb", u"/mms.edb"},
    };
    for (const Case& c : cases) {
        setDeviceRoot(c.root);
        EXPECT_EQ(hostPathOf(c.devicePath), c.hostPath);
    }
}

TEST_F(DevicePathTest, RootComesFromTheSetterThenTheEnvironmentThenTheProgramFolder)
{
    EXPECT_EQ(deviceRoot(), GetModuleDirectory());
    ::setenv("QUILLET_DEVICE_ROOT", "", 1);
    EXPECT_EQ(deviceRoot(), GetModuleDirectory());
    ::setenv("QUILLET_DEVICE_ROOT", "/from/environment", 1);
    EXPECT_EQ(deviceRoot(), u"/from/environment");
    setDeviceRoot(u"/from/setter");
    EXPECT_EQ(deviceRoot(), u"/from/setter");
    setDeviceRoot({});
    EXPECT_EQ(deviceRoot(), u"/from/environment");
}

} // namespace
