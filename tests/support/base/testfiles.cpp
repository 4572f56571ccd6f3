/*
 * Small file helpers that report failure in their result, except writeFile, which fails the test.
 * deviceAndInode names the file itself, so two paths to one file give equal strings.
 */
#include "testfiles.h"

#include <QFile>
#include <QTest>

#include <sys/stat.h>

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    // A short write fails the test as well as a failed open.
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

QString deviceAndInode(const QString &path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("<missing>");
    return QStringLiteral("%1:%2").arg(quint64(status.st_dev)).arg(quint64(status.st_ino));
}
