// The administrators' tools as separate processes on a store file of their own.

#include "payment/MoneyJournal.h"
#include "protocol/LocalLinkRecords.h"
#include "support/FakeServer.h"
#include "support/JsonLineProcess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the tools, the simulator and the kiosk as child processes and judges them by exit code,
// output and the files they leave. One-shot tools go through a helper that blocks until they end
// and returns a Result; programs that keep running are driven step by step, each step waiting for
// a sign of the one before. Tests that need a store, profile or journal keep it in a temporary
// folder of their own, so they share no settings. The store reaches a program through
// QUAYLO_REGISTRY.
struct Result
{
    int exitCode;
    // Kept as raw bytes: the profile test looks for a single Windows-1252 byte and for CRLF, and
    // decoding could change the former.
    QByteArray out;
    QByteArray err;
};

// Runs a tool to its end with the given file as its store. Two calls with the same path see the
// same settings, and a different path stands for another terminal.
Result runTool(const QString &program, const QStringList &args, const QString &store)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUAYLO_REGISTRY"), store);
    process.setProcessEnvironment(environment);
    process.start(program, args);
    // The tool sees end of input at once and cannot hang waiting for something to be typed.
    process.closeWriteChannel();
    // EXPECT rather than ASSERT, as a fatal assertion cannot be used in a function that returns a
    // value. A tool still running after 20 s is killed when the QProcess is destroyed.
    EXPECT_TRUE(process.waitForFinished(20000));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

const QString kRegistry = QStringLiteral(QUAYLO_REGISTRY_PATH);
const QString kDiag = QStringLiteral(QUAYLO_DIAG_PATH);
const QString kKey = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Mervane");

} // namespace

TEST(RegistryTool, ARegFileCarriesSettingsFromOneTerminalToAnother)
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.db"));
    const QString second = dir.filePath(QStringLiteral("second.db"));
    const QString file = dir.filePath(QStringLiteral("site.reg"));
    // 0 is chosen because FindServer is true in an empty store: only a value that was really
    // carried over can read as false at the end.
    ASSERT_EQ(runTool(kRegistry, {QStringLiteral("set"), kKey, QStringLiteral("FindServer"), QStringLiteral("--dword"),
                                  QStringLiteral("0")}, first).exitCode, 0);
    ASSERT_EQ(runTool(kRegistry, {QStringLiteral("set"), kKey, QStringLiteral("Server"), QStringLiteral("--string"),
                                  QStringLiteral("mgmt.cafe")}, first).exitCode, 0);
    ASSERT_EQ(runTool(kRegistry, {QStringLiteral("export"), kKey, file}, first).exitCode, 0);
    QFile exported(file);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    EXPECT_TRUE(exported.read(2) == QByteArray("\xFF\xFE")); // UTF-16 as regedit writes it

    // Nothing has been written to the second store yet, so what is read from it below can only
    // come from the .reg file.
    const Result imported = runTool(kRegistry, {QStringLiteral("import"), file}, second);
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    // Asks with the short root name for what was set under HKEY_LOCAL_MACHINE; both spellings have
    // to reach the same key.
    const Result server = runTool(kRegistry, {QStringLiteral("get"), QStringLiteral("HKLM\\SOFTWARE\\Mervane"),
                                              QStringLiteral("Server")}, second);
    EXPECT_EQ(server.exitCode, 0);
    EXPECT_EQ(server.out, QByteArray("mgmt.cafe\n"));

    // The diagnostic terminal reads what was imported.
    const Result config = runTool(kDiag, {QStringLiteral("--config")}, second);
    ASSERT_EQ(config.exitCode, 0) << config.err.toStdString();
    const QJsonObject values = QJsonDocument::fromJson(config.out).object();
    EXPECT_EQ(values.value(QStringLiteral("FindServer")).toBool(), false);
    // The registry value is called Server, while the printed configuration lists it as
    // ServerAddress.
    EXPECT_EQ(values.value(QStringLiteral("ServerAddress")).toString(), QStringLiteral("mgmt.cafe"));
}

