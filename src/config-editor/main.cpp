// quaylo-config: the administrator's editor of one kiosk PC, and the set-up an installer runs.

#include "config-editor/ConfigEditorLog.h"
#include "config-editor/EditorSystem.h"
#include "config-editor/EditorTextKeys.h"
#include "config-editor/KioskSetup.h"
#include "config-editor/SettingsTransfer.h"
#include "config-editor/StartChecks.h"
#include "config-editor/TfrmMervaneConfig.h"
#include "core/CoreLog.h"
#include "core/Md5.h"
#include "core/Windows1252.h"
#include "kiosk/windows/TfrmDialogs.h"
#include "platform/SystemIdentity.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <optional>

using namespace quaylo;

namespace {

// Held while an editor runs; a second one ends at once without a word.
constexpr char kInstanceName[] = "{158F2F38-DF8B-41F3-BA64-5EEBDC763339}";

constexpr char kUsage[] =
    "Usage: quaylo-config [OPTION]\n"
    "The settings editor of a Quaylo kiosk PC; without an option it opens its window.\n"
    "It needs administrator rights (Linux: run it as root, e.g. through pkexec or sudo).\n"
    "\n"
    "  --setup-kiosk ACCOUNT  set the PC up as a kiosk without a window: ACCOUNT becomes the\n"
    "                         kiosk account (made when missing), logged on automatically, the\n"
    "                         kiosk starts with its session, the terminal service is installed\n"
    "                         and running; exit 1 when a step failed. It refuses (exit 3) while\n"
    "                         the administrator password is empty, unless given one:\n"
    "  --admin-password-file FILE\n"
    "                         with --setup-kiosk: the administrator password, the first line of FILE\n"
    "  --export FILE          write the terminal's settings to FILE as a .reg file\n"
    "                         (readable by its owner only: it holds password digests)\n"
    "  --import FILE          apply a .reg file of the terminal's settings; a file naming any\n"
    "                         other key is refused whole\n"
    "  --help                 show this text\n";

// How long the box of a failed start check waits for its answer.
constexpr int kStartCheckBoxMs = 30000;

enum Exit { ExitOk = 0, ExitFailed = 1, ExitUsage = 2, ExitRefused = 3 };

std::optional<QString> argumentOf(const QStringList &arguments, const QString &option)
{
    const qsizetype at = arguments.indexOf(option);
    if (at < 0)
        return std::nullopt;
    return at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

// The first line of a small file, trimmed as the kiosk trims what is typed; never on a command
// line, where every account on the PC could read it.
std::optional<QString> readPasswordFile(const QString &path, QString &error)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read the password file %1").arg(path);
        return std::nullopt;
    }
    const QString password = QString::fromUtf8(file.readLine(4096)).trimmed();
    if (password.isEmpty()) {
        error = QStringLiteral("the password file %1 holds no password on its first line").arg(path);
        return std::nullopt;
    }
    if (!fitsWindows1252(password)) {
        error = QStringLiteral("the password may only hold letters, digits and signs of the Western European character set");
        return std::nullopt;
    }
    return password;
}

