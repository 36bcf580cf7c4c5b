// Writing the vault (Save, Delete, Lock), the auto-lock and the record of user activity
// that it measures.
#include "uMainForm.h"

#include "TEntryGrid.h"
#include "uAboutForm.h"
#include "uAppDialog.h"
#include "uLocale.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>

#include <cstdlib>

void TMainForm::NoteActivity() {
    FLastActivity = FClock();
}

void TMainForm::ClearStatus() {
    lblStatus->clear();
}

void TMainForm::TidyTable() {
    FEntries.TidyTable();
    grdEntries->update();
    ClearStatus();
}

bool TMainForm::SaveVault() {
    QString errorText;
    const bool saved = FVaultSession->SaveEntries(FMasterPassword, FEntries, errorText);
    if (!saved)
        ShowMessageDialog(Translate(QStringLiteral("appTitle")), QStringLiteral("Save error: ") + errorText);
    return saved;
}

void TMainForm::btnSaveClick() {
    NoteActivity();
    CommitPendingEdit();
    TidyTable();
    SaveVault();
}

void TMainForm::btnDeleteClick() {
    NoteActivity();
    CommitPendingEdit();
    const int row = grdEntries->Row();
    if (!FEntries.IsDataRow(row))
        return;
    FEntries.ClearRow(row);
    DiscardPendingEdit();
    TidyTable();
    SaveVault();
}

void TMainForm::btnLockClick() {
    btnSaveClick();
    // The program ends whether or not the save succeeded; a failure was shown already.
    close();
}

void TMainForm::btnAboutClick() {
    NoteActivity();
    ShowAboutForm(this);
}

void TMainForm::tmrAutoLockTimer() {
    // Nothing locks before the window has been opened: the idle period starts there.
    if (!FStartupOk)
        return;
    const qint64 idleMinutes = std::llabs(FLastActivity.msecsTo(FClock())) / 60'000;
    if (idleMinutes >= FAutoLockMinutes)
        CloseForAutoLock();
}

void TMainForm::CloseForAutoLock() {
    // Any dialog open over the window ends as cancelled, then the window closes. Nothing
    // is saved.
    while (QWidget *modal = QApplication::activeModalWidget()) {
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        if (QApplication::activeModalWidget() == modal)
            break; // it refused to close; closing the window still ends the program
    }
    close();
}