TEST(RegistryTool, BadInputGivesAClearMessageAndExitCode)
{
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("store.db"));
    const QString broken = dir.filePath(QStringLiteral("broken.reg"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Windows Registry Editor Version 5.00\n[HKLM\\SOFTWARE\\Mervane]\n\"HotKey\"=dword:xyz\n");
    // Closing flushes the text to disk before the tool opens the file.
    file.close();
    const Result result = runTool(kRegistry, {QStringLiteral("import"), broken}, store);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.contains(":3: dword:")) << result.err.toStdString();
    // The refused import stored no HotKey. get answers 1 for a value that is not stored, even
    // though the terminal has a default for it, and import answers 2 for a bad file.
    EXPECT_EQ(runTool(kRegistry, {QStringLiteral("get"), kKey, QStringLiteral("HotKey")}, store).exitCode, 1);
}

TEST(DiagConfig, AnEmptyStorePrintsEveryDefault)
{
    QTemporaryDir dir;
    const Result result = runTool(kDiag, {QStringLiteral("--config")}, dir.filePath(QStringLiteral("none.db")));
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonObject values = QJsonDocument::fromJson(result.out).object();
    // An exact count, so a setting that is added to or dropped from the output fails here until
    // the sum is changed with it.
    EXPECT_EQ(values.size(), 45 + 4);
    EXPECT_EQ(values.value(QStringLiteral("LearnedServer")).toString(), QString()) << "none learned yet";
    EXPECT_EQ(values.value(QStringLiteral("FindServer")).toBool(), true);
    EXPECT_EQ(values.value(QStringLiteral("HotKey")).toInt(), 49271);
    EXPECT_EQ(values.value(QStringLiteral("Password")).toString(), QStringLiteral("d47674ac2c7e54972b55dccb0338e717"));
    EXPECT_EQ(values.value(QStringLiteral("CurrDigits")).toInt(), 2);
    EXPECT_EQ(values.value(QStringLiteral("CurrPlacement")).toInt(), 1);
    EXPECT_EQ(values.value(QStringLiteral("CurrSymbol")).toString(), QStringLiteral("\u20AC"));
    EXPECT_EQ(values.value(QStringLiteral("PaymentDevice")).toInt(), 1);
    EXPECT_EQ(values.value(QStringLiteral("ShowLanguageBox")).toBool(), true);
    EXPECT_EQ(values.value(QStringLiteral("QuayloDefaultLanguage")).toString(), QStringLiteral("English"));
    EXPECT_EQ(values.value(QStringLiteral("ReceiptWidth")).toInt(), 57);
    // The amount has to be a JSON string: toString() gives an empty string for a number, so 5.0
    // printed as a number would fail.
    EXPECT_EQ(values.value(QStringLiteral("VirtualDeviceMaxAmount")).toString(), QStringLiteral("5.00"));
    EXPECT_EQ(values.value(QStringLiteral("ServerPort")).toInt(), 7469);
    EXPECT_EQ(values.value(QStringLiteral("KioskAccount")).toString(), QStringLiteral("Mervane"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.db")))); // reading created nothing
}

TEST(DiagLocalLink, PrintsWhatCrossesTheLinkToTheService)
{
    // Comes up before the diagnostic terminal, which needs its port on the command line.
    FakeServer service;
    JsonLineProcess diag{kDiag};
    ASSERT_TRUE(diag.start({QStringLiteral("--server"), QStringLiteral("127.0.0.1:1"), QStringLiteral("--local-link"),
                            QStringLiteral("--service-port"), QString::number(service.port())}));
    ASSERT_TRUE(diag.waitFor(both(event("localLinkSent"), command("cmdExecPrintData"))));
    const auto ctrlAltDel = diag.waitFor(both(event("localLinkSent"), command("cmdExecCtrlAltDelData")));
    // Stops the test when the wait ran out, as the result is dereferenced on the next line.
    ASSERT_TRUE(ctrlAltDel);
    EXPECT_EQ(ctrlAltDel->value(QStringLiteral("sequence")).toInt(), 0);
    EXPECT_TRUE(diag.waitFor(event("localLink")));
    // The test sends next, and for that the terminal's connection must have arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.connection != nullptr; }, 5000));
    // Now the other direction: the address is encoded here, decoded by the terminal, and must come
    // back unchanged in its localLinkReceived event.
    service.send(quaylo::cmdServerIPData, quaylo::encodeServerAddress(QStringLiteral("192.0.2.44")));
    const auto received = diag.waitFor(event("localLinkReceived"));
    ASSERT_TRUE(received);
    EXPECT_EQ(received->value(QStringLiteral("address")).toString(), QStringLiteral("192.0.2.44"));
}

TEST(ProfileTool, ReadsLikeTheTerminalAndHonoursTheRegionalSettings)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("site.xml"));
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The byte E9 is é in Windows-1252 but is not valid UTF-8 before "<". No encoding is declared,
    // so the tool itself has to take the text as Windows-1252. The tax has a decimal comma, which
    // makes its meaning depend on the locale.
    file.write("<MervaneConfiguration xmlns=\"urn:quaylo:terminal-profile\"><ClientName>Caf\xE9</ClientName>"
               "<Brovik><Tax>7,5</Tax></Brovik></MervaneConfiguration>");
    file.close();
    // Runs the profile tool under a chosen number format. It sets no store, unlike runTool, and
    // controls the locale variables instead.
    const auto run = [](const QStringList &args, const char *numeric) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // LC_ALL would override LC_NUMERIC, so one set on the machine running the tests would make
        // both locales below behave alike.
        environment.remove(QStringLiteral("LC_ALL"));
        environment.remove(QStringLiteral("LANG"));
        environment.insert(QStringLiteral("LC_NUMERIC"), QString::fromLatin1(numeric));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(QUAYLO_PROFILE_PATH), args);
        EXPECT_TRUE(process.waitForFinished(20000));
        return Result{process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
    };
    // With a decimal comma "7,5" is a number and is written back in the same form.
    const Result comma = run({QStringLiteral("read"), good}, "de_DE.UTF-8");
    ASSERT_EQ(comma.exitCode, 0) << comma.err.toStdString();
    EXPECT_TRUE(comma.out.contains("<Tax>7,5</Tax>"));
    EXPECT_TRUE(comma.out.contains("<ClientName>Caf\xE9</ClientName>")); // written back in Windows-1252
    // The input has no line breaks at all, so these are the tool's own.
    EXPECT_TRUE(comma.out.contains("\r\n"));
    const Result point = run({QStringLiteral("read"), good}, "C");
    EXPECT_TRUE(point.out.contains("<Tax>0</Tax>")); // "7,5" is no number where the separator is a point

    const QString broken = dir.filePath(QStringLiteral("broken.xml"));
    QFile brokenFile(broken);
    ASSERT_TRUE(brokenFile.open(QIODevice::WriteOnly));
    // Well-formed XML with the wrong root element: the refusal is about the content, and the
    // message has to name the element found.
    brokenFile.write("<NotAProfile/>");
    brokenFile.close();
    const Result refused = run({QStringLiteral("read"), broken}, "C");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("NotAProfile")) << refused.err.toStdString();

    const Result builtIn = run({QStringLiteral("default")}, "C");
    EXPECT_EQ(builtIn.exitCode, 0);
    EXPECT_TRUE(builtIn.out.contains("<FileName>taskmgr.exe</FileName>"));
    EXPECT_TRUE(builtIn.out.contains("<HourlyRate>1</HourlyRate>"));
    const Result startup = run({QStringLiteral("startup")}, "C");
    EXPECT_TRUE(startup.out.contains("<SearchEngine>"));
    // An unknown command gives 2, which sets it apart from the 1 of a file that was refused.
    EXPECT_EQ(run({QStringLiteral("bogus")}, "C").exitCode, 2);
}

