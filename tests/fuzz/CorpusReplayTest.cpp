// Every saved fuzzing input runs through its harness again, under the sanitizers of the test build.

#include "CCTalkFuzzTarget.h"
#include "ProfileFuzzTarget.h"
#include "ProtocolFuzzTarget.h"
#include "ServiceLinkFuzzTarget.h"
#include "SettingsFileFuzzTarget.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// Feeds the files of one corpus folder to a harness as raw bytes and returns how many it fed. The
// tests differ in folder and harness, and they want a count above zero, so a missing or empty
// folder fails instead of passing with nothing replayed.
template <typename Harness>
int replay(const char *folder, Harness harness)
{
    const QDir dir(QStringLiteral(QUAYLO_CORPUS_DIR "/") + QLatin1String(folder));
    int replayed = 0;
    for (const QString &name : dir.entryList(QDir::Files)) {
        QFile file(dir.filePath(name));
        // An expectation, since the fatal ASSERT form cannot be used in a function that returns
        // int. After a failed open the loop goes on: the harness gets an empty input and the count
        // still rises.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = file.readAll();
        harness(reinterpret_cast<const std::uint8_t *>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
        ++replayed;
    }
    return replayed;
}

} // namespace

TEST(CorpusReplay, SavedProfileInputs)
{
    EXPECT_GT(replay("profile", quaylo::fuzz::fuzzProfileInput), 0);
}

TEST(CorpusReplay, SavedProtocolInputs)
{
    EXPECT_GT(replay("protocol", quaylo::fuzz::fuzzProtocolInput), 0);
}

TEST(CorpusReplay, SavedCCTalkInputs)
{
    EXPECT_GT(replay("cctalk", quaylo::fuzz::fuzzCCTalkLine), 0);
}

TEST(CorpusReplay, SavedServiceLinkInputs)
{
    EXPECT_GT(replay("service-link", quaylo::fuzz::fuzzServiceLinkInput), 0);
}

TEST(CorpusReplay, SavedSettingsFileInputs)
{
    EXPECT_GT(replay("settings-file", quaylo::fuzz::fuzzSettingsFileInput), 0);
}
