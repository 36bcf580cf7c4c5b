// The about window; see uAboutForm.h.
#include "uAboutForm.h"

#include "DialogParts.h"
#include "TPaintBox.h"
#include "uLocale.h"
#include "uTheme.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

namespace {
// The client area is 560 by 400 pixels, and every position below is measured from it: the close
// box sits at 560 - 36 = 524, and the title label is 560 - 84 = 476 wide so that it stops short of
// the close box.
constexpr int ClientWidth = 560;
constexpr int ClientHeight = 400;
constexpr int ButtonWidth = 120;
constexpr int ButtonHeight = 43;
} // namespace

// The whole window is built here, so it is complete before the caller runs exec.
TAboutForm::TAboutForm(QWidget *owner) : TBorderlessDialog(owner) {
    FormCreate();
}

void TAboutForm::FormCreate() {
    SetClientSize(ClientWidth, ClientHeight);
    QPalette background = palette();
    background.setColor(QPalette::Window, ThemePanel);
    setPalette(background);
    setAutoFillBackground(true);
    setFont(ThemeFont(ThemeFace, 10));

    const QString title = Translate(QStringLiteral("aboutTitle"));
    setWindowTitle(title);
    CreateDialogLabel(this, QRect(24, 18, ClientWidth - 84, 26), ThemeFont(ThemeFaceSemibold, 14), ThemeText, title,
                      false);
    FBtnClose = CreateCloseBox(this, QRect(ClientWidth - 36, 10, 28, 28), FBtnCloseHot);
    connect(FBtnClose, &TPaintBox::Clicked, this, &QDialog::close);
    SetCloseBox(FBtnClose);
    CreateSeparator(this, QRect(24, 52, ClientWidth - 48, 1), ThemeLine);

    FMemo = new QPlainTextEdit(this);
    // The memo starts below the separator at 64 and is 560 - 48 = 512 wide and 400 - 147 = 253
    // tall, so it ends at 317, which leaves 16 pixels above the OK button's top at 333.
    FMemo->setGeometry(24, 64, ClientWidth - 48, ClientHeight - 147);
    FMemo->setReadOnly(true);
    FMemo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    FMemo->setFrameShape(QFrame::NoFrame);
    FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The text wraps at the memo's own width, with no inner margin taken from it.
    FMemo->document()->setDocumentMargin(0);
    FMemo->setFont(ThemeFont(ThemeFace, 10));
    SetFontColor(FMemo, ThemeText);
    SetEditColor(FMemo, ThemePanel);
    // The built-in text separates its lines with CR LF; the memo wants bare line feeds.
    FMemo->setPlainText(AboutText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    // The button is centred at left (560 - 120) / 2 = 220, with its top at 400 - 43 - 24 = 333,
    // which leaves a 24-pixel margin below it.
    FBtnOK = CreateDialogButton(
        this, QRect((ClientWidth - ButtonWidth) / 2, ClientHeight - ButtonHeight - 24, ButtonWidth, ButtonHeight),
        QStringLiteral("ok"), FBtnHot);
    connect(FBtnOK, &TPaintBox::Clicked, this, &QDialog::close);
    FBorder = CreateDialogBorder(this);

    FMemo->setObjectName(QStringLiteral("FMemo"));
    FBtnOK->setObjectName(QStringLiteral("FBtnOK"));
    FBtnClose->setObjectName(QStringLiteral("FBtnClose"));

    PreviewKeysOfControls();
    CentreOnMainWindow();
}

// Enter, keypad Enter and Esc all close the window, like OK and the close box do. Returning false
// for any other key leaves that key to the focused control, so the keyboard can still select text
// in the memo.
bool TAboutForm::PreviewKey(QKeyEvent *event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter && event->key() != Qt::Key_Escape)
        return false;
    close();
    return true;
}

// The form lives on the stack: exec blocks until the window closes, and the form is destroyed when
// this function returns.
void ShowAboutForm(QWidget *owner) {
    TAboutForm form(owner);
    form.exec();
}
