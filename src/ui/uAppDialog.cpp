// The prompt and message dialog and the painters of its parts; see uAppDialog.h.
#include "uAppDialog.h"

#include "DialogParts.h"
#include "TBulletMaskStyle.h"
#include "TCanvas.h"
#include "TPaintBox.h"
#include "uTheme.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {
// The two client heights differ by mode, and the buttons' top is worked out from whichever height
// applies.
constexpr int ClientWidth = 480;
constexpr int MessageClientHeight = 215;
constexpr int InputClientHeight = 212;
constexpr int ButtonWidth = 120;
constexpr int ButtonHeight = 43;
constexpr int ButtonGap = 14;
constexpr int BottomMargin = 24;
} // namespace

// The constructor only stores the mode, the prompt and the password flag. BuildDialog must run
// before exec, because it creates every control.
TAppDialog::TAppDialog(TDialogMode Mode, const QString &PromptText, bool Password)
    : TBorderlessDialog(nullptr), FMode(Mode), FPromptText(PromptText), FPassword(Password) {}

// FAccepted is reset first, so the result counts as cancelled until OK or Enter calls
// AcceptDialog.
void TAppDialog::BuildDialog(const QString &Caption) {
    FAccepted = false;
    setWindowTitle(Caption);
    QPalette background = palette();
    background.setColor(QPalette::Window, ThemePanel);
    setPalette(background);
    setAutoFillBackground(true);
    setFont(ThemeFont(ThemeFace, 10));

    CreateDialogLabel(this, QRect(24, 18, 396, 24), ThemeFont(ThemeFaceSemibold, 13), ThemeText, Caption, false);
    FBtnWinClose = CreateCloseBox(this, QRect(444, 10, 28, 28), FBtnWinCloseHot);
    connect(FBtnWinClose, &TPaintBox::Clicked, this, &TAppDialog::CancelDialog);
    SetCloseBox(FBtnWinClose);
    CreateSeparator(this, QRect(24, 50, 432, 1), ThemeLine);

    const bool message = FMode == dmMessage;
    // A message gets a 52-pixel label in the main text colour so that wrapped lines fit. A prompt
    // is a 20-pixel muted line above the edit field at 88.
    CreateDialogLabel(this, QRect(24, 60, 432, message ? 52 : 20), ThemeFont(ThemeFace, 10),
                      message ? ThemeText : ThemeMutedText, FPromptText, true);

    const int clientHeight = message ? MessageClientHeight : InputClientHeight;
    SetClientSize(ClientWidth, clientHeight);
    // Message: 215 - 43 - 24 = 148. Input: 212 - 43 - 24 = 145.
    const int buttonTop = clientHeight - ButtonHeight - BottomMargin;
    if (message) {
        // A lone OK is centred at (480 - 120) / 2 = 180.
        FBtnOK = CreateDialogButton(this, QRect((ClientWidth - ButtonWidth) / 2, buttonTop, ButtonWidth, ButtonHeight),
                                    QStringLiteral("ok"), FBtnOKHot);
    } else {
        FEdit = new QLineEdit(this);
        FEdit->setGeometry(24, 88, 432, 36);
        FEdit->setFrame(false);
        FEdit->setFont(ThemeFont(ThemeFace, 11));
        SetFontColor(FEdit, ThemeText);
        SetEditColor(FEdit, ThemeBackground);
        // A password field draws its characters with the bullet style and the Password echo mode.
        if (FPassword) {
            FEdit->setStyle(TBulletMaskStyle::Instance());
            FEdit->setEchoMode(QLineEdit::Password);
        }
        CreateSeparator(this, QRect(24, 124, 432, 1), ThemeOutline);

        // The pair is centred as one block: (480 - 240 - 14) / 2 = 113 for OK, and Cancel at 113 +
        // 120 + 14 = 247, which ends at 367.
        const int okLeft = (ClientWidth - 2 * ButtonWidth - ButtonGap) / 2;
        FBtnOK = CreateDialogButton(this, QRect(okLeft, buttonTop, ButtonWidth, ButtonHeight), QStringLiteral("ok"),
                                    FBtnOKHot);
        FBtnCancel =
            CreateDialogButton(this, QRect(okLeft + ButtonWidth + ButtonGap, buttonTop, ButtonWidth, ButtonHeight),
                               QStringLiteral("cancel"), FBtnCancelHot);
        connect(FBtnCancel, &TPaintBox::Clicked, this, &TAppDialog::CancelDialog);
        // Focus goes to the field, so typing reaches it without a click.
        FEdit->setFocus();
    }
    connect(FBtnOK, &TPaintBox::Clicked, this, &TAppDialog::AcceptDialog);
    FBorder = CreateDialogBorder(this);

    // Names let the program's tests find the parts of a running dialog.
    FBtnWinClose->setObjectName(QStringLiteral("FBtnWinClose"));
    FBtnOK->setObjectName(QStringLiteral("FBtnOK"));
    // Only input mode creates FBtnCancel and FEdit, so both are checked before they are named.
    if (FBtnCancel)
        FBtnCancel->setObjectName(QStringLiteral("FBtnCancel"));
    if (FEdit)
        FEdit->setObjectName(QStringLiteral("FEdit"));

    PreviewKeysOfControls();
    CentreOnMainWindow();
}

