// Draws VexaSplash2, the 500 x 350 backdrop of the splash and about windows: the earth as a globe
// seen from above Central Asia, a great-circle route from London to Tokyo over it, the name Vexa,
// and a calm dark band at the bottom where the windows put their texts.
//
// Land: Natural Earth at 1:50m as TopoJSON (npm world-atlas 2.0.2, land-50m.json; public domain).
// Its polygons are filled on an equirectangular mask, and every pixel of the globe looks its
// position up in that mask (orthographic projection, four samples a pixel each way).
//
// The program draws the picture from its pixels as they are, VexaSplash2.rgbx beside the PNG: rows
// top down, four bytes a pixel (blue, green, red, 255: a 32-bit 0xffRRGGBB in little-endian order,
// what the windows' paint engine draws without converting), nothing to decode at the splash's first
// paint. The PNG is the picture to look at and the source of those pixels.
//
// Build and run (after `npm ci` in tools/):
//   cmake --build build --target make_splash_picture
//   build/make_splash_picture tools/node_modules/world-atlas/land-50m.json resources/pictures/VexaSplash2.png
// writes VexaSplash2.png and VexaSplash2.rgbx; given a PNG in place of the land, it writes only the
// pixels of that PNG:
//   build/make_splash_picture resources/pictures/VexaSplash2.png resources/pictures/VexaSplash2.png

#include <QColor>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRegularExpression>
#include <QVector3D>
#include <QtEndian>

#include <cmath>
#include <cstdio>

namespace {

constexpr int kWidth = 500;
constexpr int kHeight = 350;
constexpr double kPi = 3.14159265358979323846;

// The globe: centre and radius in pixels, and the point of the earth seen at its centre.
constexpr double kCx = 380, kCy = 112, kRadius = 124;
constexpr double kLat0 = 42, kLon0 = 68;

constexpr int kMaskWidth = 4096; // equirectangular land mask
constexpr int kMaskHeight = 2048;

using Ring = QList<QPointF>; // longitude, latitude in degrees

// Decodes the arcs of a TopoJSON topology into positions in degrees.
QList<Ring> decodeArcs(const QJsonObject &topology)
{
    const QJsonObject transform = topology.value("transform").toObject();
    const QJsonArray scale = transform.value("scale").toArray();
    const QJsonArray translate = transform.value("translate").toArray();
    QList<Ring> arcs;
    for (const QJsonValue &arcValue : topology.value("arcs").toArray()) {
        Ring arc;
        double x = 0, y = 0;
        for (const QJsonValue &point : arcValue.toArray()) {
            x += point.toArray().at(0).toDouble();
            y += point.toArray().at(1).toDouble();
            arc << QPointF(x * scale.at(0).toDouble() + translate.at(0).toDouble(),
                           y * scale.at(1).toDouble() + translate.at(1).toDouble());
        }
        arcs << arc;
    }
    return arcs;
}

// A ring from its arc indexes; ~i is arc i reversed. Consecutive arcs share their end point.
Ring ringFrom(const QJsonArray &indexes, const QList<Ring> &arcs)
{
    Ring ring;
    for (const QJsonValue &value : indexes) {
        const int index = value.toInt();
        Ring arc = arcs.at(index >= 0 ? index : ~index);
        if (index < 0)
            std::reverse(arc.begin(), arc.end());
        if (!ring.isEmpty())
            arc.removeFirst();
        ring << arc;
    }
    return ring;
}

// Makes the longitudes of a ring continuous (a ring may cross the 180th meridian) and closes a
// ring that goes once around a pole along that pole.
Ring unwrapped(Ring ring)
{
    for (int i = 1; i < ring.size(); ++i) {
        double lon = ring[i].x();
        while (lon - ring[i - 1].x() > 180)
            lon -= 360;
        while (lon - ring[i - 1].x() < -180)
            lon += 360;
        ring[i].setX(lon);
    }
    const double turn = ring.last().x() - ring.first().x();
    if (std::abs(turn) > 180) {
        const double pole = ring.first().y() < 0 ? -90 : 90;
        ring << QPointF(ring.last().x(), pole) << QPointF(ring.first().x(), pole);
    }
    return ring;
}

QImage landMask(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return {};
    }
    const QJsonObject topology = QJsonDocument::fromJson(file.readAll()).object();
    const QList<Ring> arcs = decodeArcs(topology);

