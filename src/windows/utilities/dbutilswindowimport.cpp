// The Database Utilities window's import page: choosing the file, the column map beside the
// flight log's columns, the scroll bar that moves both lists, and the import run.

#include "windows/utilities/dbutilswindow.h"

#include "base/textfile.h"
#include "base/valstr.h"
#include "base/workapart.h"
#include "controls/listbox.h"
#include "controls/waitcursor.h"
#include "controls/windowregistry.h"
#include "data/backup/reloadfile.h"
#include "data/import/flightlogimport.h"
#include "windows/flights/vexawindow.h"
#include "windows/general/appservices.h"
#include "windows/utilities/buttonbusy.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

namespace {
// The column map always has room for every target and two spare rows.
constexpr int kMinimumRows = 19;
// The bytes of each field of the first line that its row keeps: far more than the list can show.
constexpr qsizetype kShownFieldBytes = 4096;
} // namespace

void DBUtilsWindow::setFileReady(bool ready)
{
    ImportFlightlog->setEnabled(ready);
    ignoreHeaderRow->setEnabled(ready);
    deleteCurContents->setEnabled(ready);
    setCheckMsgShown(ready);
}

void DBUtilsWindow::selectDatafile_Action()
{
    setFileReady(false);
    // Whether the window was shown: once closed (hidden), it is filled no further.
    const bool shown = isVisible();
    AppServices &app = *App();
    UserFlightlogFile = app.prompts().openFile(QStringLiteral("Select File"),
                                               QStringLiteral("Select the tab-separated flightlog file you wish to load load."),
                                               app.appDir(), kTextFileFilter);
    if (UserFlightlogFile.isEmpty())
        return;
    // The first line is read as the import reads every line: no further than a flight can be.
    TextFile::LineReader reader(UserFlightlogFile);
    readRowsOf(reader, BackupTables::flightlog(), longestValue(app.database()));
    if (const QString refusal = openChosenFile(UserFlightlogFile, reader); !refusal.isEmpty()) {
        app.prompts().msgBox(refusal);
        return;
    }
    // The list shows only the start of each field: the first line is read as it comes, never held
    // whole, however long it is, and apart, so that the windows paint while a long one is read.
    QStringList fields;
    bool read = false;
    {
        const WaitCursor wait;
        runApart([&reader, &fields, &read] { read = reader.readFieldStarts(fields, kShownFieldBytes); });
    }
    if (!read) {
        if (reader.failed()) {
            app.prompts().msgBox(readFailure(UserFlightlogFile, reader));
            return;
        }
        // An empty file passes: its first line counts as empty.
        fields = QStringList(QString());
    }
    if (!reader.isEmptyFile() && fields.size() < 3) {
        app.prompts().msgBox(QFileInfo(UserFlightlogFile).fileName()
                             + QStringLiteral(" does not seem to be a tab separated flight log file."));
        return;
    }
    while (fields.size() < kMinimumRows)
        fields << QString();
    // The rows go in one by one under the wait cursor, the windows painting after the first and
    // then every 50 ms at most, without user input. A window closed meanwhile (or while the line
    // was read) is filled no further.
    const auto open = [this, shown] { return !shown || isVisible(); };
    WaitCursor wait;
    const auto stillOpen = [&open, &wait] {
        wait.turn();
        return open();
    };
    if (!open() || !fillUserColumns(fields, stillOpen) || !evenOutLists(stillOpen))
        return;
    updateScrollRange();
    setFileReady(true);
}

bool DBUtilsWindow::fillUserColumns(const QStringList &fields, const std::function<bool()> &stillOpen)
{
    userColumns->deleteAllRows();
    for (qsizetype k = 0; k < fields.size(); ++k) {
        userColumns->addRow({fields.at(k), QString::number(k)});
        if (!fields.at(k).isEmpty())
            userColumns->setCellCheck(int(k), 0, true);
        if (!stillOpen())
            return false;
    }
    return true;
}

