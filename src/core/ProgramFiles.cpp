#include "core/ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace quaylo {

namespace {

QString besideOrBelow(const QString &programFolder, const QString &name, const char *installedFolder)
{
    const QDir folder(programFolder);
    const QString beside = folder.filePath(name);
    if (QFileInfo::exists(beside))
        return beside;
    const QString installed = QDir::cleanPath(folder.filePath(QLatin1String(installedFolder) + u'/' + name));
    return QFileInfo::exists(installed) ? installed : beside;
}

} // namespace

QString ProgramDataFolder(const QString &programFolder, const QString &name)
{
    return besideOrBelow(programFolder, name, "../share/quaylo");
}

QString ProgramHelperFile(const QString &programFolder, const QString &fileName)
{
    return besideOrBelow(programFolder, fileName, "../libexec/quaylo");
}

QString ProgramDataFolder(const QString &name)
{
    return ProgramDataFolder(QCoreApplication::applicationDirPath(), name);
}

QString ProgramHelperFile(const QString &fileName)
{
    return ProgramHelperFile(QCoreApplication::applicationDirPath(), fileName);
}

} // namespace quaylo
