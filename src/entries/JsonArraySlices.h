// Splits the text of a JSON array into runs of its elements at the top-level commas,
// without parsing the elements, so that a large array can be parsed a run at a time.
#pragma once

#include <QByteArrayView>
#include <QList>

// The runs of at most elementsPerRun elements of the array that json holds (optionally
// after and before JSON whitespace), each without its brackets and the commas around it.
// Empty when json is not such an array as this scan can tell, also when a run would be
// empty (a trailing or doubled comma, an empty array): the caller then parses the whole
// text, which says what is wrong with it. Elements are not checked here.
[[nodiscard]] QList<QByteArrayView> JsonArraySlices(QByteArrayView json, int elementsPerRun);
