// The interface language of the main window: the list of codes, the choice at start-up,
// the switch and the texts put on the window's controls.
#include "uMainForm.h"

#include "AppException.h"
#include "LanguageChoice.h"
#include "TEntryGrid.h"
#include "TPopupList.h"
#include "TToolbar.h"
#include "uAppDialog.h"
#include "uLocale.h"
#include "uTheme.h"

#include <QComboBox>
#include <QLabel>

// The combo box and the popup menu are filled from the same codes. Each menu item captures the
// count of items before it is appended, so item i calls LanguageChosen(i) and selects combo index
// i.
void TMainForm::FillLanguageList() {
    cbLanguage->clear();
    cbLanguage->addItems(LanguageCodes());
    QList<TMenuItem> items;
    for (const QString &code : LanguageCodes())
        items.append({code, true, [this, index = int(items.size())] { LanguageChosen(index); }});
    FLanguageMenu->SetItems(items);
}

void TMainForm::ChooseStartupLanguage() {
    QStringList codes;
    for (int i = 0; i < cbLanguage->count(); ++i)
        codes << cbLanguage->itemText(i);
    // The language loaded from settings picks the combo index, and FLanguage is then taken back
    // from the combo's text.
    cbLanguage->setCurrentIndex(SelectLanguageIndex(codes, FLanguage));
    FLanguage = cbLanguage->currentText();
    SetCurrentLanguage(FLanguage);
    SetThemeLanguage(FLanguage);
}

// The header row is rewritten and the layouts are redone, because captions in the new language can
// change the widths of labels and buttons.
void TMainForm::ApplyLanguage() {
    SetCurrentLanguage(FLanguage);
    SetThemeLanguage(FLanguage);
    RefreshThemeFonts(this);
    setWindowTitle(Translate(QStringLiteral("appTitle")));
    lblTitle->setText(Translate(QStringLiteral("appTitle")));
    lblLanguage->setText(Translate(QStringLiteral("language")));
    // Resized after every text change so the label fits the new caption.
    lblLanguage->adjustSize();
    SetFontColor(lblLanguage, ThemeMutedText);
    if (FLanguageText)
        FLanguageText->setText(FLanguage.toLower());

    FToolbar->ApplyLanguage();

    {
        // Header cells written in this scope are ignored by grdEntriesSetEditText and
        // ApplyPendingEdit, so they do not count as pending edits.
        TEntryTable::InternalUpdateScope internalUpdate(FEntries);
        FEntries.SetCell(TEntryTable::NameColumn, 0, Translate(QStringLiteral("columnSite")));
        FEntries.SetCell(TEntryTable::LoginColumn, 0, Translate(QStringLiteral("columnLogin")));
        FEntries.SetCell(TEntryTable::PasswordColumn, 0, Translate(QStringLiteral("fieldPassword")));
        FEntries.SetCell(TEntryTable::UpdatedColumn, 0, Translate(QStringLiteral("columnUpdated")));
    }
    grdEntries->update();
    UpdateCellMenuItems();

    LayoutToolbar();
    LayoutTable();
    LayoutGridColumns();
    ClearStatus();
}

void TMainForm::cbLanguageChange() {
    NoteActivity();
    // A negative index means nothing is selected, which happens while the combo is being cleared.
    // In that case no language is saved or applied.
    if (cbLanguage->currentIndex() < 0)
        return;
    FLanguage = cbLanguage->currentText();
    // The new language stays even when settings.ini cannot take it; the user learns why.
    try {
        SaveSettings();
    } catch (const AppException &failure) {
        ShowMessageDialog(Translate(QStringLiteral("appTitle")), failure.Message());
    }
    ApplyLanguage();
}