TEST(Kiosk, ASecondStartEndsAtOnce)
{
    QTemporaryDir dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUAYLO_REGISTRY"), dir.filePath(QStringLiteral("store.db")));
    // The lock file is made in this folder. Both kiosks must share it to notice each other, and a
    // temporary one keeps them apart from a kiosk already running for the same user.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    // Lets the kiosk start without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(QStringLiteral(QUAYLO_KIOSK_PATH), {});
    ASSERT_TRUE(first.waitForStarted(5000));
    // Running once its lock file is there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QDir(dir.path()).entryList({QStringLiteral("quaylo-*.lock")}).isEmpty(); }, 10000));
    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(QUAYLO_KIOSK_PATH), {});
    ASSERT_TRUE(second.waitForFinished(10000));
    // A second start counts as no failure, unlike the failing starts in the next test.
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(second.readAllStandardError(), QByteArray()); // quietly
    // The second start must not have taken the first one down.
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished(5000);
}

TEST(Kiosk, AStartThatFailsSaysWhyAndExitsNonZero)
{
    QTemporaryDir dir;
    // One way to make the start fail: a single environment variable with a bad value, and a word
    // that the message must contain.
    struct Case
    {
        const char *name;
        QString variable;
        QString value;
        QByteArray said;
    };
    // The first row gives a folder where the journal file is expected; the second names a runtime
    // folder that does not exist, so no lock can be made in it.
    const Case cases[] = {
        {"a journal that cannot be opened", QStringLiteral("QUAYLO_JOURNAL"), dir.path(), "money journal"},
        {"an instance lock that cannot be made", QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("none")), "lock"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUAYLO_REGISTRY"), dir.filePath(QStringLiteral("store.db")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Has to come after the good values: the second row replaces the XDG_RUNTIME_DIR set
        // above, and in the other order the good folder would win.
        environment.insert(c.variable, c.value);
        QProcess kiosk;
        kiosk.setProcessEnvironment(environment);
        kiosk.start(QStringLiteral(QUAYLO_KIOSK_PATH), {});
        // A failed start has to end the process by itself; nothing here kills it earlier.
        ASSERT_TRUE(kiosk.waitForFinished(20000));
        EXPECT_NE(kiosk.exitCode(), 0);
        const QByteArray said = kiosk.readAllStandardError();
        EXPECT_TRUE(said.contains("quaylo: cannot start:") && said.contains(c.said)) << said.toStdString();
    }
}

