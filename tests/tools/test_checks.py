#!/usr/bin/env python3
"""The source checks under tools/ report each violation they forbid and pass a clean tree.

Each case builds a small src/ tree in a temporary folder: a clean one, and the clean one with one
planted violation. The check must pass the first and fail on every second, naming the planted file.
"""

import os
import subprocess
import sys
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
PLANTED_FILES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "planted")


def planted_file(name):
    """The text of a file under tests/tools/planted/, which the build's tests plant too."""
    with open(os.path.join(PLANTED_FILES, name), encoding="utf-8") as f:
        return f.read()


CLEAN = {
    "base/database.h": "#pragma once\nclass Database\n{\npublic:\n    bool execute(const char *sql);\n"
    "    bool commit();\n    int changes() const;\n};\n",
    "base/database.cpp": '#include "base/database.h"\n#include <QString>\nbool Database::execute(const char *) { return true; }\n'
    "bool open(const char *file, sqlite3 **db) { return sqlite3_open_v2(file, db, 0, nullptr) == 0; }\n",
    "base/records.h": "#pragma once\nclass Database;\nstruct Field { int value; };\n",
    "data/flights/flightstore.h": '#pragma once\n#include "base/records.h"\nclass Database;\nbool storeFlight(Database &db);\n',
    "data/flights/flightstore.cpp": '#include "data/flights/flightstore.h"\n#include "base/database.h"\n#include <QColor>\n'
    'bool storeFlight(Database &db) { return db.execute("update flightlog set fltMiles = 1"); }\n',
    "controls/listbox.h": "#pragma once\n#include <QTableView>\nclass ListBox : public QTableView {};\n",
    "controls/listbox.cpp": '#include "listbox.h"\n#include "data/flights/flightstore.h"\n'
    'void fill(ListBox &box, Database &db) { storeFlight(db); box.setToolTip("Select a flight from the list"); }\n',
    "windows/general/appservices.h": '#pragma once\nclass Database;\nstruct AppServices { Database &database(); };\n'
    "AppServices *App();\n",
    "windows/flights/vexawindow.cpp": '#include "windows/general/appservices.h"\n#include "data/flights/flightstore.h"\n'
    '#include "controls/listbox.h"\n#include <QMessageBox>\n'
    "void save()\n{\n    storeFlight(App()->database());\n"
    '    msgBox("Select one flight from the list.");\n'
    "    auto each = [](auto &row) { row.show(); };\n}\n",
    "app/vexa.cpp": '#include "windows/general/appservices.h"\n#include "data/flights/flightstore.h"\n'
    "bool start()\n{\n    App()->database().setDatabaseFile(\"VexaDB.rbd\");\n    if (!App()->database().connect())\n"
    "        return false;\n    storeFlight(App()->database());\n    App()->database().close();\n    return true;\n}\n",
    # Long work's one helper, which alone starts threads and turns the event loop; the application's
    # loop, the prompts service's modal dialogs, and the thread a connection is kept to.
    "base/workapart.h": "#pragma once\n#include <functional>\nvoid runApart(const std::function<void()> &work);\n",
    "base/workapart.cpp": '#include "base/workapart.h"\n#include <QCoreApplication>\n#include <QEventLoop>\n#include <thread>\n'
    "void runApart(const std::function<void()> &work)\n{\n    std::thread worker(work);\n"
    "    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);\n    worker.join();\n}\n",
    "base/keptthread.cpp": "#include <QThread>\n// Not a std::thread, nor processEvents() in a comment.\n"
    'Qt::HANDLE owner() { return QThread::currentThreadId(); }\nconst char *s = "QThread::create";\n',
    "app/main.cpp": "#include <QApplication>\nint main(int argc, char **argv)\n{\n    QApplication app(argc, argv);\n"
    "    return app.exec();\n}\n",
    "controls/prompts.cpp": "#include <QMessageBox>\nvoid ask()\n{\n    QMessageBox box;\n    box.exec();\n"
    '    QMessageBox::warning(nullptr, "Vexa", "Erase?");\n}\n',
    # Where long work on the file runs is decided, on a connection of its own; the windows' own is
    # opened by the application (app/vexa.cpp above).
    "data/common/workonfile.cpp": "bool runOnFile(Database &db) { return runOnOwnConnection(db, {}, {}); }\n",
    # In-memory databases, which are no file, opened by SQLite's own calls outside base/.
    "data/reports/spare.cpp": "bool open(sqlite3 **db, sqlite3 **wide)\n{\n"
    '    return sqlite3_open_v2(":memory:", db, SQLITE_OPEN_READWRITE, nullptr) == 0\n'
    '           && sqlite3_open16( u":memory:" , wide) == 0 && sqlite3_open(":memory:", db) == 0;\n}\n',
    # What starts no thread and turns no loop: the thread an object lives in, std in scope with
    # names that are no std::thread, a dialog shown without a loop of its own, a dialog's enum, a
    # context menu popped up, a signal connected, a thread-local value.
    # The words of Qt's dialogs' static functions where they name something else: a class's own
    # warning() member, a free function, Qt's qWarning, a dialog's local variable named question and
    # the global function called from its member, and a free function beside a dialog's class.
    "windows/general/notices.cpp": "#include <QMessageBox>\nvoid warning(const QString &text);\n"
    "class Log\n{\npublic:\n    void warning(const QString &text);\n    void save() { warning(QString()); this->warning(QString()); }\n"
    "    void flush();\n};\nvoid Log::flush() { warning(QString()); }\n"
    "class Notice : public QMessageBox\n{\npublic:\n"
    "    void build()\n    {\n        QString question(tr(\"Erase?\"));\n        setText(question);\n"
    "        setIcon(Question);\n        ::warning(question);\n        open();\n    }\n};\n"
    "void tell() { warning(QString()); qWarning() << 1; }\nvoid flushAll() { Log().warning(QString()); }\n",
    "windows/flights/vexawindowshow.cpp": "#include <QMessageBox>\n#include <QThread>\n#include <thread>\n"
    "using namespace std;\nthread_local int depth = 0;\n"
    "bool f(QObject *o, QDialog *d, QMenu *m)\n{\n    QThread *thread = QThread::currentThread();\n"
    "    d->open();\n    m->popup(QPoint());\n    QObject::connect(o, &QObject::destroyed, o, [] {});\n"
    "    auto policy = std::launch::async;\n    return thread == o->thread() || QMessageBox::Yes == 0;\n}\n",
}

