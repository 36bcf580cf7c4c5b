// One item of a pop-up menu that is never shown itself: the item carries a command's
// caption, enabled state and click handler for a custom-drawn menu to show and run.
#pragma once

#include <QString>

#include <functional>

struct TMenuItem {
    QString Caption;
    bool Enabled = true;
    std::function<void()> OnClick;
    // What a screen reader says for the item, when not its caption.
    QString SpokenName;

    void Click() const {
        if (OnClick)
            OnClick();
    }
};
