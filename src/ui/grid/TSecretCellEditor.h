// The in-place editor of the column that holds secrets. It edits like any line editor,
// but a screen reader learns nothing of its text: not the text, not a typed character,
// not the caret (see AccessibleEntryGrid.h and AccessibleSecrets.h).
#pragma once

#include <QLineEdit>

class TSecretCellEditor : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
};