# (name, check, file, its text): each the clean tree with one file added or replaced.
PLANTED = [
    ("quoted include up a layer", "includes", "data/flights/upward.cpp", '#include "windows/general/appservices.h"\n'),
    ("angle include up a layer", "includes", "data/flights/flightstore.cpp", "#include <windows/general/appservices.h>\n"),
    ("include beside, up a layer", "includes", "base/upward.cpp", '#include "../controls/listbox.h"\n'),
    ("include by a path with ..", "includes", "windows/flights/relative.cpp", '#include "../../base/database.h"\n'),
    ("include by a path with .., angle form", "includes", "data/flights/relative.cpp", "#include <base/../base/database.h>\n"),
    ("include by an absolute path", "includes", "controls/absolute.cpp", '#include "/usr/include/sqlite3.h"\n'),
    ("include through a macro", "includes", "windows/flights/macro.cpp",
     '#define DATABASE "base/database.h"\n#include DATABASE\n'),
    ("data header that includes the Database", "includes", "data/flights/flightstore.h",
     '#pragma once\n#include "base/database.h"\nbool storeFlight(Database &db);\n'),
    ("data header that reaches the Database through a base header", "includes", "base/records.h",
     '#pragma once\n#include "base/database.h"\n'),
    ("widget header in data", "includes", "data/flights/box.cpp", "#include <QMessageBox>\n"),
    ("widget header by its folder in data", "includes", "data/flights/box.cpp", "#include <QtWidgets/QMessageBox>\n"),
    ("widget header by its folder in base", "includes", "base/box.cpp", "#  include <QtWidgets/qmessagebox.h>\n"),
    ("circle", "includes", "base/database.h", '#pragma once\n#include "base/other.h"\nclass Database {};\n'),
    ("file outside the layers", "includes", "util/stray.cpp", "int x;\n"),
    ("include by a path with .. in an included file of another kind", "includes", "data/flights/flightrows.inc",
     '#include "../../windows/general/appservices.h"\n'),
    ("include by a path with .. behind a link to a folder", "includes", "data/flights/rows", None),
    ("SQL text", "sql", "windows/flights/sql.cpp", 'const char *s = "select * from flightlog";\n'),
    ("SQL split over two literals", "sql", "windows/flights/sql.cpp", 'const char *s = "select * "\n    "from flightlog";\n'),
    ("SQL joined by +", "sql", "windows/flights/sql.cpp", 'auto s = QStringLiteral("delete ") + QStringLiteral("from flightlog");\n'),
    ("SQL around a name", "sql", "windows/flights/sql.cpp", 'auto s = QStringLiteral("select ") + column + QStringLiteral(" from flightlog");\n'),
    ("order clause before a name", "sql", "windows/codes/sql.cpp", 'auto s = QStringLiteral(" order by ") + column;\n'),
    ("order clause", "sql", "windows/codes/sql.cpp", 'auto s = text + " order by airportCode desc";\n'),
    ("bound parameter compared", "sql", "windows/codes/sql.cpp", 'auto s = column + QStringLiteral(" = ?");\n'),
    ("bound parameter in a like", "sql", "windows/codes/sql.cpp", 'auto s = column + QStringLiteral(" like ?");\n'),
    ("statement type", "sql", "windows/flights/sql.cpp", "void f(Query &q);\n"),
    ("SQLite call", "sql", "windows/flights/sql.cpp", "void f() { sqlite3_exec(nullptr, nullptr, nullptr, nullptr, nullptr); }\n"),
    ("call through database()", "sql", "windows/flights/sql.cpp", "void f() { App()->database().commit(); }\n"),
    ("call through a Database parameter", "sql", "windows/flights/sql.cpp", "void f(Database &db) { db.commit(); }\n"),
    ("call through auto &", "sql", "windows/flights/sql.cpp", "void f() { auto &db = App()->database(); db.commit(); }\n"),
    ("call through auto *", "sql", "windows/flights/sql.cpp", "void f() { auto *db = &App()->database(); db->changes(); }\n"),
    ("call through a generic lambda", "sql", "windows/flights/sql.cpp",
     "void f() { auto run = [](auto &db) { db.execute(\"x\"); }; run(App()->database()); }\n"),
    ("connecting in a window", "sql", "windows/flights/sql.cpp", "void f() { App()->database().connect(); }\n"),
    ("SQL text in a control", "sql", "controls/sql.cpp", 'bool f(Database &db) { return g("delete from flightlog"); }\n'),
    ("call through a Database in a control", "sql", "controls/sql.cpp", 'bool f(Database &db) { return db.execute("x"); }\n'),
    ("SQL text in the application", "sql", "app/setup.cpp", 'auto s = QStringLiteral("drop table timePrefs");\n'),
    ("statement call in the application", "sql", "app/setup.cpp", "void f() { App()->database().commit(); }\n"),
    ("call through a Database in the application", "sql", "app/setup.cpp",
     "void f() { Database &db = App()->database(); db.connect(); db.execute(\"x\"); }\n"),
    ("SQLite call in the application", "sql", "app/setup.cpp", "bool f() { return sqlite3_errcode(nullptr) != 0; }\n"),
    ("std::thread in a window", "longwork", "windows/eraselog.cpp", planted_file("threadinwindow/windows/eraselog.cpp")),
    ("processEvents in a window", "longwork", "windows/eraselog.cpp", planted_file("turninwindow/windows/eraselog.cpp")),
    ("QThread::create in the data layer", "longwork", "data/eraselog.cpp", planted_file("threadindata/data/eraselog.cpp")),
    ("std::jthread in the data layer", "longwork", "data/flights/apart.cpp", "void f() { std::jthread t([] {}); }\n"),
    ("std::async in a control", "longwork", "controls/apart.cpp", "void f() { auto done = std::async(std::launch::async, [] {}); }\n"),
    ("QThread subclassed in base", "longwork", "base/apart.h", "#pragma once\n#include <QThread>\nclass Worker : public QThread {};\n"),
    ("QtConcurrent in the data layer", "longwork", "data/flights/apart.cpp", "void f() { QtConcurrent::run([] {}); }\n"),
    ("QThreadPool in a window", "longwork", "windows/flights/apart.cpp", "void f() { QThreadPool::globalInstance()->start([] {}); }\n"),
    ("pthread_create in base", "longwork", "base/apart.cpp", "void f() { pthread_create(nullptr, nullptr, nullptr, nullptr); }\n"),
    ("sendPostedEvents in a control", "longwork", "controls/turn.cpp", "void f() { QCoreApplication::sendPostedEvents(); }\n"),
    ("local event loop in a window", "longwork", "windows/flights/turn.cpp", "void f() { QEventLoop loop; loop.exec(); }\n"),
    ("modal dialog in a window", "longwork", "windows/flights/turn.cpp", "void f(QDialog *d) { d->exec(); }\n"),
    ("processEvents in the application", "longwork", "app/vexa.cpp", "void f() { qApp->processEvents(); }\n"),
    ("processEvents in the helper's layer", "longwork", "base/other.cpp", "void f() { QCoreApplication::processEvents(); }\n"),
    # Nested loops a Qt programmer would write: Qt's dialogs' static functions, a modal progress
    # dialog, exec() by a pointer to it or from a dialog's own member, QMenu's and QDrag's exec.
    ("QMessageBox::warning in a window", "longwork", "windows/eraselog.cpp", planted_file("messageboxinwindow/windows/eraselog.cpp")),
    ("QFileDialog::getOpenFileName in a window", "longwork", "windows/eraselog.cpp",
     planted_file("filedialoginwindow/windows/eraselog.cpp")),
    ("QInputDialog::getText in a window", "longwork", "windows/eraselog.cpp", planted_file("inputdialoginwindow/windows/eraselog.cpp")),
    ("window-modal QProgressDialog in a window", "longwork", "windows/eraselog.cpp",
     planted_file("progressdialoginwindow/windows/eraselog.cpp")),
    ("QMessageBox::question in a control", "longwork", "controls/ask.cpp",
     "bool f() { return QMessageBox::question(nullptr, QString(), QString()) == QMessageBox::Yes; }\n"),
    ("QMessageBox::critical through an alias", "longwork", "windows/flights/vexawindowshow.cpp",
     "using Box = QMessageBox;\nvoid f() { Box::critical(nullptr, QString(), QString()); }\n"),
    ("QFileDialog::getSaveFileName through a subclass", "longwork", "windows/flights/vexawindowshow.cpp",
     "class Picker : public QFileDialog {};\nQString f() { return Picker::getSaveFileName(); }\n"),
    ("QInputDialog::getInt by a pointer to it", "longwork", "windows/flights/vexawindowshow.cpp",
     "auto ask = &QInputDialog::getInt;\n"),
    ("QColorDialog::getColor in a window", "longwork", "windows/flights/vexawindowshow.cpp", "QColor f() { return QColorDialog::getColor(); }\n"),
    ("QFontDialog::getFont in a window", "longwork", "windows/flights/vexawindowshow.cpp",
     "QFont f(bool *ok) { return QFontDialog::getFont(ok); }\n"),
    ("QMessageBox::about in the application", "longwork", "app/vexa.cpp", "void f() { QMessageBox::about(nullptr, QString(), QString()); }\n"),
    # The same functions called by their bare name (or through this) from a member of a subclass,
    # which inherits them: in the class body, in a lambda there, out of line, through an alias.
    ("QMessageBox::warning inherited, in a member in the class", "longwork", "windows/eraselog.cpp",
     planted_file("inheritedwarninginwindow/windows/eraselog.cpp")),
    ("QMessageBox::question inherited, in a member out of line", "longwork", "windows/flights/confirm.cpp",
     '#include "windows/flights/confirm.h"\nbool Confirm::eraseAsked()\n{\n'
     '    return question(this, tr("Vexa"), tr("Erase the log?")) == Yes;\n}\n'),
    ("QMessageBox::information inherited, out of line in a constructor with initializers", "longwork",
     "windows/flights/confirm.cpp", '#include "windows/flights/confirm.h"\n'
     "Confirm::Confirm(QWidget *parent) : QMessageBox(parent), count{0}\n{\n    information(parent, QString(), QString());\n}\n"),
    ("QInputDialog::getText inherited through an alias, in a lambda", "longwork", "windows/flights/ask.cpp",
     "using Input = QInputDialog;\nclass Ask final : public Input\n{\n    void start()\n    {\n"
     "        connect(this, &QDialog::accepted, this, [this] { name = getText(this, QString(), QString()); });\n"
     "    }\n    QString name;\n};\n"),
    ("QFileDialog::getOpenFileName inherited by a subclass's subclass, through this", "longwork",
     "windows/flights/pick.cpp", "struct Picker : QFileDialog {};\nstruct LogPicker : public Picker\n{\n"
     "    QString pick() { return this->getOpenFileName(this); }\n};\n"),
    ("QDialog::exec from a dialog's own member", "longwork", "windows/flights/vexawindowshow.cpp",
     "struct Ask : QDialog { bool f() { return exec() == Accepted; } };\n"),
    ("QDialog::exec by a pointer to it", "longwork", "windows/flights/vexawindowshow.cpp",
     "void f(QDialog *d) { QTimer::singleShot(0, d, &QDialog::exec); }\n"),
    ("QGuiApplication::sync in a window", "longwork", "windows/flights/vexawindowshow.cpp", "void f() { qApp->sync(); }\n"),
    ("QMenu::exec in a control", "longwork", "controls/editfield.cpp", "void f(QMenu *m) { m->exec(QCursor::pos()); }\n"),
    ("QDrag::exec in a control", "longwork", "controls/listbox.cpp", "void f(QDrag *drag) { drag->exec(Qt::MoveAction); }\n"),
    # Threads started by other names.
    ("C11 thrd_create in a window", "longwork", "windows/eraselog.cpp", planted_file("c11threadinwindow/windows/eraselog.cpp")),
    ("std::thread through a namespace alias", "longwork", "windows/eraselog.cpp", planted_file("stdaliasinwindow/windows/eraselog.cpp")),
    ("std::thread by its bare name under using namespace std", "longwork", "windows/eraselog.cpp",
     planted_file("usingstdinwindow/windows/eraselog.cpp")),
    ("std::jthread through an alias of an alias", "longwork", "data/flights/apart.cpp",
     "namespace s = ::std;\nnamespace t = s;\nvoid f() { t::jthread worker([] {}); }\n"),
    ("std::thread named by a using-declaration", "longwork", "data/flights/apart.cpp",
     "using std::thread;\nvoid f() { auto t = std::make_unique<thread>([] {}); }\n"),
    ("std::thread bare as a temporary", "longwork", "controls/apart.cpp",
     "using namespace std;\nvoid f() { thread([] {}).detach(); }\n"),
    ("std::thread bare under using namespace std in an included header", "longwork", "windows/flights/apart.cpp",
     '#include "windows/flights/apart.h"\nvoid f() { thread worker([] {}); worker.join(); }\n'),
    ("std::async found by its argument", "longwork", "data/flights/apart.cpp",
     "void f() { auto done = async(std::launch::async, [] {}); }\n"),
    ("parallel algorithm", "longwork", "data/flights/apart.cpp",
     "void f(std::vector<int> &v) { std::sort(std::execution::par, v.begin(), v.end()); }\n"),
    # A connection of its own outside the one place that decides where work on the file runs.
    ("connection of its own opened in the data layer", "longwork", "data/eraselog.cpp",
     planted_file("ownconnectionindata/data/eraselog.cpp")),
    ("runOnOwnConnection in the data layer", "longwork", "data/backup/apart.cpp",
     "bool f(Database &db) { return runOnOwnConnection(db, {}, {}); }\n"),
    ("connection of its own by a pointer to Database::connect", "longwork", "data/eraselog.cpp",
     planted_file("connectpointerindata/data/eraselog.cpp")),
    ("Database::connect by a pointer handed on", "longwork", "windows/flights/apart.cpp",
     "bool f(Database &db) { return std::invoke(&Database :: connect, db); }\n"),
    # The log opened by SQLite's own calls past the Database: an in-memory database beside it passes.
    ("sqlite3_open_v2 on the log in the data layer", "longwork", "data/eraselog.cpp",
     planted_file("rawopenindata/data/eraselog.cpp")),
    ("sqlite3_open in a window", "longwork", "windows/flights/apart.cpp",
     "bool f(const char *log, sqlite3 **db) { return sqlite3_open(log, db) == 0; }\n"),
    ("sqlite3_open16 in the application", "longwork", "app/apart.cpp",
     "bool f(const QString &log, sqlite3 **db) { return sqlite3_open16(log.utf16(), db) == 0; }\n"),
    ("sqlite3_open_v2 in the data layer, its memory name a comment", "longwork", "data/reports/spare.cpp",
     'bool f(sqlite3 **db, const char *log) { return sqlite3_open_v2(/* ":memory:", */ log, db, 0, nullptr) == 0; }\n'),
    ("sqlite3_open_v2 by a pointer to it in the data layer", "longwork", "data/flights/apart.cpp",
     "auto open = &sqlite3_open_v2;\n"),
]
PLANTED_EXTRA = {
    "QMessageBox::question inherited, in a member out of line": {
        "windows/flights/confirm.h": "#pragma once\n#include <QMessageBox>\nclass Confirm : public QMessageBox\n{\n"
        "public:\n    bool eraseAsked();\n};\n"},
    "QMessageBox::information inherited, out of line in a constructor with initializers": {
        "windows/flights/confirm.h": "#pragma once\n#include <QMessageBox>\nclass Confirm : public QMessageBox\n{\n"
        "public:\n    explicit Confirm(QWidget *parent);\n    int count;\n};\n"},
    "std::thread bare under using namespace std in an included header": {
        "windows/flights/apart.h": "#pragma once\n#include <thread>\nusing namespace std;\n"},
    "circle": {"base/other.h": '#pragma once\n#include "base/database.h"\n'},
    "include by a path with .. in an included file of another kind": {
        "data/flights/flightstore.cpp": '#include "data/flights/flightstore.h"\n#include "flightrows.inc"\n'},
    "include by a path with .. behind a link to a folder": {
        "data/flights/flightstore.cpp": '#include "data/flights/flightstore.h"\n#include "rows/flightrows.h"\n'},
}
# Links planted with the files (link -> target, both under the tree's root), and files outside src/.
PLANTED_LINKS = {"include by a path with .. behind a link to a folder": {"src/data/flights/rows": "rows"}}
OUTSIDE = {"include by a path with .. behind a link to a folder": {
    "rows/flightrows.h": '#include "../../windows/general/appservices.h"\n'}}
