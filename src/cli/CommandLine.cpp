// Parsing keyhaven-vault's arguments and running the chosen command.
#include "CommandLine.h"

#include "CommandResult.h"
#include "DataFolder.h"
#include "VaultCommands.h"

#include <QFile>

namespace {

const QByteArray Usage = "usage: keyhaven-vault COMMAND ARGUMENTS\n"
                         "  verify VAULT            check the vault and that it holds an entry document; print OK\n"
                         "  export VAULT            print the stored entry document, byte for byte\n"
                         "  import VAULT DOCUMENT   store the entries of DOCUMENT in VAULT (created if missing)\n"
                         "  passwd VAULT            change the master passphrase\n"
                         "  list VAULT              print Site and Login of every entry, separated by a tab\n"
                         "  show VAULT SITE         print the password of the first entry whose Site is SITE\n"
                         "Passphrases are asked for on the terminal, or read one line each from standard input.\n"
                         "The window (keyhaven) keeps vault.dat in this folder unless --data-dir DIR or\n"
                         "KEYHAVEN_DATA_DIR names another:\n";

// The usage, ending with the window's data folder on a line of its own, so that a
// script finds the window's vault. Nothing is created to find it.
QByteArray UsageText() {
    const QString dataFolder = ChooseDataFolder(ProcessDataFolderSources(QString(), ExecutableFolder()));
    return Usage + QFile::encodeName(dataFolder) + '\n';
}

enum class Command { Verify, Export, Import, Passwd, List, Show };

struct CommandForm {
    const char *name;
    Command command;
    qsizetype operandCount;
};

constexpr CommandForm CommandForms[] = {
    {"verify", Command::Verify, 1}, {"export", Command::Export, 1}, {"import", Command::Import, 2},
    {"passwd", Command::Passwd, 1}, {"list", Command::List, 1},     {"show", Command::Show, 2},
};

// The bytes with every one outside printable ASCII written as \xHH, so a message can
// name an argument whatever it holds.
QString PrintableBytes(const QByteArray &bytes) {
    QString printable;
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (code >= 0x20 && code < 0x7F)
            printable += QLatin1Char(byte);
        else
            printable += QStringLiteral("\\x") + QString::number(code, 16).toUpper().rightJustified(2, u'0');
    }
    return printable;
}

// A file name as the file functions take it. Qt's decoding turns every byte that is not
// UTF-8 into U+FFFD, so two such names would name one file: those are refused.
bool DecodePath(Console &console, const QByteArray &bytes, QString &path) {
    path = QFile::decodeName(bytes);
    if (QFile::encodeName(path) == bytes)
        return true;
    console.PrintError(
        QStringLiteral("Cannot use the file name \"%1\": it is not valid UTF-8.").arg(PrintableBytes(bytes)));
    return false;
}

bool DecodeText(Console &console, const QByteArray &bytes, QString &text) {
    text = QString::fromUtf8(bytes);
    if (text.toUtf8() == bytes)
        return true;
    console.PrintError(QStringLiteral("Cannot use \"%1\": it is not valid UTF-8.").arg(PrintableBytes(bytes)));
    return false;
}

const CommandForm *FindForm(const QList<QByteArray> &arguments) {
    for (const CommandForm &form : CommandForms) {
        if (arguments.value(0) == form.name && arguments.size() - 1 == form.operandCount)
            return &form;
    }
    return nullptr;
}

} // namespace

ExitCode RunCommandLine(const QList<QByteArray> &arguments, Console &console) {
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h"))
        return Succeed(console, UsageText()); // asked for: the usage is the result
    const CommandForm *form = FindForm(arguments);
    if (!form) {
        console.WriteError(UsageText());
        return ExitUsage;
    }
    QString vaultPath;
    QString second; // the document's path, or the Site
    if (!DecodePath(console, arguments[1], vaultPath))
        return ExitUsage;
    if (form->command == Command::Import && !DecodePath(console, arguments[2], second))
        return ExitUsage;
    if (form->command == Command::Show && !DecodeText(console, arguments[2], second))
        return ExitUsage;

    switch (form->command) {
    case Command::Verify:
        return RunVerify(console, vaultPath);
    case Command::Export:
        return RunExport(console, vaultPath);
    case Command::Import:
        return RunImport(console, vaultPath, second);
    case Command::Passwd:
        return RunPasswd(console, vaultPath);
    case Command::List:
        return RunList(console, vaultPath);
    case Command::Show:
        return RunShow(console, vaultPath, second);
    }
    return ExitUsage;
}
