// Times the main window's grid operations on one vault; see EntryWindowProbe.h.
#include "EntryWindowProbe.h"

#include "TEntryGrid.h"
#include "TFindField.h"
#include "uMainForm.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int SortRuns = 5;
constexpr int PageDownPresses = 60;
constexpr int RepaintRuns = 20;
constexpr int SaveRuns = 5;
constexpr int FindRuns = 3;
// Typed into the find field, then taken back key by key: four digits find a few of the
// generated Sites among many.
const QString FindText = QStringLiteral("0042");

double Median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[samples.size() / 2];
}

double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The CPU time the window's thread spends on the action and the events it posted (the
// repaint among them), in milliseconds: on a machine shared with other work, the time
// on the clock would measure the neighbours too.
double TimeWithEvents(const std::function<void()> &action) {
    const double start = ThreadCpuMs();
    action();
    QCoreApplication::processEvents();
    return ThreadCpuMs() - start;
}

// Types the passphrase into the prompt as soon as it is shown.
class PromptAnswerer : public QObject {
public:
    explicit PromptAnswerer(QString passphrase) : FPassphrase(std::move(passphrase)) {
        FTimer.setInterval(5);
        connect(&FTimer, &QTimer::timeout, this, &PromptAnswerer::Poll);
        FTimer.start();
    }

private:
    void Poll() {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        auto *field = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("FEdit")) : nullptr;
        if (!field || !dialog->isVisible())
            return;
        FTimer.stop();
        field->setText(FPassphrase);
        QTest::keyClick(field, Qt::Key_Return);
    }

    QString FPassphrase;
    QTimer FTimer;
};

double SortMs(TEntryGrid &grid) {
    std::vector<double> samples;
    for (int run = 0; run < SortRuns; ++run) {
        // Login, then Site, and so on: each click reorders every entry.
        const int col = run % 2 == 0 ? TEntryTable::LoginColumn : TEntryTable::NameColumn;
        const QPoint header = grid.CellRect(col, 0).center();
        samples.push_back(TimeWithEvents([&] { QTest::mouseClick(&grid, Qt::LeftButton, {}, header); }));
    }
    return Median(samples);
}

double PageDownMs(TEntryGrid &grid) {
    std::vector<double> samples;
    grid.FocusCell(TEntryTable::NameColumn, TEntryTable::FixedRows);
    QCoreApplication::processEvents();
    for (int press = 0; press < PageDownPresses; ++press) {
        // A small table is paged through many times over; going back is not timed.
        if (grid.Row() >= grid.Table().LastFocusRow()) {
            grid.FocusCell(TEntryTable::NameColumn, TEntryTable::FixedRows);
            QCoreApplication::processEvents();
        }
        samples.push_back(TimeWithEvents([&] { QTest::keyClick(&grid, Qt::Key_PageDown); }));
    }
    return Median(samples);
}

double RepaintMs(TEntryGrid &grid) {
    std::vector<double> samples;
    for (int run = 0; run < RepaintRuns; ++run)
        samples.push_back(TimeWithEvents([&] { grid.repaint(); }));
    return Median(samples);
}

// Each key typed into the find field and each Backspace after them: the median key and
// the slowest one.
void FindKeyMs(TMainForm &form, double &medianMs, double &maxMs) {
    auto *field = form.findChild<TFindField *>(QStringLiteral("FFindField"));
    field->setFocus();
    std::vector<double> samples;
    for (int run = 0; run < FindRuns; ++run) {
        for (const QChar key : FindText)
            samples.push_back(TimeWithEvents([&] { QTest::keyClicks(field, QString(key)); }));
        for (qsizetype typed = 0; typed < FindText.size(); ++typed)
            samples.push_back(TimeWithEvents([&] { QTest::keyClick(field, Qt::Key_Backspace); }));
    }
    maxMs = *std::max_element(samples.begin(), samples.end());
    medianMs = Median(samples);
}

// The CPU time of a save, and its time on the clock, which includes waiting for the disk.
void SaveMs(TMainForm &form, double &cpuMs, double &wallMs) {
    std::vector<double> cpu;
    std::vector<double> wall;
    TEntryTable &table = form.Entries();
    const QString site = table.Cell(TEntryTable::NameColumn, TEntryTable::FixedRows);
    for (int run = 0; run < SaveRuns; ++run) {
        // A change, so that every save writes.
        table.SetCell(TEntryTable::NameColumn, TEntryTable::FixedRows, site + QString::number(run));
        QElapsedTimer timer;
        timer.start();
        cpu.push_back(TimeWithEvents([&] { form.btnSaveClick(); }));
        wall.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    cpuMs = Median(cpu);
    wallMs = Median(wall);
}

} // namespace

long PeakResidentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

bool ProbeEntryWindow(const QString &folder, const QString &passphrase, EntryWindowTimings &timings) {
    std::unique_ptr<TMainForm> form;
    {
        PromptAnswerer answerer(passphrase);
        // The catalog beside this program, the vault in folder.
        form = std::make_unique<TMainForm>(QCoreApplication::applicationDirPath(), folder);
    }
    if (!form->StartupOk()) {
        std::fprintf(stderr, "keyhaven-bench-entries: the window did not open on %s\n", qPrintable(folder));
        return false;
    }
    form->resize(TMainForm::DesignWidth, TMainForm::DesignHeight);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        return false;
    auto *grid = form->findChild<TEntryGrid *>(QStringLiteral("grdEntries"));
    grid->setFocus();
    QCoreApplication::processEvents();

    timings.SortMs = SortMs(*grid);
    timings.PageDownMs = PageDownMs(*grid);
    timings.RepaintMs = RepaintMs(*grid);
    FindKeyMs(*form, timings.FindKeyMs, timings.FindKeyMaxMs);
    SaveMs(*form, timings.SaveMs, timings.SaveWallMs);
    timings.PeakKiB = PeakResidentKiB();
    return true;
}