# The file the check must name, where it is not the planted one.
NAMED = {"circle": "base/other", "data header that reaches the Database through a base header": "data/flights/flightstore.h"}


def write_tree(root, files, links={}, outside={}):
    """Writes src/ (files named from it, a text of None writes nothing), the files beside it and
    the links."""
    for folder, named in (("src", files), (".", outside)):
        for name, text in named.items():
            if text is None:
                continue
            path = os.path.join(root, folder, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    for link, target in links.items():
        os.symlink(os.path.join(root, target), os.path.join(root, link))


def run_check(check, root, widgets):
    if check == "includes":
        command = [sys.executable, os.path.join(TOOLS, "check_includes.py"), "--widgets", widgets, os.path.join(root, "src")]
    elif check == "longwork":
        command = [sys.executable, os.path.join(TOOLS, "check_long_work.py"), os.path.join(root, "src")]
    else:
        command = [sys.executable, os.path.join(TOOLS, "check_windows_sql.py"), os.path.join(root, "src")]
    done = subprocess.run(command, capture_output=True, text=True, timeout=60)
    return done.returncode, done.stdout + done.stderr


class TestChecks(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        # A stand-in for the installed Qt Widgets header folder.
        self.widgets = os.path.join(self.folder.name, "QtWidgets")
        os.makedirs(self.widgets)
        for name in ("QMessageBox", "qmessagebox.h", "QTableView", "QWidget"):
            open(os.path.join(self.widgets, name), "w").close()

    def tearDown(self):
        self.folder.cleanup()

    def test_clean_tree_passes(self):
        root = os.path.join(self.folder.name, "clean")
        # An editor's lock beside a source is a link to nothing, which no compiler reads.
        write_tree(root, CLEAN, {"src/windows/flights/.#vexawindow.cpp": "nowhere"})
        for check in ("includes", "sql", "longwork"):
            status, output = run_check(check, root, self.widgets)
            self.assertEqual(status, 0, f"{check}: {output}")

    def test_each_planted_violation_fails(self):
        for name, check, planted, text in PLANTED:
            with self.subTest(name):
                root = os.path.join(self.folder.name, name.replace(" ", "_"))
                files = dict(CLEAN)
                files[planted] = text
                files.update(PLANTED_EXTRA.get(name, {}))
                write_tree(root, files, PLANTED_LINKS.get(name, {}), OUTSIDE.get(name, {}))
                status, output = run_check(check, root, self.widgets)
                self.assertEqual(status, 1, output)
                self.assertIn(NAMED.get(name, planted), output)


if __name__ == "__main__":
    unittest.main()
