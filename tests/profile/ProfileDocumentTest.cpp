#include "profile/BuiltInProfiles.h"
#include "profile/ProfileConstants.h"
#include "profile/ProfileXml.h"
#include "profile/TMervaneDocument.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace quaylo;

namespace {

const RegionalSettings kPoint{u'.', QStringLiteral("HH:mm:ss")};
const RegionalSettings kComma{u',', QStringLiteral("HH:mm:ss")};

// A document with the given body inside the root.
QString document(const QString &body)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\r\n<MervaneConfiguration xmlns=\"%1\" "
                          "xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" version=\"2.0.66\">%2</MervaneConfiguration>")
        .arg(QLatin1String(ProfileNamespace), body);
}

TMervane read(const QString &body, const RegionalSettings &regional = kPoint)
{
    return readProfile(document(body), regional);
}

TDayPricingItem zone(TTime start, TTime end, TWeekDays days)
{
    TDayPricingItem item;
    item.setStartTime(start);
    item.setEndTime(end);
    item.WeekDays = days;
    item.PricingType = ptBulk;
    item.BulkPricingItems = {{30, Currency::fromRaw(15000)}, {60, Currency::fromRaw(25000)}};
    return item;
}

// A tree with something in every list and odd values everywhere.
TMervane richTree()
{
    TMervane tree = defaultProfile();
    tree.ClientName = QStringLiteral("Caf\u00E9 \"Nord\" <&>");
    tree.Skin.LanguageList = {QStringLiteral("English"), QStringLiteral("Deutsch")};
    tree.SurfArea.AllowedDefault = true;
    tree.SurfArea.SurfUrlItems = {{QStringLiteral("*.example.org*"), false}, {QStringLiteral("*"), true}};
    tree.SurfArea.ZeroZoneEnabled = true;
    tree.SurfArea.ZeroUrls = {QStringLiteral("intranet")};
    tree.DownloadManager.DeleteDirs = {QStringLiteral("C:\\Temp")};
    tree.DownloadManager.DownloadUrls = {QStringLiteral("a"), QStringLiteral("b")};
    tree.Fullscreen.BrowserbarUrls = {QStringLiteral("x")};
    tree.Screensaver.NavigateUrls = {QStringLiteral("http://a"), QStringLiteral("http://b")};
    tree.Netaccess.ScriptUrls = {QStringLiteral("s")};
    tree.Filemanager.VisiblePaths = {QStringLiteral("D:\\")};
    tree.Logout.SystemAction = satRestart;
    tree.SystemEvents.ShutdownTime = 22.5 / 24;
    tree.SystemEvents.SystemActionList = {{satShutdown, weekDaySet(wdMonday) | weekDaySet(wdSunday), 0.75},
                                          {satLogOff, AllWeekDays, 0.25}};
    tree.Password.HotKey = 0xC077;
    tree.Security.KeyBlocking.NoHotKeys = {{0x4070}, {0x8073}};
    tree.Security.WindowSecurityItems.Items[0].ChildItems.Items = {{12, QStringLiteral("OK"), QStringLiteral("Button")}};
    tree.Security.WindowSecurityItems.Items[0].ChildItems.IdentType = wciOne;
    TProgramItem program;
    program.setFileName(QStringLiteral("notepad.exe"));
    program.RunAs = {true, QStringLiteral("guest"), QStringLiteral("pw"), QStringLiteral("SITE")};
    program.AdditionalExeList = {QStringLiteral("helper.exe")};
    tree.Programs = {program};
    tree.Printing.DefaultPrinterItem.PagePrice = Currency::fromRaw(1500);
    tree.Printing.DefaultPrinterItem.MaxJobs = 9;
    tree.Printing.PrinterItems = {{QStringLiteral("Laser"), Currency::fromRaw(1000), true, true, true, false, true, 2, false, 7}};
    tree.Brovik.Tax = Currency::fromRaw(190000);
    tree.Brovik.DisplayFormat.CurrSymbol = QStringLiteral("\u20AC");
    tree.Brovik.AppPricing.Items = {{QStringLiteral("game.exe"), true, Currency::fromRaw(5000)}};
    tree.Brovik.SessionPricing.DefaultPricing.BulkPricingItems = {{15, Currency::fromRaw(5000)}};
    tree.Brovik.SessionPricing.DayPricing = {zone(0.25, 0.5, weekDaySet(wdSaturday)), zone(0.5, 0.75, AllWeekDays)};
    return tree;
}

} // namespace

