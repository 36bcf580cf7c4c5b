// The program's own modal dialog in the look of the main window, used instead of the
// system's message and input boxes: one line of text, optionally masked, or a message
// with an OK button. Callers use ShowInputDialog and ShowMessageDialog only.
#pragma once

#include "TBorderlessDialog.h"

#include <QSize>
#include <QString>

class QLineEdit;
class TCanvas;
class TPaintBox;

enum TDialogMode { dmInput, dmMessage };

class TAppDialog : public TBorderlessDialog {
    Q_OBJECT
public:
    // Created without an owner; promptText is the prompt (dmInput) or the message
    // (dmMessage); password masks the field (dmInput only).
    TAppDialog(TDialogMode mode, const QString &promptText, bool password);

    // Creates and places every control; the dialog is then ready to run.
    void BuildDialog(const QString &caption);

    // The field's text (dmInput; empty in dmMessage).
    [[nodiscard]] QString FieldText() const;
    void SetFieldText(const QString &text);

    // True only after the user accepted.
    [[nodiscard]] bool Accepted() const { return FAccepted; }

protected:
    bool PreviewKey(QKeyEvent *event) override;

private:
    void BuildField();
    void BuildButtons(int clientHeight);
    void AcceptDialog();
    void CancelDialog();

    TDialogMode FMode;
    QString FPromptText;
    bool FPassword;
    bool FAccepted = false;
    QLineEdit *FEdit = nullptr;
    TPaintBox *FBtnOK = nullptr;
    TPaintBox *FBtnCancel = nullptr;
    TPaintBox *FBtnWinClose = nullptr;
    TPaintBox *FBorder = nullptr;
};

// Asks for one line of text. value, when not empty, is the field's starting text.
// Returns true when the user accepted, and only then writes the field's text (possibly
// empty) into value. With password every character shows as a bullet (U+2022).
[[nodiscard]] bool ShowInputDialog(const QString &caption, const QString &prompt, QString &value, bool password);

// Shows text with an OK button; returns when the dialog closes, however it was closed.
void ShowMessageDialog(const QString &caption, const QString &text);
