/*
 * Reads and sets the program the desktop session starts at logon, kept in the Exec line of one XDG
 * autostart entry. programOf() undoes what execValue() does, so a change to the escaping in one
 * needs its counterpart in the other.
 */
#include "platform/Autostart.h"

#include "platform/linux/SystemFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace quaylo::platform {

namespace {

namespace fs = std::filesystem;

constexpr char kEntry[] = "etc/xdg/autostart/quaylo.desktop";

// The Exec key's program: quoted (`"`, `` ` ``, `$` and `\` escaped inside the quotes), and then
// written as a desktop-file string, whose own escape doubles the backslashes.
std::string execValue(const std::string &program)
{
    std::string quoted = "\"";
    for (const char c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    // /opt/a$b is "/opt/a\$b" after the first pass, quotes included, and "/opt/a\\$b" after this
    // one. A backslash in the path ends up as four.
    std::string value;
    for (const char c : quoted)
        value += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return value;
}

std::string programOf(const std::string &value)
{
    std::string unescaped; // the desktop file's string escapes
    for (std::size_t i = 0; i < value.size(); ++i) {
        // The string escapes go first, the reverse of the order in execValue(); otherwise the
        // quoting below would see doubled backslashes. A single backslash is kept.
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == '\\')
            ++i;
        unescaped += value[i];
    }
    // The size test comes first because front() must not be called on empty text. "kiosk --full"
    // gives "kiosk".
    if (unescaped.size() < 2 || unescaped.front() != '"') // an unquoted program, as another tool may write it
        return unescaped.substr(0, unescaped.find(' '));
    std::string program;
    for (std::size_t i = 1; i < unescaped.size() && unescaped[i] != '"'; ++i) {
        if (unescaped[i] == '\\' && i + 1 < unescaped.size())
            ++i;
        program += unescaped[i];
    }
    return program;
}

class XdgAutostart : public Autostart
{
public:
    // kEntry has no leading slash: appending an absolute path would drop the root.
    explicit XdgAutostart(std::string root) : m_file(fs::path(root) / kEntry) {}

    std::string program() override
    {
        std::ifstream in(m_file);
        std::string line;
        while (std::getline(in, line)) {
            // The first Exec line counts. TryExec= does not match, since the key must stand at the
            // line's start.
            if (line.rfind("Exec=", 0) == 0)
                return programOf(line.substr(5));
        }
        return {};
    }

    bool setProgram(const std::string &program) override
    {
        std::error_code error;
        if (program.empty()) {
            fs::remove(m_file, error);
            return !error;
        }
        std::ostringstream text;
        text << "[Desktop Entry]\nType=Application\nName=Quaylo\nComment=The Quaylo kiosk\nExec=" << execValue(program)
             << "\nNoDisplay=true\nX-GNOME-Autostart-enabled=true\n";
        std::string failed;
        return linux_files::replaceFile(m_file, text.str(), failed);
    }

private:
    fs::path m_file;
};

} // namespace

std::unique_ptr<Autostart> openAutostart(const std::string &root)
{
    return std::make_unique<XdgAutostart>(root);
}

} // namespace quaylo::platform