bool DBUtilsWindow::evenOutLists(const std::function<bool()> &stillOpen)
{
    while (flightLogColumns->listCount() < userColumns->listCount()) {
        flightLogColumns->addRow({QString()});
        if (!stillOpen())
            return false;
    }
    // Equalising rows have no field position, which reads as the first field.
    while (userColumns->listCount() < flightLogColumns->listCount()) {
        userColumns->addRow({QString(), QString()});
        if (!stillOpen())
            return false;
    }
    return true;
}

void DBUtilsWindow::userColumns_CellAction(int row, int column)
{
    if (row == 0 && column == 0 && !userColumns->cellCheck(0, 0)) {
        App()->prompts().msgBox(QStringLiteral("You must import a date to be able to create flightLog records."));
        userColumns->setCellCheck(0, 0, true);
    }
}

void DBUtilsWindow::updateScrollRange()
{
    ScrollBar1->setMaximum(qMax(userColumns->listCount(), flightLogColumns->listCount()));
}

void DBUtilsWindow::userColumns_Change()
{
    updateScrollRange();
}

void DBUtilsWindow::flightLogColumns_Change()
{
    updateScrollRange();
}

void DBUtilsWindow::ScrollBar1_Open()
{
    updateScrollRange();
    ScrollBar1->setValue(userColumns->scrollPosition());
}

void DBUtilsWindow::ScrollBar1_ValueChanged(int value)
{
    userColumns->setScrollPosition(value);
    flightLogColumns->setScrollPosition(value);
}

ImportColumnMap DBUtilsWindow::columnMap() const
{
    ImportColumnMap map;
    for (int i = 0; i < kImportTargets; ++i) {
        map.targets[i].field = ValInt(userColumns->cell(i, 1));
        // The departure date is always read.
        map.targets[i].checked = i == tFltDate || userColumns->cellCheck(i, 0);
    }
    return map;
}

ImportOutcome DBUtilsWindow::runImport(const ImportSettings &settings)
{
    AppServices &app = *App();
    ImportOutcome outcome;
    m_importing = true;
    {
        ButtonBusy busy(ImportFlightlog);
        outcome = importFlightlog(app.database(), app.changes(), settings, [&busy] { busy.turn(); });
    }
    m_importing = false;
    return outcome;
}

void DBUtilsWindow::ImportFlightlog_Action()
{
    if (m_importing)
        return;
    AppServices &app = *App();
    if (UserFlightlogFile.isEmpty()) {
        app.prompts().msgBox(QStringLiteral("User's flightlog file not selected. Please select file first."));
        return;
    }
    ImportSettings settings;
    settings.filePath = UserFlightlogFile;
    settings.map = columnMap();
    settings.ignoreHeaderRow = ignoreHeaderRow->isChecked();
    settings.deleteCurContents = deleteCurContents->isChecked();
    settings.runStart = app.clock().now();
    settings.logPath = app.appFile(importLogName(settings.runStart));

    ImportOutcome outcome = runImport(settings);
    // A file that would leave fewer flights than the log holds, or few of its dates, replaces them
    // only on an explicit "Yes": the run is made again to be committed, and commits only the
    // reading the question named; a file changed meanwhile is asked about again, as now read. No
    // keeps the log, and the file stays ready, to be imported without deleting, say.
    while (outcome.unanswered) {
        if (!app.prompts().confirmDestructive(importQuestion(settings.filePath, outcome.replaced)))
            return;
        settings.yesTo = ImportSettings::Answered{outcome.replaced, outcome.linesRead};
        outcome = runImport(settings);
    }
    // What the run did (the counts and where its log is), or why it stopped.
    if (!outcome.message.isEmpty())
        app.prompts().msgBox(outcome.message);
    setFileReady(false);
    if (outcome.imported) {
        // The flight window lists the new flights (opened if it is not, listing them as it opens),
        // but the user's window stays in front.
        WindowRegistry::instance<VexaWindow>()->show();
        raise();
        activateWindow();
    }
}
