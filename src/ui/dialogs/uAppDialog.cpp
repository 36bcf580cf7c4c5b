// The prompt and message dialog and the painters of its parts; see uAppDialog.h.
#include "uAppDialog.h"

#include "DialogParts.h"
#include "TBulletMaskStyle.h"
#include "TCanvas.h"
#include "TPaintBox.h"
#include "uLocale.h"
#include "uTheme.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {
// An input dialog has a fixed height, while a message's height grows with its text through
// MessageExtraHeight.
constexpr int InputClientHeight = 212;
constexpr QRect PromptBounds{24, 60, 432, 20};
} // namespace

// Nothing is built here. BuildDialog must run before the dialog is shown.
TAppDialog::TAppDialog(TDialogMode mode, const QString &promptText, bool password)
    : TBorderlessDialog(nullptr), FMode(mode), FPromptText(promptText), FPassword(password) {}

// FAccepted is reset first, so only a later AcceptDialog makes Accepted return true. A message
// gets centred text and a lone OK button; an input dialog gets a prompt, a field, and OK with
// Cancel.
void TAppDialog::BuildDialog(const QString &caption) {
    FAccepted = false;
    const bool message = FMode == dmMessage;
    const int clientHeight = message ? MessageClientHeight + MessageExtraHeight(FPromptText) : InputClientHeight;
    const TFrameParts frame = BuildFrame(QSize(MessageClientWidth, clientHeight), caption, 24, 13, 50);
    FBtnWinClose = frame.FCloseBox;
    FBorder = frame.FBorder;
    connect(FBtnWinClose, &TPaintBox::clicked, this, &TAppDialog::CancelDialog);

    if (message) {
        CreateMessageText(this, FPromptText);
    } else {
        CreateDialogLabel(this, PromptBounds, ThemeFont(ThemeFace, 10), ThemeMutedText, FPromptText, true, 1);
        BuildField();
    }
    BuildButtons(clientHeight);

    // Names let the program's tests find the parts of a running dialog.
    FBtnWinClose->setObjectName(QStringLiteral("FBtnWinClose"));
    FBtnOK->setObjectName(QStringLiteral("FBtnOK"));
    // In a message FBtnCancel and FEdit stay null, so each use of them is guarded.
    if (FBtnCancel)
        FBtnCancel->setObjectName(QStringLiteral("FBtnCancel"));
    if (FEdit)
        FEdit->setObjectName(QStringLiteral("FEdit"));

    // Tab goes from the field to OK, Cancel and the close box; a message starts on OK.
    if (FEdit)
        setTabOrder(FEdit, FBtnOK);
    else
        FBtnOK->setFocus();
    if (FBtnCancel)
        setTabOrder(FBtnOK, FBtnCancel);
    setTabOrder(FBtnCancel ? FBtnCancel : FBtnOK, FBtnWinClose);

    // This is called after every control exists, so all of them get the key filter.
    PreviewKeysOfControls();
    CentreOnMainWindow();
}

// The field spans y 88 to 124, and the separator drawn at y 124 serves as its underline, since the
// field itself has no frame.
void TAppDialog::BuildField() {
    FEdit = new QLineEdit(this);
    FEdit->setGeometry(24, 88, 432, 36);
    FEdit->setFrame(false);
    // The prompt above the field names it, as a label would.
    FEdit->setAccessibleName(FPromptText);
    FEdit->setFont(ThemeFont(ThemeFace, 11));
    SetFontColor(FEdit, ThemeText);
    SetEditColor(FEdit, ThemeBackground);
    // The style is set before the echo mode so that the masked characters are drawn through
    // TBulletMaskStyle.
    if (FPassword) {
        FEdit->setStyle(TBulletMaskStyle::Instance());
        FEdit->setEchoMode(QLineEdit::Password);
    }
    CreateSeparator(this, QRect(24, 124, 432, 1), ThemeOutline);
    FEdit->setFocus();
}

// The pair's left edge is (width - 2B - G)/2 and Cancel starts at okLeft + B + G, so the two
// buttons together are centred, just as a lone OK is.
void TAppDialog::BuildButtons(int clientHeight) {
    const bool message = FMode == dmMessage;
    const int top = clientHeight - DialogButtonHeight - DialogBottomMargin;
    // A message's OK is centred alone; OK and Cancel are centred as a pair.
    const int okLeft = message ? (MessageClientWidth - DialogButtonWidth) / 2
                               : (MessageClientWidth - 2 * DialogButtonWidth - DialogButtonGap) / 2;
    FBtnOK = CreateClickableBox(this, QRect(okLeft, top, DialogButtonWidth, DialogButtonHeight));
    SetDialogButtonPainter(FBtnOK, [] { return Translate(QStringLiteral("ok")); });
    FBtnOK->setAccessibleName(Translate(QStringLiteral("ok")));
    connect(FBtnOK, &TPaintBox::clicked, this, &TAppDialog::AcceptDialog);
    if (message)
        return;

    FBtnCancel = CreateClickableBox(
        this, QRect(okLeft + DialogButtonWidth + DialogButtonGap, top, DialogButtonWidth, DialogButtonHeight));
    SetDialogButtonPainter(FBtnCancel, [] { return Translate(QStringLiteral("cancel")); });
    FBtnCancel->setAccessibleName(Translate(QStringLiteral("cancel")));
    connect(FBtnCancel, &TPaintBox::clicked, this, &TAppDialog::CancelDialog);
}

// A message has no field, so this returns an empty string.
QString TAppDialog::FieldText() const {
    return FEdit ? FEdit->text() : QString();
}

void TAppDialog::SetFieldText(const QString &text) {
    if (FEdit)
        FEdit->setText(text);
}

// Return and Enter accept only when they reach here. When OK, Cancel or the close box has the
// focus, eventFilter has already clicked that box.
bool TAppDialog::PreviewKey(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        AcceptDialog();
        return true;
    case Qt::Key_Escape:
        // A message has nothing to cancel: Esc dismisses it like OK.
        if (FMode == dmMessage)
            AcceptDialog();
        else
            CancelDialog();
        return true;
    default:
        return false;
    }
}

// The flag is set before done so that Accepted is already true once exec returns.
void TAppDialog::AcceptDialog() {
    FAccepted = true;
    done(QDialog::Accepted);
}

void TAppDialog::CancelDialog() {
    FAccepted = false;
    done(QDialog::Rejected);
}

// An empty value leaves the field blank. value is written only when the user accepted, so a
// cancelled dialog leaves it exactly as the caller passed it.
bool ShowInputDialog(const QString &caption, const QString &prompt, QString &value, bool password) {
    TAppDialog dialog(dmInput, prompt, password);
    dialog.BuildDialog(caption);
    if (!value.isEmpty())
        dialog.SetFieldText(value);
    dialog.exec();
    if (dialog.Accepted())
        value = dialog.FieldText();
    return dialog.Accepted();
}

// In message mode Esc, Enter, OK and the close box all close the dialog, and no result is
// returned.
void ShowMessageDialog(const QString &caption, const QString &text) {
    TAppDialog dialog(dmMessage, text, false);
    dialog.BuildDialog(caption);
    dialog.exec();
}
