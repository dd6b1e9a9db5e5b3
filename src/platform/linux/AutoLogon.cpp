/*
 * Turns LightDM's automatic logon on and off through one drop-in file under the given root. The
 * file is the only state: read() takes the user from it, and write() replaces it whole or removes
 * it, so a missing file reads as switched off.
 */
#include "platform/AutoLogon.h"

#include "platform/linux/SystemFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace quaylo::platform {

namespace {

namespace fs = std::filesystem;

constexpr char kDropIn[] = "etc/lightdm/lightdm.conf.d/60-quaylo-autologin.conf";

std::string trimmed(const std::string &text)
{
    // For " kiosk\r" the first kept character is at 1 and the last at 5, which gives the 5
    // characters "kiosk". Text of blanks only has no first one and gives an empty string.
    const auto first = text.find_first_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

class LightDmAutoLogon : public AutoLogon
{
public:
    explicit LightDmAutoLogon(const std::string &root) : m_file(fs::path(root) / kDropIn) {}

    AutoLogonSettings read() override
    {
        AutoLogonSettings settings;
        std::ifstream in(m_file);
        std::string line;
        while (std::getline(in, line)) {
            const auto equals = line.find('=');
            // The whole key is compared, so autologin-user-timeout, which write() also puts there,
            // does not match. Of several matches the last one counts.
            if (equals != std::string::npos && trimmed(line.substr(0, equals)) == "autologin-user")
                settings.user = trimmed(line.substr(equals + 1));
        }
        settings.enabled = !settings.user.empty();
        return settings;
    }

    bool write(const AutoLogonSettings &settings) override
    {
        std::error_code error;
        if (!settings.enabled || settings.user.empty()) {
            // Removing a file that is not there is no error, so switching off twice succeeds.
            fs::remove(m_file, error);
            return !error;
        }
        // A name that could carry another key into the file is refused.
        if (settings.user.find_first_of("\n\r=[]") != std::string::npos)
            return false;
        std::ostringstream text;
        text << "# Made by quaylo-config: the kiosk account logs on into the kiosk session at once.\n"
             << "[Seat:*]\nautologin-user=" << settings.user << "\nautologin-user-timeout=0\nautologin-session=quaylo\n";
        std::string failed;
        return linux_files::replaceFile(m_file, text.str(), failed);
    }

private:
    fs::path m_file;
};

} // namespace

std::unique_ptr<AutoLogon> openAutoLogon(const std::string &root)
{
    return std::make_unique<LightDmAutoLogon>(root);
}

} // namespace quaylo::platform