TEST(ProfileDocument, AnEmptyRootReadsAsTheStartupProfile)
{
    const TMervane tree = read(QString());
    EXPECT_EQ(tree, startupProfile());
    EXPECT_TRUE(tree.Active);
    EXPECT_EQ(tree.SearchEngine.Url(), QString::fromLatin1(DefaultSearchEngineUrl));
    EXPECT_TRUE(tree.Skin.TaskBarSkin.Visible);
    EXPECT_EQ(tree.Skin.DesktopSkin.TextOverBGColor, 16777215);
    EXPECT_EQ(tree.Skin.BrowserSkin.MaxBrowserWindows, 5);
    EXPECT_EQ(tree.Proxy.Port, 80);
    EXPECT_EQ(tree.Screensaver.IdleTime, 30);
    EXPECT_EQ(tree.Networking.Mode, 90);
    EXPECT_EQ(tree.Watchdog.MaxMemUsage, 446);
    EXPECT_EQ(tree.SystemEvents.AutomaticRestartMinutes, 300);
    EXPECT_EQ(tree.Screenmode.Frequency, 56);
    EXPECT_TRUE(tree.Security.WindowSecurityItems.AllowDefault);
    EXPECT_EQ(tree.Printing.DefaultPrinterItem.MaxJobs, 4);
    EXPECT_EQ(tree.Brovik.DisplayFormat.CurrPlacement, 3);
    EXPECT_EQ(tree.Brovik.SessionPricing.DefaultPricing.BasicPricingItem.RoundEvery, 60U);
    EXPECT_FALSE(tree.Brovik.SessionPricing.Billable);
}

