// Every accessibility event passes here on its way to the screen reader: what a secret
// field may not tell is held back (AccessibleSecrets.h), so is what a grid editor's text
// does before its focus is told or after it lost it, and Qt's word that the entry grid
// took the focus is told as its focused cell taking it. Qt names the grid widget after
// the grid has named the cell, so a screen reader would end on the table and never say
// which cell has the focus.
#pragma once

class QAccessibleEvent;
class TEntryGrid;

// Whether the event tells a change of text, selection or caret of a grid's editor that
// is still opening (see TEntryGrid::EditorOpening) or has lost the focus: a screen reader
// would take the editor's giving up its selection or emptying as done in the field it
// has just left.
[[nodiscard]] bool IsUnfocusedEditorText(const QAccessibleEvent &event);
// The grid whose focus the event tells without naming a cell, or nullptr.
[[nodiscard]] TEntryGrid *GridFocusWithoutCell(const QAccessibleEvent &event);
// Installs the filter before the screen reader (or an update handler installed before).
void InstallUpdateFilter();
