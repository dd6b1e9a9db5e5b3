// The kiosk killed at random points of coin sales, again and again: after every restart the
// journal must hold every coin the acceptor took and every amount the server took, to the cent.
// QUAYLO_CRASH_RUNS sets the number of kills (10 unless set; scripts/stress runs 200),
// QUAYLO_CRASH_SEED repeats a run.

#include "KioskDesktop.h"
#include "support/JsonLineProcess.h"

#include "core/Currency.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <random>

using quaylo::Currency;

namespace {

Currency amountOf(const QJsonValue &text)
{
    return Currency::fromText(text.toString(), u'.').value_or(Currency::fromRaw(-1));
}

class MoneyCrash : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!desktop.available())
            GTEST_SKIP() << "no X server (scripts/test starts one)";
        const auto config = desktop.settings();
        config->setPaymentDevice(1); // the acceptors
        config->setAllowCoinAcceptor(true);
        config->setCoinCom(dir.filePath(QStringLiteral("coin")));
        config->setAllowCoins(QStringLiteral("-1|-1|-1"));
        config->setValueCoins(QStringLiteral("0.5|1|2"));
        ASSERT_TRUE(QFile::exists(desktop.writeProfile()));
        desktop.environment.insert(QStringLiteral("QUAYLO_JOURNAL"), journalPath);
        desktop.environment.insert(QStringLiteral("QUAYLO_RECONNECT_MS"), QStringLiteral("100"));
        kiosk.setProcessEnvironment(desktop.environment);
    }

    void TearDown() override
    {
        kiosk.kill();
        kiosk.waitForFinished(5000);
    }

    std::size_t polls(std::size_t from = 0) const
    {
        std::size_t n = 0;
        for (std::size_t i = from; i < devices.lines.size(); ++i)
            n += devices.lines[i].value(QStringLiteral("event")).toString() == QLatin1String("received")
                && devices.lines[i].value(QStringLiteral("header")).toInt() == 229;
        return n;
    }

    // Money the server took, as the server says.
    Currency serverTaken() const
    {
        Currency sum;
        for (const QJsonObject &line : server.lines) {
            if (line.value(QStringLiteral("event")).toString() == QLatin1String("codeCreated"))
                sum += amountOf(line.value(QStringLiteral("credit")));
        }
        return sum;
    }

    QJsonObject journalTotals() const
    {
        QProcess tool;
        tool.start(QStringLiteral(QUAYLO_JOURNAL_PATH), {QStringLiteral("--json"), journalPath});
        tool.waitForFinished(10000);
        return QJsonDocument::fromJson(tool.readAllStandardOutput()).object();
    }

    void insertCoin(std::mt19937 &random)
    {
        const int channel = std::uniform_int_distribution<int>(1, 3)(random);
        const std::size_t from = devices.lines.size();
        devices.write(QByteArray("coin ") + QByteArray::number(channel));
        const auto inserted = devices.waitFor(event("inserted"), 5000, from);
        ASSERT_TRUE(inserted);
        if (inserted->value(QStringLiteral("result")).toString() == QLatin1String("accepted"))
            deviceAccepted += channelValues[static_cast<std::size_t>(channel - 1)];
    }

    QTemporaryDir dir;
    KioskDesktop desktop{dir.path()};
    const QString journalPath = dir.filePath(QStringLiteral("journal.db"));
    QProcess kiosk;
    JsonLineProcess server{QStringLiteral(QUAYLO_SIM_PATH)};
    JsonLineProcess devices{QStringLiteral(QUAYLO_CCTALK_SIM_PATH)};
    const Currency channelValues[3] = {Currency::fromRaw(5000), Currency::fromUnits(1), Currency::fromUnits(2)};
    Currency deviceAccepted;
};

} // namespace

