#include "core/Md5.h"
#include "core/RegionalSettings.h"
#include "platform/MemoryRegistry.h"
#include "protocol/ProtocolConstants.h"
#include "settings/TvnLocalConfig.h"

#include <gtest/gtest.h>

#include <QSet>


using namespace quaylo;

namespace {

class LocalConfigTest : public testing::Test
{
protected:
    // Decimal texts in these cases use '.', whatever the machine's region.
    void SetUp() override { RegionalSettings::setCurrent({}); }
    void TearDown() override { RegionalSettings::setCurrent(RegionalSettings::system()); }

    std::shared_ptr<platform::MemoryRegistry> registry = std::make_shared<platform::MemoryRegistry>();
    LocalSettingsStore store{registry};
    TvnLocalConfig config{nullptr, registry};
};

} // namespace

TEST_F(LocalConfigTest, WithoutTheKeyEveryReaderGivesItsDefault)
{
    EXPECT_TRUE(config.FindServer());
    EXPECT_EQ(config.Server(), QString());
    EXPECT_FALSE(config.ThinClient());
    EXPECT_EQ(config.Guid(), QString());
    EXPECT_EQ(config.QuayloGuid(), QString());
    EXPECT_EQ(config.AuthorizationPassword(), QString());
    EXPECT_EQ(config.HotKey(), 49271);
    EXPECT_EQ(config.Password(), md5Hex(QString()));
    EXPECT_EQ(config.Background1(), QString());
    EXPECT_EQ(config.FontColor4(), 0);
    EXPECT_EQ(config.CurrDigits(), 2);
    EXPECT_EQ(config.CurrPlacement(), 1);
    EXPECT_EQ(config.CurrSymbol(), QStringLiteral("\u20AC"));
    EXPECT_EQ(config.PaymentDevice(), 1);
    EXPECT_TRUE(config.ShowLanguageBox());
    EXPECT_EQ(config.QuayloDefaultLanguage(), QStringLiteral("English"));
    EXPECT_TRUE(config.VirtualDeviceAllowAddCredit());
    EXPECT_EQ(config.VirtualDeviceMaxAmount(), Currency::fromRaw(50000));
    EXPECT_EQ(config.VirtualDeviceMinAmount(), Currency::fromRaw(10000));
    EXPECT_EQ(config.VirtualDeviceStep(), Currency::fromRaw(5000));
    EXPECT_EQ(config.ReceiptWidth(), 57);
    EXPECT_FALSE(config.AllowCoinAcceptor());
    EXPECT_FALSE(config.AllowBillAcceptor());
    EXPECT_EQ(config.AllowCoins(), QString());
    EXPECT_EQ(config.ConfigLanguage(), QStringLiteral("English"));
    EXPECT_EQ(config.ProfileKey(), static_cast<int>(DefaultProfileKey));
    EXPECT_EQ(config.ServerPort(), 7469);
    EXPECT_EQ(config.ServerAddress(), QString());

    // Every value once, as its reader reads it.
    config.setServer(QStringLiteral("mgmt.local"));
    const auto all = config.AllValues();
    QSet<QString> names;
    for (const auto &entry : all)
        names.insert(entry.first);
    EXPECT_EQ(names.size(), all.size());
    const auto valueOf = [&all](const char *name) {
        const auto it = std::find_if(all.begin(), all.end(), [name](const auto &v) { return v.first == QLatin1String(name); });
        return it == all.end() ? QVariant() : it->second;
    };
    EXPECT_EQ(valueOf("FindServer"), QVariant(true));
    EXPECT_EQ(valueOf("Server"), QVariant(QStringLiteral("mgmt.local")));
    EXPECT_EQ(valueOf("ReceiptWidth"), QVariant(57));
    EXPECT_EQ(valueOf("CurrSymbol"), QVariant(QStringLiteral("\u20AC")));
}

