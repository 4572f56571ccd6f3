/*
 * Builds other paths to a folder's files for tests. The constructor resolves the folder to its
 * canonical path and, inside a temporary scratch folder, makes symlinks and, where the process has
 * its own mount namespace, a bind mount. folder() and file() then return labelled spellings;
 * file() makes its per-name links on the first call for a name and reuses them afterwards.
 * enterOwnMountNamespace must have succeeded before construction for the bind mount to be tried.
 */
#include "spellings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

bool g_ownNamespace = false;

void symlinkTo(const QByteArray &target, const QString &at)
{
    // A failed link only warns, so a spelling through it fails in the test that uses it, not here.
    if (::symlink(target.constData(), QFile::encodeName(at).constData()) != 0)
        qWarning("cannot link %s", qPrintable(at));
}

} // namespace

bool enterOwnMountNamespace()
{
    // Mounts made in the new namespace are kept from the rest of the system.
    g_ownNamespace = ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return g_ownNamespace;
}

bool mayBindMount()
{
    return g_ownNamespace;
}

// The canonical path has its links resolved, so every spelling differs in text from m_folder. A
// folder that does not exist gives an empty path here.
Spellings::Spellings(const QString &folder) : m_folder(QFileInfo(folder).canonicalFilePath())
{
    const QString scratch = m_scratch.path();
    // sub is made in the real folder because far/jump points at it, so far/jump/.. leads back to
    // the folder; the "dot segments" spelling passes through it too.
    QDir(m_folder).mkdir(QStringLiteral("sub"));
    QDir(scratch).mkpath(QStringLiteral("far"));
    QDir(scratch).mkpath(QStringLiteral("hard"));
    // far/jump/.. is the folder for the system, and scratch/far for anything that removes ".." as text.
    symlinkTo(QFile::encodeName(m_folder + QStringLiteral("/sub")), scratch + QStringLiteral("/far/jump"));
    symlinkTo(QFile::encodeName(m_folder), scratch + QStringLiteral("/linked"));
    if (mayBindMount()) {
        const QString bound = scratch + QStringLiteral("/bound");
        QDir(scratch).mkdir(QStringLiteral("bound"));
        // The bind mount is recorded only on success, so an empty m_bound leaves that spelling
        // out.
        if (::mount(QFile::encodeName(m_folder).constData(), QFile::encodeName(bound).constData(), nullptr, MS_BIND, nullptr)
            == 0)
            m_bound = bound;
    }
}

Spellings::~Spellings()
{
    // Unmounted before the scratch folder is removed, which would otherwise empty the folder too.
    if (!m_bound.isEmpty())
        ::umount2(QFile::encodeName(m_bound).constData(), MNT_DETACH);
}

QList<Spellings::Spelling> Spellings::folder() const
{
    // This is computed from the current folder at each call, so changing folder between calls
    // changes the relative spellings; /proc/self/cwd resolves against the same current folder.
    const QString relative = QDir::current().relativeFilePath(m_folder);
    QList<Spelling> spellings = {{QStringLiteral("relative"), relative},
                                 {QStringLiteral("linked folder"), m_scratch.filePath(QStringLiteral("linked"))},
                                 {QStringLiteral("/proc/self/cwd"), QStringLiteral("/proc/self/cwd/") + relative}};
    if (!m_bound.isEmpty())
        spellings.append({QStringLiteral("bind mount"), m_bound});
    return spellings;
}

QList<Spellings::Spelling> Spellings::file(const QString &name) const
{
    QList<Spelling> spellings;
    for (const Spelling &folder : folder())
        spellings.append({folder.how, folder.path + QLatin1Char('/') + name});
    // For "a.db" this gives scratch/far/jump/../a.db, which the system resolves to the folder's
    // a.db.
    spellings.append({QStringLiteral(".. after a linked folder"), m_scratch.filePath(QStringLiteral("far/jump/../")) + name});
    spellings.append({QStringLiteral("doubled slashes"),
                      QString(m_folder).replace(QLatin1Char('/'), QStringLiteral("//")) + QStringLiteral("//") + name});
    spellings.append({QStringLiteral("dot segments"), m_folder + QStringLiteral("/./sub/../") + name});
    const QString link = m_scratch.filePath(QStringLiteral("link-") + name);
    const QString dottedLink = m_scratch.filePath(QStringLiteral("dotted-link-") + name);
    // Both checks are needed because a link to a file not made yet dangles, and then exists is
    // false while isSymLink is true; the links are therefore made once per name and start to work
    // once the file exists.
    if (!QFileInfo::exists(link) && !QFileInfo(link).isSymLink()) {
        symlinkTo(QFile::encodeName(m_folder + QLatin1Char('/') + name), link);
        // The relative target resolves against the link's own folder, the scratch folder, so it
        // leads through far/jump/.. to the folder's file.
        symlinkTo("far/jump/../" + QFile::encodeName(name), dottedLink);
    }
    spellings.append({QStringLiteral("link to the file"), link});
    spellings.append({QStringLiteral("link through .. after a linked folder"), dottedLink});
    const QString original = m_folder + QLatin1Char('/') + name;
    const QString hard = m_scratch.filePath(QStringLiteral("hard/") + name + QStringLiteral(".txt"));
    if (QFileInfo::exists(original)) {
        // link fails when the name is already taken, so an earlier hard link is removed first and
        // the new one names the file as it is now.
        QFile::remove(hard);
        if (::link(QFile::encodeName(original).constData(), QFile::encodeName(hard).constData()) == 0)
            spellings.append({QStringLiteral("hard link"), hard});
    }
    return spellings;
}
