#pragma once

#include <QByteArray>
#include <QString>

// Whole files as bytes, for tests that prepare or inspect files outside the application.

// A file's bytes, or "<missing>" when it cannot be read.
QByteArray readFile(const QString &path);
// Writes the bytes as the whole file; a file that cannot be written fails the test.
void writeFile(const QString &path, const QByteArray &bytes);
// The file's device and inode ("<missing>" when nothing is there): one for every name of one file.
QString deviceAndInode(const QString &path);
