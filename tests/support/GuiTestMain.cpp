#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFont>

int main(int argc, char **argv)
{
    // Test discovery runs this binary while building, where there may be no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // There the offscreen platform draws with the fonts of one folder, which on Windows is
        // the system's (Wine passes no QT_ variable on).
        const QString windows = qEnvironmentVariable("WINDIR");
        if (!windows.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR"))
            qputenv("QT_QPA_FONTDIR", QDir(windows).filePath(QStringLiteral("Fonts")).toLocal8Bit());
    }
    QApplication app(argc, argv);
    // Windows draws dialogs in its "MS Shell Dlg 2", Tahoma at 8 points; offscreen there knows no such alias.
    if (QGuiApplication::platformName() == u"offscreen" && !qEnvironmentVariableIsEmpty("WINDIR"))
        QApplication::setFont(QFont(QStringLiteral("Tahoma"), 8));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
