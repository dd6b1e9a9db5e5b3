// The Linux drives backend against a stand-in UDisks2 on a private system bus.
#include "StandInSystemService.h"

#include "platform/Drives.h"


#include <poll.h>

namespace {

using quaylo::platform::Drives;

class UDisksDrives : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(udisks.start());
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", udisks.address().toUtf8());
    }
    void TearDown() override
    {
        drives.reset();
        qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    }

    void mock(const char *method, const QVariantList &arguments)
    {
        const QString error = udisks.mock(QStringLiteral("/org/freedesktop/UDisks2"), QString::fromLatin1(method), arguments);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }
    void addDrive(const char *name, bool removable, bool mediaRemovable, const QStringList &compatibility = {})
    {
        mock("AddDrive", {QString::fromLatin1(name), removable, mediaRemovable, compatibility});
    }
    void addBlock(const char *name, const char *drive, bool hintIgnore = false)
    {
        mock("AddBlock", {QString::fromLatin1(name), QString::fromLatin1(drive), hintIgnore});
    }

    void open()
    {
        std::string error;
        drives = quaylo::platform::openDrives(error);
        ASSERT_TRUE(drives) << error;
    }

    // Takes the changes the backend signals until `done` holds or the time is up.
    bool watchUntil(const std::function<bool()> &done)
    {
        for (int i = 0; i < 100 && !done(); ++i) {
            pollfd wait{drives->changeDescriptor(), POLLIN, 0};
            poll(&wait, 1, 100);
            drives->takeChanges();
        }
        return done();
    }

    StandInSystemService udisks{QStringLiteral(QUAYLO_SOURCE_DIR "/tests/integration/udisks2_standin.py"), QStringLiteral("org.freedesktop.UDisks2")};
    std::unique_ptr<Drives> drives;
    std::vector<std::string> changes;
};

} // namespace

TEST_F(UDisksDrives, TellsRemovableVolumesFromOpticalDrivesLoopDevicesAndHiddenOnes)
{
    addDrive("stick", true, false);
    addBlock("sdb", "stick");
    addBlock("sdb1", "stick");
    addDrive("dvd", true, true, {QStringLiteral("optical_cd"), QStringLiteral("optical_dvd")});
    addBlock("sr0", "dvd");
    addDrive("disk", false, false);
    addBlock("sda1", "disk");
    addBlock("loop0", "stick");
    addBlock("sdb2", "stick", true);
    addBlock("zram0", "");
    open();
    EXPECT_EQ(drives->removableVolumes(), (std::vector<std::string>{"/dev/sdb", "/dev/sdb1"}));
    EXPECT_EQ(drives->cdDrives(), std::vector<std::string>{"/dev/sr0"});
}

TEST_F(UDisksDrives, ReportsArrivalsAndRemovalsAlsoWhenTheBlockComesBeforeItsDrive)
{
    open();
    drives->startWatch([this](Drives::Change change, const std::string &volume, bool removable) {
        changes.push_back((change == Drives::Change::Arrived ? "+" : "-") + volume + (removable ? "" : " (fixed)"));
    });
    addDrive("card", false, true, {QStringLiteral("flash_sd")});
    addBlock("mmcblk0p1", "card");
    ASSERT_TRUE(watchUntil([&] { return changes.size() == 1; }));
    EXPECT_EQ(changes.back(), "+/dev/mmcblk0p1");

    addBlock("sdc1", "stick2"); // its drive is not there yet
    addDrive("stick2", true, false);
    ASSERT_TRUE(watchUntil([&] { return changes.size() == 2; }));
    EXPECT_EQ(changes.back(), "+/dev/sdc1");

    mock("RemoveBlock", {QStringLiteral("mmcblk0p1")});
    ASSERT_TRUE(watchUntil([&] { return changes.size() == 3; }));
    EXPECT_EQ(changes.back(), "-/dev/mmcblk0p1");
    EXPECT_EQ(drives->removableVolumes(), std::vector<std::string>{"/dev/sdc1"});
}

TEST_F(UDisksDrives, ACdLockOnSomethingThatIsNoCdDriveIsReported)
{
    open();
    std::string error;
    EXPECT_FALSE(drives->lockMediaRemoval("/dev/null", true, error));
    EXPECT_NE(error.find("/dev/null"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(drives->lockMediaRemoval("/dev/no-such-drive", true, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(drives->lockMediaRemoval("/dev/null", false, error)) << "unlocking what is not locked is no failure";
}
