// The interface language of the main window: the list of codes, the choice at start-up,
// the switch and the texts put on the window's controls.
#include "uMainForm.h"

#include "AppException.h"
#include "LanguageChoice.h"
#include "TCardBackdrop.h"
#include "TCellMenu.h"
#include "TEntryGrid.h"
#include "TLanguageSelector.h"
#include "TPopupList.h"
#include "TTableArea.h"
#include "TToolbar.h"
#include "TVaultSync.h"
#include "TWindowFrame.h"
#include "uAppDialog.h"
#include "uLocale.h"
#include "uTheme.h"

#include <QLabel>

void TMainForm::FillLanguageList() {
    FLanguageSelector->SetCodes(LanguageCodes());
    FLanguageSelector->SetCurrentIndex(int(LanguageCodes().indexOf(FLanguage)));
}

void TMainForm::ChooseStartupLanguage() {
    const QStringList &codes = LanguageCodes();
    FLanguage = codes.value(SelectLanguageIndex(codes, FLanguage));
    SetCurrentLanguage(FLanguage);
    SetThemeLanguage(FLanguage);
}

void TMainForm::ApplyLanguage() {
    SetCurrentLanguage(FLanguage);
    SetThemeLanguage(FLanguage);
    RefreshThemeFonts(this);
    setWindowTitle(Translate(QStringLiteral("appTitle")));
    FBackdrop->ApplyLanguage();
    FLanguageSelector->ApplyLanguage(FLanguage);

    FToolbar->ApplyLanguage();

    {
        TEntryTable::InternalUpdateScope internalUpdate(FEntries);
        FEntries.SetCell(TEntryTable::NameColumn, 0, Translate(QStringLiteral("columnSite")));
        FEntries.SetCell(TEntryTable::LoginColumn, 0, Translate(QStringLiteral("columnLogin")));
        FEntries.SetCell(TEntryTable::PasswordColumn, 0, Translate(QStringLiteral("fieldPassword")));
        FEntries.SetCell(TEntryTable::UpdatedColumn, 0, Translate(QStringLiteral("columnUpdated")));
    }
    grdEntries->update();
    FCellMenu->ApplyLanguage();
    FFrame->ApplyLanguage();
    FTableArea->ApplyLanguage();
    FVaultSync->ShowPendingOffer(); // its texts are the window's, not the band's

    LayoutToolbar();
    LayoutTable();
    LayoutGridColumns();
    ClearStatus();
}

void TMainForm::cbLanguageChange() {
    NoteActivity();
    if (FLanguageSelector->CurrentCode().isEmpty())
        return;
    FLanguage = FLanguageSelector->CurrentCode();
    // The new language stays even when settings.ini cannot take it; the user learns why.
    try {
        FSettings.Save(FLanguage);
    } catch (const AppException &failure) {
        ShowMessageDialog(Translate(QStringLiteral("appTitle")), failure.Message());
    }
    ApplyLanguage();
}
