// Copying a cell to the clipboard: a password is marked so that clipboard managers and
// history tools leave it out, and, when settings.ini asks for it, cleared again after a
// while or when the window closes, but only while the clipboard still holds it.
#include "uMainForm.h"

#include "BlankText.h"
#include "TEntryGrid.h"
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

void TMainForm::CopyCurrentCell() {
    const int col = grdEntries->Col();
    const QString value = FEntries.CellValue(col, grdEntries->Row());
    if (IsBlankText(value))
        return;
    PutOnClipboard(value, col == TEntryTable::PasswordColumn);
}

void TMainForm::grdEntriesEditorCopy(int col, const QString &text) {
    PutOnClipboard(text, col == TEntryTable::PasswordColumn);
}

void TMainForm::PutOnClipboard(const QString &text, bool secret) {
    QGuiApplication::clipboard()->setMimeData(ClipboardData(text, secret));
    if (!secret || FClipboardClearSeconds <= 0)
        return;
    WipeText(FClipboardSecret);
    FClipboardSecret = text;
    if (!FClipboardClearTimer) {
        FClipboardClearTimer = new QTimer(this);
        FClipboardClearTimer->setSingleShot(true);
        connect(FClipboardClearTimer, &QTimer::timeout, this, &TMainForm::ClearCopiedPassword);
    }
    FClipboardClearTimer->start(FClipboardClearSeconds * 1000);
}

void TMainForm::MarkSelectedPassword() {
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!grdEntries->EditorOpen() || grdEntries->Col() != TEntryTable::PasswordColumn || !clipboard->ownsSelection())
        return;
    const QMimeData *selected = clipboard->mimeData(QClipboard::Selection);
    // Setting the marked data announces a new selection once more; that one is marked.
    if (!selected || selected->hasFormat(PasswordManagerHint))
        return;
    clipboard->setMimeData(ClipboardData(selected->text(), true), QClipboard::Selection);
}

void TMainForm::ClearCopiedPassword() {
    if (FClipboardClearTimer)
        FClipboardClearTimer->stop();
    if (FClipboardSecret.isEmpty())
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Whatever the user copied since then stays.
    if (clipboard->text() == FClipboardSecret)
        clipboard->clear();
    WipeText(FClipboardSecret);
}