    QImage mask(kMaskWidth, kMaskHeight, QImage::Format_Grayscale8);
    mask.fill(0);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // Degrees to mask pixels: longitude -180..180 left to right, latitude 90..-90 top to bottom.
    painter.scale(kMaskWidth / 360.0, kMaskHeight / 180.0);
    painter.translate(180, 90);
    painter.scale(1, -1);
    for (const QJsonValue &geometry :
         topology.value("objects").toObject().value("land").toObject().value("geometries").toArray()) {
        const QJsonObject g = geometry.toObject();
        QJsonArray polygons = g.value("arcs").toArray();
        if (g.value("type").toString() == "Polygon")
            polygons = QJsonArray{polygons};
        for (const QJsonValue &polygon : polygons) {
            QPainterPath path;
            path.setFillRule(Qt::OddEvenFill);
            for (const QJsonValue &ringValue : polygon.toArray())
                path.addPolygon(QPolygonF(unwrapped(ringFrom(ringValue.toArray(), arcs))));
            // A polygon that reaches past the 180th meridian is drawn again one turn away.
            for (double shift : {-360.0, 0.0, 360.0})
                painter.drawPath(path.translated(shift, 0));
        }
    }
    return mask;
}

QVector3D unitVector(double latDeg, double lonDeg)
{
    const double lat = latDeg * kPi / 180, lon = lonDeg * kPi / 180;
    return QVector3D(float(std::cos(lat) * std::cos(lon)), float(std::cos(lat) * std::sin(lon)), float(std::sin(lat)));
}

// The globe's frame: east, north and towards the viewer at the centre point.
struct View
{
    QVector3D out = unitVector(kLat0, kLon0);
    QVector3D east = QVector3D(float(-std::sin(kLon0 * kPi / 180)), float(std::cos(kLon0 *kPi / 180)), 0);
    QVector3D north = QVector3D::crossProduct(out, east);

    // Picture position of a point of the earth, and whether it faces the viewer.
    QPointF project(const QVector3D &p, bool *visible) const
    {
        *visible = QVector3D::dotProduct(p, out) > 0;
        return QPointF(kCx + kRadius * QVector3D::dotProduct(p, east), kCy - kRadius * QVector3D::dotProduct(p, north));
    }
};

double landAt(const QImage &mask, const QVector3D &p)
{
    const double lat = std::asin(std::clamp(double(p.z()), -1.0, 1.0)) * 180 / kPi;
    const double lon = std::atan2(p.y(), p.x()) * 180 / kPi;
    const int x = std::clamp(int((lon + 180) / 360 * kMaskWidth), 0, kMaskWidth - 1);
    const int y = std::clamp(int((90 - lat) / 180 * kMaskHeight), 0, kMaskHeight - 1);
    return qGray(mask.pixel(x, y)) / 255.0;
}

QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

void drawSky(QPainter &painter)
{
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, QColor(0x0a, 0x16, 0x2e));
    sky.setColorAt(1, QColor(0x12, 0x25, 0x45));
    painter.fillRect(0, 0, kWidth, kHeight, sky);
    // Faint stars from a fixed sequence, so that every run draws the same picture.
    unsigned seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    for (int i = 0; i < 140; ++i) {
        const int x = int(next() % kWidth), y = int(next() % 215);
        const int level = 90 + int(next() % 110);
        painter.setPen(QColor(level, level, level + 20));
        painter.drawPoint(x, y);
    }
}