TEST(JournalTool, PrintsTheEntriesAndTheTotalsForTheCashBox)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journal.db"));
    {
        // The inner block destroys the journal before the tool opens the same file.
        quaylo::MoneyJournal journal(path);
        using Kind = quaylo::MoneyJournal::Kind;
        // 10000 raw units make 1.00, so 20000 is 2.00 and 5000 is 0.50.
        const auto money = [](std::int64_t raw) { return quaylo::Currency::fromRaw(raw); };
        // The first amount is the step and the second the credit after it. Over the nine entries
        // the credit runs 2.00, 7.00, 8.00, 7.50, then 0 four times, and ends at 0.50.
        journal.record({0, {}, Kind::Accepted, money(20000), money(20000), QStringLiteral("coin"), 4});
        journal.record({0, {}, Kind::Accepted, money(50000), money(70000), QStringLiteral("note"), 1});
        journal.record({0, {}, Kind::Accepted, money(10000), money(80000), QStringLiteral("virtual")});
        // A step down on the virtual device: 1.00 less 0.50 leaves the 0.50 printed for it, and
        // none of it enters the cash box.
        journal.record({0, {}, Kind::Accepted, money(-5000), money(75000), QStringLiteral("virtual")});
        // Recorded as a negative step because the credit falls to 0, but printed as a positive
        // 7.50 taken.
        journal.record({0, {}, Kind::TakenByServer, money(-75000), money(0), QStringLiteral("server")});
        journal.record({0, {}, Kind::Discrepancy, money(5000), money(0), QStringLiteral("server")});
        journal.record({0, {}, Kind::CodeReceived, money(80000), money(0), QStringLiteral("server"), 0, QStringLiteral("K3Y")});
        journal.record({0, {}, Kind::EventsLost, {}, money(0), QStringLiteral("coin"), 0, {}, 9, 1});
        // Comes after the server took everything, so it is the whole credit held. It also counts
        // as cash: coins are 2.00 + 0.50 = 2.50, and with the 5.00 note the box holds 7.50.
        journal.record({0, {}, Kind::Accepted, money(5000), money(5000), QStringLiteral("coin"), 2});
    }
    QProcess tool;
    tool.start(QStringLiteral(QUAYLO_JOURNAL_PATH), {path});
    ASSERT_TRUE(tool.waitForFinished(10000));
    EXPECT_EQ(tool.exitCode(), 0);
    const QByteArray out = tool.readAllStandardOutput();
    // The virtual device's steps are no cash; what the staff must look into comes last.
    EXPECT_TRUE(out.contains("cash box 7.50 (coins 2.50, notes 5.00), virtual device 0.50, taken by the server 7.50, "
                             "credit held 0.50; 1 code worth 8.00; the server claimed 0.50 more than the credit held; "
                             "1 acceptor event lost (the cash box may hold more)"))
        << out.toStdString();
    EXPECT_TRUE(out.contains("code K3Y"));
    EXPECT_TRUE(out.contains("channel 4"));

    QProcess missing;
    // A journal that does not exist has to be an error, not a report of zero totals.
    missing.start(QStringLiteral(QUAYLO_JOURNAL_PATH), {dir.filePath(QStringLiteral("none.db"))});
    ASSERT_TRUE(missing.waitForFinished(10000));
    EXPECT_EQ(missing.exitCode(), 2);
}

