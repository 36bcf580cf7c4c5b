// The program's side of the clipboard; see TClipboardGuard.h.
#include "TClipboardGuard.h"

#include "WipeText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

namespace {

const QString PasswordManagerHint = QStringLiteral("x-kde-passwordManagerHint");

// The clipboard data of a text, with the hints that keep a secret out of clipboard
// histories: KDE's and its followers' on Linux desktops, the clipboard-history and
// cloud-clipboard formats on Windows, the concealed type on macOS.
QMimeData *ClipboardData(const QString &text, bool secret) {
    auto *data = new QMimeData;
    data->setText(text);
    if (!secret)
        return data;
    data->setData(PasswordManagerHint, QByteArrayLiteral("secret"));
#if defined(Q_OS_WIN)
    const QByteArray zero(4, '\0'); // a DWORD 0
    data->setData(
        QStringLiteral(R"(application/x-qt-windows-mime;value="ExcludeClipboardContentFromMonitorProcessing")"), zero);
    data->setData(QStringLiteral(R"(application/x-qt-windows-mime;value="CanIncludeInClipboardHistory")"), zero);
    data->setData(QStringLiteral(R"(application/x-qt-windows-mime;value="CanUploadToCloudClipboard")"), zero);
#elif defined(Q_OS_MACOS)
    data->setData(QStringLiteral("org.nspasteboard.ConcealedType"), QByteArray());
#endif
    return data;
}

} // namespace

TClipboardGuard::TClipboardGuard(QObject *parent, TSecretSelection secretSelected)
    : QObject(parent), FSecretSelected(std::move(secretSelected)), FClearTimer(new QTimer(this)) {
    FClearTimer->setSingleShot(true);
    connect(FClearTimer, &QTimer::timeout, this, &TClipboardGuard::ClearCopiedPassword);
    connect(QGuiApplication::clipboard(), &QClipboard::selectionChanged, this, &TClipboardGuard::MarkSelectedPassword);
}

TClipboardGuard::~TClipboardGuard() {
    WipeText(FSecret);
}

void TClipboardGuard::Put(const QString &text, bool secret) {
    QGuiApplication::clipboard()->setMimeData(ClipboardData(text, secret));
    if (!secret || FClearSeconds <= 0)
        return;
    WipeText(FSecret);
    FSecret = text;
    FClearTimer->start(FClearSeconds * 1000);
}

void TClipboardGuard::MarkSelectedPassword() {
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard->ownsSelection() || !FSecretSelected())
        return;
    const QMimeData *selected = clipboard->mimeData(QClipboard::Selection);
    // Setting the marked data announces a new selection once more; that one is marked.
    if (!selected || selected->hasFormat(PasswordManagerHint))
        return;
    clipboard->setMimeData(ClipboardData(selected->text(), true), QClipboard::Selection);
}

void TClipboardGuard::ClearCopiedPassword() {
    FClearTimer->stop();
    if (FSecret.isEmpty())
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Whatever the user copied since then stays.
    if (clipboard->text() == FSecret)
        clipboard->clear();
    WipeText(FSecret);
}
