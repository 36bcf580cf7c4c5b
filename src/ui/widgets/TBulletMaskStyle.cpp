// Bullet masking of password fields; see TBulletMaskStyle.h.
#include "TBulletMaskStyle.h"

#include <QApplication>

TBulletMaskStyle *TBulletMaskStyle::Instance() {
    // The function-local static creates the style once, on the first call. Parenting it to qApp
    // lets the application delete it, which requires the application to exist before that first
    // call.
    static TBulletMaskStyle *style = [] {
        auto *created = new TBulletMaskStyle;
        created->setParent(qApp);
        return created;
    }();
    return style;
}

int TBulletMaskStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                                QStyleHintReturn *returnData) const {
    switch (hint) {
    case SH_LineEdit_PasswordCharacter:
        return 0x2022;
    case SH_LineEdit_PasswordMaskDelay:
        // A zero mask delay means the last typed character is masked at once rather than shown
        // briefly.
        return 0;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}
