// keyhaven's command line: --data-dir DIR, and --help and --version, which the program
// answers before it contacts any window system, so that they work without a display.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct WindowArguments {
    enum class Request { Run, Help, Version, Refused };
    Request What = Request::Run;
    QString DataDir;    // --data-dir's value; empty when not given
    QString RefusedWhy; // what is wrong with the arguments, for Refused
};

// The arguments with the program's name first, as QCoreApplication::arguments() gives
// them. Help and Version win over anything wrong elsewhere on the line: before the
// application object exists, Qt's own options (-platform ...) are still in it.
[[nodiscard]] WindowArguments ParseWindowArguments(const QStringList &arguments);
[[nodiscard]] QByteArray WindowUsage();
[[nodiscard]] QByteArray WindowVersion();
