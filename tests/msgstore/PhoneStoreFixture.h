#pragma once
// A test with its own device root: the T*OMNIA II volume lies at
// <fresh folder>/My Storage/MMS/mms.edb, made and filled by the real `quillet phone`.

#include "MessageStoreTestSupport.h"
#include "TraceCapture.h"
#include "msgstore/DeviceTable.h"
#include "msgstore/MessageStore.h"

#include <gtest/gtest.h>

class PhoneStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setDeviceRoot(toUtf16(folder.path().string()));
        volumeFile = (folder.path() / "My Storage" / "MMS" / "mms.edb").string();
    }
    void TearDown() override
    {
        // The module's state is the process's: leave it closed for the next test.
        StopDB();
        FreeNotification();
        setDeviceRoot({});
    }

    const char16_t* devicePath() const { return g_deviceModels[1].volumePath; }

    void createVolume()
    {
        const ProgramRun run = msgstore_test::phone({"create", volumeFile});
        ASSERT_EQ(run.exitStatus, 0) << run.err;
    }

    void deliver(const std::string& sender, const std::string& body, const std::string& time)
    {
        const ProgramRun run =
            msgstore_test::phone({"deliver", volumeFile, "--sender", sender, "--body", body, "--time", time});
        ASSERT_EQ(run.exitStatus, 0) << run.err;
    }

    ScratchFolder folder;
    std::string volumeFile;
    TraceCapture traces;
};