TEST_F(LocalConfigTest, StoredTextsAreCheckedAndFallBackWhenInvalid)
{
    struct Case
    {
        const char *name;
        const char16_t *stored;
        std::function<QVariant()> read;
        QVariant expected;
    };
    const Case cases[] = {
        {"ReceiptWidth", u"40", [&] { return QVariant(config.ReceiptWidth()); }, 57},
        {"ReceiptWidth", u"80", [&] { return QVariant(config.ReceiptWidth()); }, 80},
        {"ReceiptWidth", u"abc", [&] { return QVariant(config.ReceiptWidth()); }, 57},
        {"CurrDigits", u"5", [&] { return QVariant(config.CurrDigits()); }, 2},
        {"CurrDigits", u"x", [&] { return QVariant(config.CurrDigits()); }, 2},
        {"CurrDigits", u"0", [&] { return QVariant(config.CurrDigits()); }, 0},
        {"CurrPlacement", u"4", [&] { return QVariant(config.CurrPlacement()); }, 1},
        {"CurrPlacement", u"3", [&] { return QVariant(config.CurrPlacement()); }, 3},
        {"PaymentDevice", u"0", [&] { return QVariant(config.PaymentDevice()); }, 0},
        {"PaymentDevice", u"2", [&] { return QVariant(config.PaymentDevice()); }, 1},
        {"ShowLanguageBox", u"0", [&] { return QVariant(config.ShowLanguageBox()); }, false},
        {"ShowLanguageBox", u"True", [&] { return QVariant(config.ShowLanguageBox()); }, true},
        {"ShowLanguageBox", u"maybe", [&] { return QVariant(config.ShowLanguageBox()); }, true},
        {"VirtualDeviceAllowAddCredit", u"false", [&] { return QVariant(config.VirtualDeviceAllowAddCredit()); }, false},
        {"VirtualDeviceMaxAmount", u"7.5", [&] { return QVariant(config.VirtualDeviceMaxAmount().toString()); }, QStringLiteral("7.50")},
        {"VirtualDeviceMaxAmount", u"-1", [&] { return QVariant(config.VirtualDeviceMaxAmount().toString()); }, QStringLiteral("5.00")},
        {"VirtualDeviceStep", u"abc", [&] { return QVariant(config.VirtualDeviceStep().toString()); }, QStringLiteral("0.50")},
        {"AllowCoinAcceptor", u"-1", [&] { return QVariant(config.AllowCoinAcceptor()); }, true},
        {"AllowCoinAcceptor", u"1", [&] { return QVariant(config.AllowCoinAcceptor()); }, false},
        {"CurrSymbol", u"  ", [&] { return QVariant(config.CurrSymbol()); }, QStringLiteral("\u20AC")},
        {"CurrSymbol", u"CHF", [&] { return QVariant(config.CurrSymbol()); }, QStringLiteral("CHF")},
        {"QuayloDefaultLanguage", u"", [&] { return QVariant(config.QuayloDefaultLanguage()); }, QStringLiteral("English")},
        {"Password", u" 0123abcd ", [&] { return QVariant(config.Password()); }, QStringLiteral("0123abcd")},
        {"Password", u"   ", [&] { return QVariant(config.Password()); }, md5Hex(QString())},
        {"Server", u"  10.0.0.2 ", [&] { return QVariant(config.Server()); }, QStringLiteral("10.0.0.2")},
        {"ReceiptHeader", u"  Welcome  ", [&] { return QVariant(config.ReceiptHeader()); }, QStringLiteral("  Welcome  ")},
        // Values of the wrong type read as missing.
        {"FindServer", u"0", [&] { return QVariant(config.FindServer()); }, true},
        {"HotKey", u"123", [&] { return QVariant(config.HotKey()); }, 49271},
    };
    for (const Case &c : cases) {
        store.writeText(c.name, QString::fromUtf16(c.stored));
        EXPECT_EQ(c.read(), c.expected) << c.name << " = \"" << QString::fromUtf16(c.stored).toStdString() << '"';
        store.remove(c.name);
    }
}

TEST_F(LocalConfigTest, DecimalsUseTheRegionalSeparator)
{
    RegionalSettings::setCurrent({u',', QStringLiteral("HH:mm:ss")});
    store.writeText("VirtualDeviceStep", QStringLiteral("0,25"));
    EXPECT_EQ(config.VirtualDeviceStep(), Currency::fromRaw(2500));
    ASSERT_TRUE(config.setVirtualDeviceMaxAmount(Currency::fromRaw(125000)));
    EXPECT_EQ(store.readText("VirtualDeviceMaxAmount"), QStringLiteral("12,50"));
}