TEST_F(MoneyCrash, TheJournalHoldsEveryCentThroughKillsAtRandomPointsOfASale)
{
    const int runs = qEnvironmentVariableIsSet("QUAYLO_CRASH_RUNS") ? std::max(1, qEnvironmentVariableIntValue("QUAYLO_CRASH_RUNS")) : 10;
    bool seeded = false;
    const auto seed = static_cast<unsigned>(qEnvironmentVariableIntValue("QUAYLO_CRASH_SEED", &seeded));
    const unsigned usedSeed = seeded ? seed : std::random_device{}();
    SCOPED_TRACE(testing::Message() << "QUAYLO_CRASH_SEED=" << usedSeed);
    std::mt19937 random(usedSeed);

    ASSERT_TRUE(server.start({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:7469"), QStringLiteral("--ping-interval"),
                              QStringLiteral("300"), QStringLiteral("--profile"), dir.filePath(QStringLiteral("profile.xml"))}));
    ASSERT_TRUE(server.waitFor(event("listening"))) << "port 7469 is taken";
    ASSERT_TRUE(devices.start({QStringLiteral("--coin"), QStringLiteral("--link"), dir.filePath(QStringLiteral("coin")),
                               QStringLiteral("--priority"), QStringLiteral("1,50")}));
    ASSERT_TRUE(devices.waitFor(event("ready")));

    Currency inFlight; // taken by the server while the kiosk died before hearing of it
    int inFlightRuns = 0;
    std::size_t runStart = 0; // the server's first line of the run just ended
    for (int run = 0; run <= runs; ++run) {
        SCOPED_TRACE(testing::Message() << "after kill " << run);
        const std::size_t pollsBefore = polls();
        kiosk.start(QStringLiteral(QUAYLO_KIOSK_PATH), {});
        ASSERT_TRUE(kiosk.waitForStarted(5000));
        // Two polls after the start: the first reply (with anything missed) has been handled.
        ASSERT_TRUE(QTest::qWaitFor([&] { return polls() >= pollsBefore + 2; }, 20000)) << "the kiosk never polled";

        const QJsonObject totals = journalTotals();
        const Currency accepted = amountOf(totals.value(QStringLiteral("cashBox")));
        const Currency taken = amountOf(totals.value(QStringLiteral("takenByServer")));
        EXPECT_EQ(accepted.toString(), deviceAccepted.toString()) << "coins in the cash box and in the journal differ";
        EXPECT_EQ(amountOf(totals.value(QStringLiteral("credit"))).toString(), (accepted - taken).toString());
        // The code the killed run bought, if any (the server may have sent it after the kill).
        Currency lastCode;
        for (std::size_t i = runStart; i < server.lines.size(); ++i) {
            if (server.lines[i].value(QStringLiteral("event")).toString() == QLatin1String("codeCreated"))
                lastCode = amountOf(server.lines[i].value(QStringLiteral("credit")));
        }
        const Currency missing = serverTaken() - taken;
        if (lastCode != Currency() && missing == inFlight + lastCode) {
            // Killed between the server taking the money and the journal hearing of it: the
            // customer keeps the credit; the server's code was never printed.
            inFlight = missing;
            ++inFlightRuns;
        }
        EXPECT_EQ(missing.toString(), inFlight.toString()) << "the server took money the journal does not show";
        if (HasFailure() || run == runs)
            break;

        // A scripted sale: two coins, the create button, the code, one more coin. The kill comes
        // after a random step, a random moment later.
        const int killAfter = std::uniform_int_distribution<int>(0, 4)(random);
        const int killDelayMs = std::uniform_int_distribution<int>(0, 300)(random);
        runStart = server.lines.size();
        for (int step = 0; step <= killAfter; ++step) {
            switch (step) {
            case 0:
            case 1:
            case 4:
                insertCoin(random);
                break;
            case 2:
                QTest::qWait(200); // the credit reaches the screen
                ASSERT_TRUE(desktop.waitForLogonScreen());
                desktop.click(desktop.createButton());
                break;
            case 3:
                (void)server.waitFor(event("codeCreated"), 3000, runStart);
                break;
            }
        }
        QTest::qWait(killDelayMs);
        kiosk.kill();
        ASSERT_TRUE(kiosk.waitForFinished(5000));
    }
    std::printf("%d kills; %d fell between the server's reply and the journal; cash box %s, server took %s in %zu codes\n",
                runs, inFlightRuns, qPrintable(deviceAccepted.toString()), qPrintable(serverTaken().toString()),
                server.count(event("codeCreated")));
}
