// What a merge brought, in words; see MergeReportText.h.
#include "MergeReportText.h"

#include "uLocale.h"

namespace {

// Gives Site alone when Login is empty, Login alone when Site is empty, otherwise both joined by a
// dash, as "mail – ann".
QString LabelText(const EntryLabel &label) {
    if (label.Login.isEmpty())
        return label.Site;
    if (label.Site.isEmpty())
        return label.Login;
    return label.Site + QStringLiteral(" \u2013 ") + label.Login;
}

// An empty list adds nothing, not even its heading; each label goes on its own indented line under
// a blank-line gap.
void AddBlock(QString &text, const QString &headingKey, const QList<EntryLabel> &labels) {
    if (labels.isEmpty())
        return;
    text += QStringLiteral("\n\n") + Translate(headingKey);
    for (const EntryLabel &label : labels)
        text += QStringLiteral("\n  ") + LabelText(label);
}

} // namespace

// The blocks always come in this order after the lead.
QString MergeReportText(const QString &lead, const EntryMergeReport &report) {
    QString text = lead;
    AddBlock(text, QStringLiteral("mergeFromOther"), report.FromOther);
    AddBlock(text, QStringLiteral("mergeRemovedByOther"), report.RemovedByOther);
    AddBlock(text, QStringLiteral("mergeKeptTwice"), report.KeptTwice);
    return text;
}
