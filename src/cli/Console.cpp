// The standard streams as keyhaven-vault's commands use them.
#include "Console.h"

#include "VisibleText.h"

void Console::PrintError(const QString &text) {
    WriteError(QString(VisibleText(text) + u'\n').toUtf8());
}

void Console::PrintPrompt(const QString &text) {
    WriteError(text.toUtf8());
}