void drawGlobe(QPainter &painter, const QImage &mask, const View &view)
{
    QImage globe(kWidth, kHeight, QImage::Format_ARGB32);
    globe.fill(Qt::transparent);
    const QColor sea(0x1c, 0x3e, 0x6e), land(0x7d, 0x9a, 0x6a), dark(0x06, 0x10, 0x22);
    constexpr int samples = 4;
    for (int py = int(kCy - kRadius) - 1; py <= int(kCy + kRadius) + 1; ++py) {
        for (int px = int(kCx - kRadius) - 1; px <= int(kCx + kRadius) + 1; ++px) {
            if (px < 0 || px >= kWidth || py < 0 || py >= kHeight)
                continue;
            double r = 0, g = 0, b = 0, cover = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const double x = (px + (sx + 0.5) / samples - kCx) / kRadius;
                    const double y = (kCy - (py + (sy + 0.5) / samples)) / kRadius;
                    const double rr = x * x + y * y;
                    if (rr > 1)
                        continue;
                    const double z = std::sqrt(1 - rr);
                    const QVector3D p = view.out * float(z) + view.east * float(x) + view.north * float(y);
                    // Light from the upper left; the limb darkens.
                    const double light = std::clamp(0.35 + 0.75 * (z * 0.8 + (-x * 0.35 + y * 0.45)), 0.15, 1.1);
                    const QColor c = mix(dark, mix(sea, land, landAt(mask, p)), std::min(1.0, light));
                    r += c.redF();
                    g += c.greenF();
                    b += c.blueF();
                    cover += 1;
                }
            }
            if (cover > 0)
                globe.setPixelColor(
                    px, py,
                    QColor::fromRgbF(float(r / cover), float(g / cover), float(b / cover), float(cover / (samples * samples))));
        }
    }
    // A thin glow around the globe.
    QRadialGradient glow(kCx, kCy, kRadius + 14);
    glow.setColorAt(kRadius / (kRadius + 14.0), QColor(120, 170, 255, 90));
    glow.setColorAt(1, QColor(120, 170, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(QPointF(kCx, kCy), kRadius + 14, kRadius + 14);
    painter.drawImage(0, 0, globe);
}

void drawRoute(QPainter &painter, const View &view)
{
    // London Heathrow to Tokyo Narita along the great circle.
    const QVector3D from = unitVector(51.4706, -0.461941), to = unitVector(35.764702, 140.386002);
    const double angle = std::acos(std::clamp(double(QVector3D::dotProduct(from, to)), -1.0, 1.0));
    QPainterPath path;
    bool started = false;
    for (int i = 0; i <= 200; ++i) {
        const double t = i / 200.0;
        const QVector3D p = (from * float(std::sin((1 - t) * angle)) + to * float(std::sin(t * angle))) / float(std::sin(angle));
        bool visible = false;
        const QPointF at = view.project(p, &visible);
        if (!visible) {
            started = false;
            continue;
        }
        started ? path.lineTo(at) : path.moveTo(at);
        started = true;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 170, 60, 90), 6, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(path);
    painter.setPen(QPen(QColor(255, 196, 90), 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(path);
    for (const QVector3D &end : {from, to}) {
        bool visible = false;
        const QPointF at = view.project(end, &visible);
        if (!visible)
            continue;
        painter.setPen(QPen(QColor(40, 20, 0), 1.2));
        painter.setBrush(QColor(255, 230, 150));
        painter.drawEllipse(at, 4, 4);
    }
}

void drawName(QPainter &painter)
{
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont name(QStringLiteral("DejaVu Sans"));
    name.setPixelSize(64);
    name.setBold(true);
    name.setLetterSpacing(QFont::PercentageSpacing, 104);
    painter.setFont(name);
    painter.setPen(QColor(0, 0, 0, 120));
    painter.drawText(QPointF(32, 98), QStringLiteral("Vexa"));
    painter.setPen(QColor(0xf4, 0xf6, 0xfa));
    painter.drawText(QPointF(30, 96), QStringLiteral("Vexa"));
    QFont tagline(QStringLiteral("DejaVu Sans"));
    tagline.setPixelSize(15);
    painter.setFont(tagline);
    painter.setPen(QColor(0xff, 0xc4, 0x5a));
    painter.drawText(QPointF(34, 124), QStringLiteral("the flights you have flown"));
}

// The texts of both windows stand below y = 215: a darker band keeps them readable.
void drawTextBand(QPainter &painter)
{
    QLinearGradient band(0, 200, 0, 230);
    band.setColorAt(0, QColor(5, 10, 22, 0));
    band.setColorAt(1, QColor(5, 10, 22, 200));
    painter.fillRect(0, 200, kWidth, 30, band);
    painter.fillRect(0, 230, kWidth, kHeight - 230, QColor(5, 10, 22, 200));
    painter.setPen(QColor(255, 196, 90, 140));
    painter.drawLine(28, 240, 200, 240);
}

// The picture's pixels as the program draws them, beside the PNG: `name`.rgbx.
bool writePixels(const QImage &picture, const QString &png)
{
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    QString path = png;
    path.replace(QRegularExpression(QStringLiteral("\\.png$"), QRegularExpression::CaseInsensitiveOption), QString());
    QFile file(path + QStringLiteral(".rgbx"));
    if (pixels.width() != kWidth || pixels.height() != kHeight || !file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    QByteArray row(kWidth * 4, Qt::Uninitialized);
    for (int y = 0; y < kHeight; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < kWidth; ++x)
            qToLittleEndian<quint32>(line[x] | 0xff000000u, row.data() + x * 4);
        file.write(row);
    }
    return file.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    // Fonts need a GUI application, but no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_splash_picture land-50m.json|picture.png output.png\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    if (source.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) {
        const QImage picture(source);
        return !picture.isNull() && writePixels(picture, output) ? 0 : 1;
    }
    const QImage mask = landMask(source);
    if (mask.isNull())
        return 1;
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&picture);
    const View view;
    drawSky(painter);
    drawGlobe(painter, mask, view);
    drawRoute(painter, view);
    drawTextBand(painter);
    drawName(painter);
    painter.end();
    if (!picture.save(output, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return writePixels(picture, output) ? 0 : 1;
}
