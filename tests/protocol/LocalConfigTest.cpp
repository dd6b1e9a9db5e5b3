#include "core/Md5.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/TvnLocalConfig.h"

#include <gtest/gtest.h>

using namespace quaylo;

TEST(TvnLocalConfig, WithoutStoredValuesEveryReaderGivesItsDefault)
{
    TvnLocalConfig config;
    EXPECT_TRUE(config.FindServer());
    EXPECT_EQ(config.Server(), QString());
    EXPECT_FALSE(config.ThinClient());
    EXPECT_EQ(config.Guid(), QString());
    EXPECT_EQ(config.AuthorizationPassword(), QString());
    EXPECT_EQ(config.ServerPort(), 7469);
    EXPECT_EQ(config.ProfileKey(), DefaultProfileKey);
    EXPECT_EQ(config.ServerAddress(), QString());
}

TEST(TvnLocalConfig, ReadsTypedValuesAndFallsBackOnTheWrongType)
{
    auto store = std::make_shared<MemoryConfigSource>();
    TvnLocalConfig config;
    config.setSource(store);
    store->setInteger(QStringLiteral("FindServer"), 0);
    store->setText(QStringLiteral("Server"), QStringLiteral("  mgmt.local "));
    store->setText(QStringLiteral("Guid"), QStringLiteral("{SITE}"));
    store->setText(QStringLiteral("QuayloGuid"), QStringLiteral("{KIOSK}"));
    store->setInteger(QStringLiteral("ProfileKey"), 1234);
    EXPECT_FALSE(config.FindServer());
    EXPECT_EQ(config.ServerAddress(), QStringLiteral("mgmt.local"));
    EXPECT_EQ(config.Guid(), QStringLiteral("{SITE}"));
    config.setTerminalType(ttPrepaidPinKiosk);
    EXPECT_EQ(config.TerminalGuid(), QStringLiteral("{KIOSK}"));
    EXPECT_EQ(config.ProfileKey(), 1234U);

    store->setText(QStringLiteral("FindServer"), QStringLiteral("0")); // text where an integer belongs
    store->setInteger(QStringLiteral("ProfileKey"), -1);
    EXPECT_TRUE(config.FindServer());
    EXPECT_EQ(config.ProfileKey(), DefaultProfileKey);
}

TEST(TvnLocalConfig, ThinClientIdentityIsTheDigestOfUserAndGuid)
{
    auto store = std::make_shared<MemoryConfigSource>();
    store->setText(QStringLiteral("Guid"), QStringLiteral("{ABC}"));
    store->setInteger(QStringLiteral("ThinClient"), 1);
    TvnLocalConfig config;
    config.setSource(store);
    const QString identity = config.TerminalGuid();
    EXPECT_EQ(identity, md5Hex(config.UserName() + QStringLiteral("{ABC}")));
    EXPECT_EQ(identity.size(), 32);
}

TEST(TvnLocalConfig, ADiscoveredAddressIsAnnouncedOnlyWhenItChanges)
{
    TvnLocalConfig config;
    int changes = 0;
    config.OnChange = [&](TvnLocalConfig &) { ++changes; };
    config.Loaded();
    EXPECT_EQ(changes, 1);
    config.SetDiscoveredServer(QStringLiteral("10.0.0.5"));
    config.SetDiscoveredServer(QStringLiteral("10.0.0.5"));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(config.ServerAddress(), QStringLiteral("10.0.0.5"));
}