int runCommandLine(const QStringList &arguments)
{
    auto system = openMachineSystem();
    TvnLocalConfig config(nullptr, system->registry);
    config.setTerminalType(ttPrepaidPinKiosk);
    QString error;
    if (const auto file = argumentOf(arguments, QStringLiteral("--export"))) {
        if (file->isEmpty()) {
            std::fputs(kUsage, stderr);
            return ExitUsage;
        }
        if (!exportSettings(*system->registry, *file, error)) {
            std::fprintf(stderr, "quaylo-config: %s\n", qPrintable(error));
            return ExitFailed;
        }
        return ExitOk;
    }
    if (!system->administrator()) {
        std::fputs("quaylo-config: this needs administrator rights\n", stderr);
        return ExitRefused;
    }
    if (const auto file = argumentOf(arguments, QStringLiteral("--import"))) {
        if (file->isEmpty()) {
            std::fputs(kUsage, stderr);
            return ExitUsage;
        }
        if (!importSettings(*system->registry, *file, error)) {
            std::fprintf(stderr, "quaylo-config: %s\n", qPrintable(error));
            return ExitFailed;
        }
        return ExitOk;
    }
    const QString account = argumentOf(arguments, QStringLiteral("--setup-kiosk")).value_or(QString());
    if (account.isEmpty()) {
        std::fputs(kUsage, stderr);
        return ExitUsage;
    }
    if (const auto file = argumentOf(arguments, QStringLiteral("--admin-password-file"))) {
        const std::optional<QString> password = readPasswordFile(*file, error);
        if (!password) {
            std::fprintf(stderr, "quaylo-config: %s\n", qPrintable(error));
            return ExitUsage;
        }
        if (!config.setPassword(md5Hex(*password))) {
            std::fputs("quaylo-config: the administrator password could not be stored\n", stderr);
            return ExitFailed;
        }
    } else if (config.Password() == md5Hex(QString())) {
        // Anyone at the kiosk could press the hot key and Enter and end it.
        std::fputs("quaylo-config: the administrator password is empty; give one with --admin-password-file FILE\n", stderr);
        return ExitRefused;
    }
    KioskSetup setup(*system, config);
    const QStringList failed = setup.SetUpKiosk(account);
    for (const QString &step : failed)
        std::fprintf(stderr, "quaylo-config: not done: %s\n", qPrintable(step));
    return failed.isEmpty() ? ExitOk : ExitFailed;
}

int runWindow()
{
    auto system = openMachineSystem();
    TvnLocalConfig config(nullptr, system->registry);
    // The identity the editor shows and makes is the PIN kiosk's.
    config.setTerminalType(ttPrepaidPinKiosk);
    LanguageTexts texts(system->folder(QStringLiteral("ConfigLanguages")));
    TfrmDialogs dialogs(texts);
    dialogs.setTextSection(editortext::DialogSection);
    dialogs.setAutoCloseInterval(0);
    dialogs.setClosesWithSession(false);
    TfrmCodeReceipt receipt(config, texts);
    receipt.setCaptionKeys(editortext::Section, editortext::ReceiptCode, editortext::ReceiptValue);
    TfrmMervaneConfig window(config, *system, texts, receipt);
    window.ShowMessage = [&dialogs, &texts](int key, DialogKind kind, DialogButtons buttons) {
        const QString message = texts.GetLanguageText(editortext::Section, key);
        qCInfo(lcConfigEditor).noquote() << "message" << key << message;
        return dialogs.ShowDialog(message, kind, buttons);
    };

    if (const StartCheck check = runStartChecks(*system); check != StartCheck::Passed) {
        // Printed as well: beside a running kiosk the box may lie under its logon screen, and
        // then it closes by itself, as if answered, instead of waiting for ever.
        const QString message = texts.GetLanguageText(editortext::Section, static_cast<int>(check));
        std::fprintf(stderr, "quaylo-config: %s\n", qPrintable(message));
        dialogs.setAutoCloseInterval(kStartCheckBoxMs);
        window.ShowMessage(static_cast<int>(check), dkInformation, dbOk);
        return ExitRefused;
    }
    KioskSetup setup(*system, config);
    setup.PrepareForEditing();
    window.exec();
    setup.ResumeService();
    return ExitOk;
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return ExitOk;
        }
    }
    std::string lockError;
    const auto instance = platform::acquireInstanceLock(kInstanceName, lockError);
    if (!instance) {
        if (lockError.empty())
            return ExitOk; // another editor is open
        std::fprintf(stderr, "quaylo-config: cannot start: %s\n", lockError.c_str());
        return ExitFailed;
    }
    useLogFormat();
    useLogFile(QStringLiteral("QuayloConfig"));
    if (argc > 1) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("quaylo-config"));
        return runCommandLine(QCoreApplication::arguments().mid(1));
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quaylo-config"));
    return runWindow();
}
