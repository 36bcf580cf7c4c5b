// One entry of the vault as a plain record: the element of the sort's working list and
// of a document being read. All four texts are free text, never trimmed or checked.
#pragma once

#include <QString>

struct TRowData {
    QString Name;
    QString Login;
    QString Password;
    QString Updated;
};
