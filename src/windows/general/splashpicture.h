#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;

// The version line of the splash and about windows: "Version 2.0.0 Dev".
QString versionLine(const QString &stageType);

// Credits of the splash and about windows.
QString splashCredits();
QString aboutCredits();

// A 500 x 350 window with the picture VexaSplash2 as its backdrop and texts at fixed rectangles:
// the common frame of the splash and about windows.
class SplashPicture : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 500;
    static constexpr int kHeight = 350;

    // The picture VexaSplash2; null when the program's resource does not hold it whole.
    static QImage picture();
    // The picture of its stored pixels (kWidth x kHeight, 4 bytes each, little-endian 0xffRRGGBB):
    // read where they lie when they start on a 4-byte boundary, as QImage reads 32-bit pixels by
    // whole words, else from a copy that does; null when size is not the picture's.
    static QImage pictureOf(const uchar *pixels, qsizetype size);

protected:
    SplashPicture(const QString &objectName, Qt::WindowFlags flags);

    // A text at its rectangle; points 0 keeps the application font's size.
    QLabel *addText(const QString &name, const QRect &rect, const QString &text, int points,
                    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop, bool wrap = false);
    // The large "2.0" of both windows, in Arial 30 points bold.
    QLabel *addBigVersion(const QString &name, const QRect &rect);

    void paintEvent(QPaintEvent *event) override;

private:
    // The backdrop; without it, the window paints its plain background.
    const QImage m_backdrop;

    static void setPoints(QLabel *label, int points);
    static void place(QLabel *label, const QRect &rect);
};
