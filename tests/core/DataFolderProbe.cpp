// Runs the data folder decision in a process of its own, so that a test can run it as
// another user: arguments OPTION VARIABLE PROGRAM_FOLDER USER_DATA_FOLDER (empty when
// not given) and INSTALLED ("installed" or empty); prints the decided folder and the
// error, one line each.
#include "DataFolder.h"

#include <QFile>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[]) {
    if (argc != 6)
        return 2;
    const DataFolder decided = DecideDataFolder(
        DataFolderSources{QFile::decodeName(argv[1]), QFile::decodeName(argv[2]), QFile::decodeName(argv[3]),
                          QFile::decodeName(argv[4]), std::strcmp(argv[5], "installed") == 0});
    std::printf("%s\n%s\n", QFile::encodeName(decided.FPath).constData(), decided.FError.toUtf8().constData());
    return 0;
}
