// What a merge brought, told to the user in the current language: the entries that came
// from the other side, those it removed and those kept twice, each by Site and Login.
#pragma once

#include "EntryListMerge.h"

#include <QString>

// A lead line, then a block for each part of the report that holds entries.
[[nodiscard]] QString MergeReportText(const QString &lead, const EntryMergeReport &report);