TEST(ProfileDocument, ValueFormsAndTheirFallbacks)
{
    struct Case
    {
        const char *body;
        std::function<QVariant(const TMervane &)> value;
        QVariant expected;
        const RegionalSettings *regional = &kPoint;
    };
    const Case cases[] = {
        {"<Active>TRUE</Active>", [](const TMervane &m) { return QVariant(m.Active); }, true},
        {"<Active>false</Active>", [](const TMervane &m) { return QVariant(m.Active); }, false},
        {"<Active>1</Active>", [](const TMervane &m) { return QVariant(m.Active); }, true},
        {"<Skin><LogonPage><ShowPrices>yes</ShowPrices></LogonPage></Skin>",
         [](const TMervane &m) { return QVariant(m.Skin.LogonPageSkin.ShowPrices); }, false},
        {"<Skin><Desktop><IconWidth>abc</IconWidth></Desktop></Skin>",
         [](const TMervane &m) { return QVariant(m.Skin.DesktopSkin.IconWidth); }, 32},
        {"<Skin><Desktop><IconWidth>-48</IconWidth></Desktop></Skin>",
         [](const TMervane &m) { return QVariant(m.Skin.DesktopSkin.IconWidth); }, -48},
        {"<Security><WindowManager><Window><Action>3</Action><ChildWindowsIdentType>5</ChildWindowsIdentType>"
         "</Window></WindowManager></Security>",
         [](const TMervane &m) {
             const auto &w = m.Security.WindowSecurityItems.Items.at(0);
             return QVariant(QStringLiteral("%1/%2/%3").arg(w.ShowingAction).arg(w.ChildItems.IdentType).arg(w.WmCommandCloseId));
         },
         QStringLiteral("2/1/-1")},
        {"<Logout><PrintJobsAction>3</PrintJobsAction><SystemAction>4</SystemAction></Logout>",
         [](const TMervane &m) { return QVariant(QStringLiteral("%1/%2").arg(m.Logout.PrintJobsAction).arg(m.Logout.SystemAction)); },
         QStringLiteral("0/4")},
        {"<Password><Hotkey>70000</Hotkey></Password>", [](const TMervane &m) { return QVariant(m.Password.HotKey); }, 0},
        {"<Password><Hotkey>49271</Hotkey></Password>", [](const TMervane &m) { return QVariant(m.Password.HotKey); }, 49271},
        {"<System><ShutdownList><ShutdownEntry><Weekdays>1010100</Weekdays></ShutdownEntry>"
         "<ShutdownEntry><Weekdays>101010</Weekdays></ShutdownEntry></ShutdownList></System>",
         [](const TMervane &m) {
             return QVariant(QStringLiteral("%1/%2").arg(m.SystemEvents.SystemActionList.at(0).Weekdays).arg(m.SystemEvents.SystemActionList.at(1).Weekdays));
         },
         QStringLiteral("21/0")}, // Monday, Wednesday, Friday = bits 0, 2, 4
        {"<Printing><DefaultPrinter><PagePrice>0,5</PagePrice></DefaultPrinter></Printing>",
         [](const TMervane &m) { return QVariant(m.Printing.DefaultPrinterItem.PagePrice.toString()); }, QStringLiteral("0.50"), &kComma},
        {"<Printing><DefaultPrinter><PagePrice>0,5</PagePrice></DefaultPrinter></Printing>",
         [](const TMervane &m) { return QVariant(m.Printing.DefaultPrinterItem.PagePrice.toString()); }, QStringLiteral("0.00")},
        {"<Brovik><Tax>19.5</Tax></Brovik>", [](const TMervane &m) { return QVariant(m.Brovik.Tax.toString()); }, QStringLiteral("19.50")},
        {"<System><Shutdown time=\"22:30:15\"/></System>",
         [](const TMervane &m) { return QVariant(qRound(m.SystemEvents.ShutdownTime * 86400)); }, 81015},
        {"<System><Shutdown time=\"late\"/></System>",
         [](const TMervane &m) { return QVariant(m.SystemEvents.ShutdownTime); }, 0.0},
        {"<SurfArea><Mode>1</Mode></SurfArea>", [](const TMervane &m) { return QVariant(m.SurfArea.AllowedDefault); }, true},
        {"<SurfArea><Mode>2</Mode></SurfArea>", [](const TMervane &m) { return QVariant(m.SurfArea.AllowedDefault); }, false},
        {"<ClientName>  spaced  </ClientName>", [](const TMervane &m) { return QVariant(m.ClientName); }, QStringLiteral("  spaced  ")},
        {"<SearchEngine>   </SearchEngine>", [](const TMervane &m) { return QVariant(m.SearchEngine.Url()); },
         QString::fromLatin1(DefaultSearchEngineUrl)},
        {"<Unknown><Deep/></Unknown><ClientName>x</ClientName>", [](const TMervane &m) { return QVariant(m.ClientName); }, QStringLiteral("x")},
        // Out of document order, and an element twice: the first of its name counts.
        {"<Skin><Desktop><FontSize>9</FontSize><IconWidth>40</IconWidth></Desktop></Skin>",
         [](const TMervane &m) { return QVariant(QStringLiteral("%1/%2").arg(m.Skin.DesktopSkin.IconWidth).arg(m.Skin.DesktopSkin.FontSize)); },
         QStringLiteral("40/9")},
        {"<Active>False</Active><ClientName>x</ClientName><Active>True</Active>", [](const TMervane &m) { return QVariant(m.Active); },
         false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.value(read(QString::fromLatin1(c.body), *c.regional)), c.expected) << c.body;
    }
}

TEST(ProfileDocument, ZoneTimesLoseTheirMilliseconds)
{
    TDayPricingItem item;
    item.setStartTime((3600.0 + 0.75) / 86400.0);
    EXPECT_DOUBLE_EQ(item.StartTime() * 86400.0, 3600.0);
    const TDayPricingItem copy = item;
    EXPECT_EQ(copy.StartTime(), item.StartTime());
}

TEST(ProfileDocument, WritingAndReadingBackGivesTheSameTree)
{
    for (const RegionalSettings *regional : {&kPoint, &kComma}) {
        for (const TMervane &tree : {defaultProfile(), startupProfile(), richTree()}) {
            const QString text = writeProfile(tree, *regional);
            EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\r\n")));
            EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
            EXPECT_EQ(readProfile(text, *regional), tree);
        }
    }
    const QString written = writeProfile(richTree(), kComma);
    EXPECT_TRUE(written.contains(QStringLiteral("\t\t<LogonPage visible=\"False\">")));
    EXPECT_TRUE(written.contains(QStringLiteral("<Tax>19</Tax>")));
    EXPECT_TRUE(written.contains(QStringLiteral("<PagePrice>0,15</PagePrice>")));
    EXPECT_TRUE(written.contains(QStringLiteral("<Days>0000010</Days>")));
}

