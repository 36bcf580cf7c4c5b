// Runs the data folder decision in a process of its own, so that a test can run it as
// another user: arguments OPTION VARIABLE PROGRAM_FOLDER USER_DATA_FOLDER (empty when
// not given); prints the decided folder and the error, one line each.
#include "DataFolder.h"

#include <QFile>

#include <cstdio>

int main(int argc, char *argv[]) {
    if (argc != 5)
        return 2;
    const DataFolder decided =
        DecideDataFolder(DataFolderSources{QFile::decodeName(argv[1]), QFile::decodeName(argv[2]),
                                           QFile::decodeName(argv[3]), QFile::decodeName(argv[4])});
    std::printf("%s\n%s\n", QFile::encodeName(decided.FPath).constData(), decided.FError.toUtf8().constData());
    return 0;
}