// In message mode there is no field, and the text is empty.
QString TAppDialog::FieldText() const {
    return FEdit ? FEdit->text() : QString();
}

void TAppDialog::SetFieldText(const QString &text) {
    if (FEdit)
        FEdit->setText(text);
}

// Enter accepts in both modes; in input mode that keeps whatever the field holds.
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

// FAccepted is set before done ends exec, so Accepted() reads the result once exec has returned.
void TAppDialog::AcceptDialog() {
    FAccepted = true;
    done(QDialog::Accepted);
}

void TAppDialog::CancelDialog() {
    FAccepted = false;
    done(QDialog::Rejected);
}

// Value is both input and output: a non-empty Value prefills the field, and Value is overwritten
// only on accept, so a cancel leaves it as it was.
bool ShowInputDialog(const QString &Caption, const QString &Prompt, QString &Value, bool Password) {
    TAppDialog dialog(dmInput, Prompt, Password);
    dialog.BuildDialog(Caption);
    if (!Value.isEmpty())
        dialog.SetFieldText(Value);
    dialog.exec();
    if (dialog.Accepted())
        Value = dialog.FieldText();
    return dialog.Accepted();
}

// The caller learns nothing: OK, Esc and the close box all just end the dialog.
void ShowMessageDialog(const QString &Caption, const QString &Text) {
    TAppDialog dialog(dmMessage, Text, false);
    dialog.BuildDialog(Caption);
    dialog.exec();
}

void DrawDialogButton(TCanvas &Canvas, QSize Box, bool Hot, const QString &Text) {
    // A hot button is filled with the accent colour, the others with the control colour.
    Canvas.Brush.Color = Hot ? ThemeAccent : ThemeControl;
    Canvas.Pen.Color = ThemeOutline;
    Canvas.Pen.Width = 1;
    // At 43 pixels of height the 50 x 50 corners round the ends fully.
    Canvas.RoundRect(0, 0, Box.width(), Box.height(), 50, 50);
    Canvas.Font = ThemeFont(ThemeFaceSemibold, 11);
    Canvas.FontColor = ThemeText;
    Canvas.TextRect(QRect(QPoint(0, 0), Box), Text, Qt::AlignCenter);
}

void DrawCloseBox(TCanvas &Canvas, QSize Box, bool Hot) {
    Canvas.Brush.Color = Hot ? ThemeAccent : ThemePanel;
    Canvas.FillRect(0, 0, Box.width(), Box.height());
    Canvas.Pen.Color = ThemeMutedText;
    Canvas.Pen.Width = 1;
    // The cross is 10 pixels wide and 9 tall around the centre. For a 28-pixel box, cx = cy = 14,
    // so the lines run from 9,10 to 19,19 and from 19,10 to 9,19.
    const int cx = Box.width() / 2;
    const int cy = Box.height() / 2;
    Canvas.Line(cx - 5, cy - 4, cx + 5, cy + 5);
    Canvas.Line(cx + 5, cy - 4, cx - 5, cy + 5);
}

void DrawDialogBorder(TCanvas &Canvas, QSize Client) {
    // With the brush cleared, only the one-pixel accent outline is drawn, and nothing under it is
    // filled.
    Canvas.Brush.Clear = true;
    Canvas.Pen.Color = ThemeAccent;
    Canvas.Pen.Width = 1;
    Canvas.Rectangle(0, 0, Client.width(), Client.height());
}
