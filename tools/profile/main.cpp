// quaylo-profile: reads and writes profile documents the way the terminal does, for whoever
// writes profiles for a site.

#include "ToolSupport.h"
#include "core/CoreLog.h"

#include "core/Windows1252.h"
#include "profile/BuiltInProfiles.h"
#include "profile/TMervaneDocument.h"

#include <QCoreApplication>

#include <cstdio>

using namespace quaylo;

namespace {

constexpr qint64 kMaxDocumentBytes = 16 * 1024 * 1024;

const char kUsage[] =
    "usage: quaylo-profile COMMAND\n"
    "  read FILE    read a profile as the terminal does and print the document it would write back\n"
    "               (exit 0); when the terminal could not use it, say why (exit 1). - reads stdin\n"
    "  default      print the built-in default document (used when a profile cannot be read)\n"
    "  startup      print the built-in start-up document (used until the first profile arrives)\n"
    "Decimals and times follow the regional settings of the environment (LC_NUMERIC, LC_TIME),\n"
    "as on the terminal. Documents are Windows-1252. Exit 2: wrong command or unreadable file.\n";

void writeDocument(const QString &text)
{
    const QByteArray bytes = toWindows1252(text);
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
}

// The file's text: UTF-8 when it says so with a byte-order mark, else Windows-1252 as declared.
QString decode(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    return fromWindows1252(bytes);
}

} // namespace

int main(int argc, char **argv)
{
    useLogFormat();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quaylo-profile"));
    const QStringList args = QCoreApplication::arguments().mid(1);
    const RegionalSettings regional = RegionalSettings::system();

    if (args.size() == 1 && args[0] == u"default") {
        writeDocument(defaultProfileText(regional));
        return 0;
    }
    if (args.size() == 1 && args[0] == u"startup") {
        writeDocument(startupProfileText(regional));
        return 0;
    }
    if (args.size() == 2 && args[0] == u"read") {
        const auto bytes = tools::readFileBytes(args[1], kMaxDocumentBytes + 1);
        if (!bytes)
            tools::usageError(QStringLiteral("cannot read %1").arg(args[1]));
        if (bytes->size() > kMaxDocumentBytes)
            tools::usageError(QStringLiteral("%1 is larger than a profile may be (16 MiB)").arg(args[1]));
        TMervaneDocument document;
        document.setRegionalSettings(regional);
        document.setXMLText(decode(*bytes));
        if (document.LoadFailed()) {
            std::fprintf(stderr, "quaylo-profile: the terminal would use the default document instead: %s\n",
                         qPrintable(document.LoadError()));
            return 1;
        }
        writeDocument(document.XMLText());
        return 0;
    }
    std::fputs(kUsage, args.isEmpty() || args[0] == u"--help" ? stdout : stderr);
    return args.size() == 1 && args[0] == u"--help" ? 0 : tools::ExitUsage;
}
