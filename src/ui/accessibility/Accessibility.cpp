// The program's accessible interfaces; see Accessibility.h.
#include "Accessibility.h"

#include "AccessibleCommand.h"
#include "AccessibleEntryGrid.h"
#include "AccessiblePopupList.h"
#include "AccessibleTree.h"
#include "AccessibleUpdates.h"
#include "TAnnouncement.h"
#include "TBorderlessDialog.h"
#include "TEntryGrid.h"
#include "TLanguageSelector.h"
#include "TPanel.h"
#include "TPopupList.h"
#include "TSecretCellEditor.h"
#include "TSpeedButton.h"
#include "TStatusText.h"
#include "uMainForm.h"

namespace {

// Picks the interface from the widget's class, testing the casts in this order, and the first cast
// that succeeds wins, so a class that derives from a later type in the list must be tested before
// it. Toolbar buttons get a press that clicks and their shortcut hint, while paint boxes get a
// press and no shortcut. Any other widget gets nullptr, which leaves it to Qt's own interfaces.
QAccessibleInterface *PaintedControlInterface(QWidget *widget) {
    if (auto *button = qobject_cast<TSpeedButton *>(widget))
        return new TAccessibleCommand(
            button, [button] { button->click(); }, [button] { return button->ShortcutHint(); });
    if (auto *selector = qobject_cast<TLanguageSelector *>(widget))
        return new TAccessibleLanguageSelector(selector);
    if (auto *popup = qobject_cast<TPopupList *>(widget))
        return new TAccessiblePopupList(popup);
    if (auto *box = qobject_cast<TPaintBox *>(widget))
        return new TAccessibleCommand(box, [box] { box->Click(); });
    // Status texts and announcements keep Qt's plain widget interface but report a role of their
    // own, with no press action.
    if (qobject_cast<TStatusText *>(widget))
        return new QAccessibleWidget(widget, QAccessible::StatusBar);
    if (qobject_cast<TAnnouncement *>(widget))
        return new QAccessibleWidget(widget, QAccessible::Notification);
    if (auto *grid = qobject_cast<TEntryGrid *>(widget))
        return new TAccessibleEntryGrid(grid);
    if (auto *editor = qobject_cast<TSecretCellEditor *>(widget))
        return new TAccessibleSecretEditor(editor);
    // The main form, the borderless dialogs and the panels list only their spoken children (see
    // AccessibleTree.h), as a window, a dialog or a pane.
    if (qobject_cast<TMainForm *>(widget))
        return new TAccessibleContainer(widget, QAccessible::Window);
    if (qobject_cast<TBorderlessDialog *>(widget))
        return new TAccessibleContainer(widget, QAccessible::Dialog);
    if (qobject_cast<TPanel *>(widget))
        return new TAccessibleContainer(widget, QAccessible::Pane);
    return nullptr;
}

QAccessibleInterface *KeyhavenInterfaceFactory(const QString &className, QObject *object) {
    // Asked once per class up the object's hierarchy: answered for its own class only,
    // so that the rest of the widgets keep Qt's interfaces.
    auto *widget = qobject_cast<QWidget *>(object);
    // A non-widget object gets nullptr, and so does a call made with a base class's name; Qt then
    // goes on to its other factories.
    if (!widget || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    return PaintedControlInterface(widget);
}

} // namespace

void InstallAccessibility() {
    // The static's initializer runs once, so both installs happen once however often this is
    // called. A second installUpdateHandler would make NextHandler the filter itself. Forward
    // would then hand each event back to FilteredUpdate, which forwards again without end.
    static const bool installed = [] {
        QAccessible::installFactory(KeyhavenInterfaceFactory);
        InstallUpdateFilter();
        return true;
    }();
    // The variable exists only to hold the once-run initializer, and this keeps the compiler from
    // warning that it is unused.
    Q_UNUSED(installed);
}