TEST_F(LocalConfigTest, WritersStoreWhatReadersRead)
{
    ASSERT_TRUE(config.setFindServer(false));
    ASSERT_TRUE(config.setHotKey(0x4070));
    ASSERT_TRUE(config.setShowLanguageBox(false));
    ASSERT_TRUE(config.setAllowCoinAcceptor(true));
    ASSERT_TRUE(config.setReceiptWidth(80));
    ASSERT_TRUE(config.setCompanyName(QStringLiteral("Caf\u00E9 Nord")));
    EXPECT_FALSE(config.FindServer());
    EXPECT_EQ(config.HotKey(), 0x4070);
    EXPECT_FALSE(config.ShowLanguageBox());
    EXPECT_TRUE(config.AllowCoinAcceptor());
    EXPECT_EQ(config.ReceiptWidth(), 80);
    EXPECT_EQ(config.CompanyName(), QStringLiteral("Caf\u00E9 Nord"));
    // Stored forms: integers as DWORDs, text Booleans as "-1" / "0".
    EXPECT_EQ(store.readDWord("FindServer"), 0U);
    EXPECT_EQ(store.readText("ShowLanguageBox"), QStringLiteral("0"));
    EXPECT_EQ(store.readText("AllowCoinAcceptor"), QStringLiteral("-1"));
    EXPECT_EQ(store.readText("ReceiptWidth"), QStringLiteral("80"));
}

TEST_F(LocalConfigTest, EveryReadGoesToTheStore)
{
    EXPECT_EQ(config.Server(), QString());
    TvnLocalConfig editor{nullptr, registry}; // another program writing the same store
    editor.setServer(QStringLiteral("mgmt.local"));
    EXPECT_EQ(config.Server(), QStringLiteral("mgmt.local"));
}

TEST_F(LocalConfigTest, TheIdentityFollowsTheTerminalTypeAndThinClientMode)
{
    config.setGuid(QStringLiteral("{SITE}"));
    config.setQuayloGuid(QStringLiteral("{KIOSK}"));
    EXPECT_EQ(config.TerminalGuid(), QStringLiteral("{SITE}"));
    config.setTerminalType(ttPrepaidPinKiosk);
    EXPECT_EQ(config.TerminalGuid(), QStringLiteral("{KIOSK}"));
    config.setThinClient(true);
    const QString identity = config.TerminalGuid();
    EXPECT_EQ(identity, md5Hex(config.UserName() + QStringLiteral("{KIOSK}")));
    EXPECT_EQ(identity.size(), 32);
}

TEST_F(LocalConfigTest, ADiscoveredAddressIsAnnouncedOnlyWhenItChanges)
{
    int changes = 0;
    config.OnChange = [&](TvnLocalConfig &) { ++changes; };
    config.Loaded();
    EXPECT_EQ(changes, 1);
    config.SetDiscoveredServer(QStringLiteral("10.0.0.5"));
    config.SetDiscoveredServer(QStringLiteral("10.0.0.5"));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(config.ServerAddress(), QStringLiteral("10.0.0.5"));
    config.setFindServer(false);
    config.setServer(QStringLiteral("fixed.local"));
    EXPECT_EQ(config.ServerAddress(), QStringLiteral("fixed.local"));
}

TEST_F(LocalConfigTest, ALearnedServerIsTheOnlyOneUntilItIsForgotten)
{
    int changes = 0;
    config.OnChange = [&](TvnLocalConfig &) { ++changes; };
    config.Loaded();
    ASSERT_TRUE(config.setLearnedServer(QStringLiteral("10.0.0.5")));
    EXPECT_EQ(config.ServerAddress(), QStringLiteral("10.0.0.5")) << "known from the start, before any announcement";
    config.SetDiscoveredServer(QStringLiteral("10.0.0.66"));
    EXPECT_EQ(config.ServerAddress(), QStringLiteral("10.0.0.5"));
    EXPECT_EQ(changes, 1);
    config.SetDiscoveredServer(QStringLiteral("10.0.0.5"));
    EXPECT_EQ(changes, 2);

    ASSERT_TRUE(config.setLearnedServer(QString()));
    config.SetDiscoveredServer(QStringLiteral("10.0.0.66"));
    EXPECT_EQ(config.ServerAddress(), QStringLiteral("10.0.0.66"));
    config.setFindServer(false);
    config.setServer(QStringLiteral("fixed.local"));
    EXPECT_EQ(config.ServerAddress(), QStringLiteral("fixed.local")) << "a named server is not overruled";
}