TEST(ProfileDocument, ListsAreReplacedNotExtended)
{
    TMervaneDocument doc;
    const QString five = QStringLiteral("<Printing><PrinterList>%1</PrinterList></Printing>")
                             .arg(QStringLiteral("<Printer><Name>p</Name></Printer>").repeated(5));
    const QString two = QStringLiteral("<Printing><PrinterList>%1</PrinterList></Printing>")
                            .arg(QStringLiteral("<Printer><Name>q</Name></Printer>").repeated(2));
    doc.setXMLText(document(five));
    EXPECT_EQ(doc.Mervane().Printing.PrinterItems.size(), 5U);
    doc.setXMLText(document(two));
    ASSERT_EQ(doc.Mervane().Printing.PrinterItems.size(), 2U);
    EXPECT_EQ(doc.Mervane().Printing.PrinterItems[1].PrinterName, QStringLiteral("q"));
}

TEST(ProfileDocument, CopyingATreeCopiesEverySectionAndReplacesLists)
{
    const TMervane source = richTree();
    TMervane target = defaultProfile();
    target.Security.WindowSecurityItems.Items.resize(10);
    target.Brovik.SessionPricing.DayPricing.resize(7);
    target = source;
    EXPECT_EQ(target, source);
    EXPECT_TRUE(target.SurfArea.ZeroZoneEnabled);
    EXPECT_EQ(target.Security.WindowSecurityItems.Items.size(), 3U);
    EXPECT_EQ(target.Brovik.SessionPricing.DayPricing.size(), 2U);

    TSearchEngine blank;
    blank.setUrl(QStringLiteral("  "));
    TSearchEngine copied;
    copied = blank;
    EXPECT_EQ(copied.Url(), QString::fromLatin1(DefaultSearchEngineUrl));

    int changes = 0;
    TProgramItem program;
    program.OnChange = [&](TProgramItem &) { ++changes; };
    program = source.Programs[0];
    program = source.Programs[0]; // the same file name again: no change
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(program.FileName(), QStringLiteral("notepad.exe"));
    EXPECT_TRUE(program.OnChange); // the target keeps its own handler
}

TEST(ProfileDocument, UnreadableTextFallsBackToTheDefaultDocument)
{
    TMervaneDocument doc;
    int updates = 0;
    doc.OnUpdate = [&](TMervaneDocument &) { ++updates; };
    for (const QString &bad : {QStringLiteral("not xml at all"), QStringLiteral("<Other/>"),
                               QStringLiteral("<MervaneConfiguration xmlns=\"urn:someone:else\"/>"),
                               document(QStringLiteral("<Skin>")), QString()}) {
        doc.setXMLText(bad);
        EXPECT_TRUE(doc.LoadFailed()) << bad.toStdString();
        EXPECT_FALSE(doc.LoadError().isEmpty());
        EXPECT_EQ(doc.Mervane(), defaultProfile());
        EXPECT_FALSE(doc.Loading());
    }
    EXPECT_EQ(updates, 5);
    doc.setXMLText(document(QStringLiteral("<ClientName>Nord</ClientName>")));
    EXPECT_FALSE(doc.LoadFailed());
    EXPECT_EQ(doc.Mervane().ClientName, QStringLiteral("Nord"));
    EXPECT_THROW(doc.setXML({QStringLiteral("<broken")}), ProfileReadError);
    EXPECT_EQ(doc.Mervane().ClientName, QStringLiteral("Nord")); // a failed parse changes nothing
}

TEST(ProfileDocument, AnswersTheRemoteClientsQuestions)
{
    TMervaneDocument doc;
    EXPECT_EQ(doc.Mervane(), startupProfile());
    EXPECT_EQ(doc.currencyMask(), QStringLiteral("0.00"));
    EXPECT_FALSE(doc.allowAddCredit());
    EXPECT_TRUE(doc.applyReceivedProfile(document(QStringLiteral(
        "<Skin><LogonPage><AllowAddCredit>True</AllowAddCredit></LogonPage></Skin>"
        "<Brovik><DisplayFormat><Currency><Symbol>EUR</Symbol><Placement>1</Placement></Currency></DisplayFormat></Brovik>"))));
    EXPECT_TRUE(doc.allowAddCredit());
    EXPECT_EQ(doc.currencyMask(), QStringLiteral("0.00 EUR"));
    EXPECT_FALSE(doc.applyReceivedProfile(QStringLiteral("garbage")));
    EXPECT_EQ(doc.XML(), doc.DefaultXML());
}
