// The about window: the built-in about text of the current language in the borderless
// look of the program's dialogs, closed by OK, the close box, Enter or Esc.
#pragma once

#include "TBorderlessDialog.h"

class QPlainTextEdit;
class TPaintBox;

class TAboutForm : public TBorderlessDialog {
    Q_OBJECT
public:
    // Owned by owner (the main window) and centred on it; names the vault at vaultPath.
    TAboutForm(QWidget *owner, const QString &vaultPath);

protected:
    bool PreviewKey(QKeyEvent *event) override;

private:
    void FormCreate(const QString &vaultPath);
    void BtnOKMouseEnter();
    void BtnOKMouseLeave();
    void BtnCloseMouseEnter();
    void BtnCloseMouseLeave();

    QPlainTextEdit *FMemo = nullptr;
    TPaintBox *FBtnOK = nullptr;
    bool FBtnHot = false;
    TPaintBox *FBtnClose = nullptr;
    bool FBtnCloseHot = false;
    TPaintBox *FBorder = nullptr;
};

// Shows the about window modally over owner and destroys it when it has closed; the main
// window's About button runs this.
void ShowAboutForm(QWidget *owner, const QString &vaultPath);
