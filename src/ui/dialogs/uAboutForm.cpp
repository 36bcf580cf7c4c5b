// The about window; see uAboutForm.h.
#include "uAboutForm.h"

#include "DialogParts.h"
#include "TPaintBox.h"
#include "uAppDialog.h"
#include "uLocale.h"
#include "uTheme.h"

#include <QDir>
#include <QKeyEvent>
#include <QPlainTextEdit>

namespace {
constexpr int ClientWidth = 560;
constexpr int ClientHeight = 400;
constexpr int ButtonWidth = 120;
constexpr int ButtonHeight = 43;
} // namespace

TAboutForm::TAboutForm(QWidget *owner, const QString &vaultPath) : TBorderlessDialog(owner) {
    FormCreate(vaultPath);
}

void TAboutForm::FormCreate(const QString &vaultPath) {
    const TFrameParts frame =
        BuildFrame(QSize(ClientWidth, ClientHeight), Translate(QStringLiteral("aboutTitle")), 26, 14, 52);
    FBtnClose = frame.FCloseBox;
    FBorder = frame.FBorder;
    connect(FBtnClose, &TPaintBox::clicked, this, &QDialog::close);

    FMemo = new QPlainTextEdit(this);
    FMemo->setGeometry(24, 64, ClientWidth - 48, ClientHeight - 147);
    FMemo->setReadOnly(true);
    FMemo->setAccessibleName(Translate(QStringLiteral("aboutTitle")));
    // Read-only text shows no caret.
    FMemo->setCursorWidth(0);
    FMemo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    FMemo->setFrameShape(QFrame::NoFrame);
    FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A long path has no spaces to wrap at.
    FMemo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The text wraps at the memo's own width, with no inner margin taken from it.
    FMemo->document()->setDocumentMargin(0);
    FMemo->setFont(ThemeFont(ThemeFace, 10));
    SetFontColor(FMemo, ThemeText);
    SetEditColor(FMemo, ThemePanel);
    // The built-in text separates its lines with CR LF; the memo wants bare line feeds.
    FMemo->setPlainText(
        AboutText(QDir::toNativeSeparators(vaultPath)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    FBtnOK = CreateClickableBox(
        this, QRect((ClientWidth - ButtonWidth) / 2, ClientHeight - ButtonHeight - 24, ButtonWidth, ButtonHeight));
    SetDialogButtonPainter(FBtnOK, [] { return Translate(QStringLiteral("ok")); });
    FBtnOK->setAccessibleName(Translate(QStringLiteral("ok")));
    connect(FBtnOK, &TPaintBox::clicked, this, &QDialog::close);

    FMemo->setObjectName(QStringLiteral("FMemo"));
    FBtnOK->setObjectName(QStringLiteral("FBtnOK"));
    FBtnClose->setObjectName(QStringLiteral("FBtnClose"));

    // The text is selected with the pointer; the keyboard goes between OK and the close box.
    FMemo->setFocusPolicy(Qt::ClickFocus);
    FBtnOK->setFocus();
    setTabOrder(FBtnOK, FBtnClose);

    PreviewKeysOfControls();
    CentreOnMainWindow();
}

bool TAboutForm::PreviewKey(QKeyEvent *event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter && event->key() != Qt::Key_Escape)
        return false;
    close();
    return true;
}

void ShowAboutForm(QWidget *owner, const QString &vaultPath) {
    TAboutForm form(owner, vaultPath);
    form.exec();
}