TEST(ManagementSimulator, EveryCommandItsHelpNamesIsKnownAndNoOther)
{
    QProcess sim;
    // Port 0 lets the system pick a free port, so the test cannot clash with another listener.
    sim.start(QStringLiteral(QUAYLO_SIM_PATH), {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")});
    ASSERT_TRUE(sim.waitForStarted(5000));
    sim.write("help\n");
    // peek() leaves the bytes in the buffer for the loop below to read. The quotes are part of the
    // search, so it matches the JSON key and not just the word.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.canReadLine() && sim.peek(1 << 16).contains("\"help\""); }, 10000));
    QString help;
    while (sim.canReadLine()) {
        const QJsonObject line = QJsonDocument::fromJson(sim.readLine()).object();
        if (line.contains(QStringLiteral("help")))
            help = line.value(QStringLiteral("help")).toString();
    }
    // "[@TERMINAL] ...\nverb ARGS | verb ARGS | ...": the queue's own sleep and quit aside.
    QStringList verbs;
    // Drops the first line, splits the rest at " | " and keeps the first word of each entry: "verb
    // ARGS | verb ARGS" gives two verbs.
    for (const QString &entry : help.section(u'\n', 1).split(QStringLiteral(" | ")))
        verbs.append(entry.section(u' ', 0, 0));
    verbs.removeAll(QStringLiteral("sleep"));
    // Sent in the middle of the list, it would end the simulator before the remaining verbs were
    // tried.
    verbs.removeAll(QStringLiteral("quit"));
    // Guards against an empty pass: if the help text changed its form and the split found next to
    // nothing, the loop below would have little to check.
    ASSERT_GE(verbs.size(), 20) << help.toStdString();
    // The argument 1 need not suit every verb. Other errors are accepted, as only "unknown
    // command" counts below.
    for (const QString &verb : verbs)
        sim.write((verb + QStringLiteral(" 1\n")).toUtf8());
    // The made-up verb proves that unknown commands are reported at all; quit then lets the
    // process end so that its whole output can be read.
    sim.write("no-such-verb\nquit\n");
    ASSERT_TRUE(sim.waitForFinished(10000));
    const QList<QByteArray> answers = sim.readAll().split('\n');
    int unknown = 0;
    for (const QByteArray &answer : answers) {
        // Lines without an error, and the empty piece after the last line break, give an empty
        // string here and pass.
        const QString error = QJsonDocument::fromJson(answer).object().value(QStringLiteral("error")).toString();
        if (error.startsWith(QStringLiteral("unknown command")))
            ++unknown;
        EXPECT_FALSE(error.startsWith(QStringLiteral("unknown command")) && !error.endsWith(QStringLiteral("no-such-verb")))
            << error.toStdString();
    }
    // Exactly the made-up verb: 0 would mean that unknown commands go unreported.
    EXPECT_EQ(unknown, 1);
}
