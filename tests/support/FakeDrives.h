#pragma once

#include "platform/Drives.h"

#include <set>
#include <string>
#include <vector>

namespace quaylo::test {

// Drives whose volumes the test plugs in and out; records the CD lock requests.
class FakeDrives : public platform::Drives
{
public:
    std::vector<std::string> removableVolumes() override { return {removable.begin(), removable.end()}; }
    std::vector<std::string> cdDrives() override { return cd; }
    void startWatch(Watcher w) override { watcher = std::move(w); }
    bool lockMediaRemoval(const std::string &drive, bool lock, std::string &error) override
    {
        requests.push_back(drive + (lock ? " lock" : " unlock"));
        if (drive == "X") {
            error = "not a CD drive";
            return false;
        }
        return true;
    }

    void plug(const std::string &volume, bool isRemovable = true)
    {
        if (isRemovable)
            removable.insert(volume);
        watcher(platform::Drives::Change::Arrived, volume, isRemovable);
    }
    void unplug(const std::string &volume)
    {
        const bool wasRemovable = removable.erase(volume) > 0;
        watcher(platform::Drives::Change::Removed, volume, wasRemovable);
    }

    std::set<std::string> removable;
    std::vector<std::string> cd{"D"};
    std::vector<std::string> requests;
    Watcher watcher;
};

} // namespace quaylo::test
