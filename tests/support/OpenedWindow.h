// The main window opened on the vault of a test folder as a user opens it: the passphrase
// typed into the prompt, the window shown and active. A window that cannot open ends the
// test run, as a fixture that cannot be set up does.
#pragma once

#include "ModalAnswerer.h"
#include "VaultFolder.h"
#include "uMainForm.h"

#include <QSize>
#include <QTest>

#include <memory>

inline std::unique_ptr<TMainForm> OpenWindowOnVault(const VaultFolder &folder, ModalAnswerer &answerer,
                                                    QSize size = {}) {
    answerer.SetSteps({ModalAnswerer::Type(Passphrase)});
    auto form = std::make_unique<TMainForm>(folder.Path(), folder.Path());
    if (!form->StartupOk())
        qFatal("the test vault did not open");
    if (size.isValid())
        form->resize(size);
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        qFatal("the window did not become active");
    return form;
}
