#include "lockdown/TvnWindowItem.h"

#include <algorithm>

namespace quaylo {

namespace {
constexpr qsizetype kMaxText = 1024;

QString text(const std::string &utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).left(kMaxText);
}
} // namespace

TvnWindowItem TvnWindowItem::from(const platform::WindowInfo &window)
{
    TvnWindowItem item;
    item.ProcessId = window.pid;
    item.Handle = window.handle;
    item.Caption = text(window.caption);
    item.ClassName = text(window.className);
    item.FileName = window.executable.empty() ? QStringLiteral("~") : text(window.executable);
    item.Foreground = window.foreground;
    for (const platform::WindowInfo &child : window.children) {
        if (child.visible && !child.caption.empty() && !child.className.empty())
            item.ChildWindows.push_back(from(child));
    }
    return item;
}

QString TvnWindowItem::ExeName() const
{
    // Either separator: the Windows backend reports "C:\\...", the X11 one "/usr/...".
    const qsizetype slash = std::max(FileName.lastIndexOf(u'/'), FileName.lastIndexOf(u'\\'));
    return FileName.mid(slash + 1);
}

} // namespace quaylo
