// A profile that arrives over the server link reaches the tree.

#include "core/TextScrambler.h"
#include "core/Windows1252.h"
#include "platform/MemoryRegistry.h"
#include "profile/BuiltInProfiles.h"
#include "profile/ProfileConstants.h"
#include "profile/ProfileXml.h"
#include "profile/TMervaneDocument.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/TRemoteClient.h"

#include "support/FakeServer.h"
#include "support/BusRecorder.h"

#include <gtest/gtest.h>

using namespace quaylo;

namespace {

class ProfileLinkTest : public testing::Test
{
protected:
    void SetUp() override
    {
        client.setMervaneDocument(&document);
        ASSERT_NO_FATAL_FAILURE(connectToFakeServer(client, config, server));
        server.send(cmdRegistration);
        ASSERT_TRUE(QTest::qWaitFor([this] { return client.Registered(); }, 5000));
    }

    void sendProfile(const QString &text)
    {
        int before = profiles;
        server.send(cmdMervaneXML, scrambleText(toWindows1252(text), DefaultProfileKey, ScrambleDirection::Encode));
        ASSERT_TRUE(QTest::qWaitFor([&] { return profiles > before; }, 5000));
    }

    FakeServer server;
    TvnLocalConfig config{nullptr, std::make_shared<platform::MemoryRegistry>()};
    TMervaneDocument document;
    TRemoteClient client;
    int profiles = 0;
};

} // namespace

TEST_F(ProfileLinkTest, AReceivedProfileReachesTheTreeAndIsAnnounced)
{
    BusRecorder bus;
    client.OnXMLProfile = [this](TRemoteClient &, const QString &) { ++profiles; };
    TMervane tree = defaultProfile();
    tree.ClientName = QStringLiteral("Caf\u00E9 Nord");
    tree.Skin.LogonPageSkin.AllowAddCredit = false;
    sendProfile(writeProfile(tree, document.regionalSettings()));
    EXPECT_EQ(document.Mervane().ClientName, QStringLiteral("Caf\u00E9 Nord"));
    EXPECT_TRUE(client.ProfileReceived());
    EXPECT_EQ(bus.count(bus::ProfileApplied), 1U);

    // A broken one leaves the default profile in force and is asked for again.
    sendProfile(QStringLiteral("<MervaneConfiguration"));
    EXPECT_EQ(document.Mervane(), defaultProfile());
    EXPECT_TRUE(document.LoadFailed());
    EXPECT_FALSE(client.ProfileReceived());
    server.received.clear();
    server.send(cmdPing);
    ASSERT_TRUE(server.waitFor(cmdPing));
    EXPECT_EQ(server.countOf(cmdMervaneXML), 1U);
}
