// The route map window: its controls at their rectangles, creation and showing.

#include "windows/map/mapwindow.h"

#include "controls/editfield.h"
#include "controls/formattededit.h"
#include "windows/general/appservices.h"
#include "windows/general/menubar1.h"
#include "windows/map/mapdrawing.h"
#include "windows/map/worldmapcanvas.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

namespace {

// The central widget's fixed size; the window's height adds the menu bar's height on top.
constexpr QSize kContentSize(840, 530);

// The platform's standard font at a size in pixels.
QFont fontOfSize(int pixels, bool bold = false)
{
    // Starting from the application font keeps its family; the pixel size replaces whatever size
    // it had.
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void setTextColor(QLineEdit *field, const QColor &color)
{
    // Only the Text role changes; the field's other palette colours stay as they were.
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, color);
    field->setPalette(palette);
}

} // namespace

mapWindow::mapWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mapWindow"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    // The menu bar is set before the fixed size, whose height depends on the bar's size hint.
    setMenuBar(MenuBar1::shared()->createFor(this));
    setWindowTitle(QStringLiteral("Route Mapping"));
    // The connections and the paint handler below use the widgets built here, so this must come
    // first.
    buildLayout();
    // For example, a menu bar 24 pixels high gives a fixed window of 840 x 554.
    setFixedSize(kContentSize.width(), kContentSize.height() + menuBar()->sizeHint().height());

    // The canvas calls this after drawing its backdrop on every paint. The canvas is a child of
    // this window, so the captured pointer outlives it.
    worldmap->setPaintHandler([this](QPainter &g) { worldmap_Paint(g); });
    connect(FromCity, &QLineEdit::textChanged, this, &mapWindow::FromCity_TextChange);
    connect(ToCity, &QLineEdit::textChanged, this, &mapWindow::ToCity_TextChange);
    // These only fire because buildLayout gives both fields the custom context menu policy.
    connect(FromCity, &QWidget::customContextMenuRequested, this, &mapWindow::FromCity_MouseDown);
    connect(ToCity, &QWidget::customContextMenuRequested, this, &mapWindow::ToCity_MouseDown);
    connect(PushButton1, &QPushButton::clicked, this, &mapWindow::PushButton1_Action);
    // Fires for every code table; redrawAfterAirportChange ignores all but the airports.
    connect(&App()->changes(), &ChangeNotice::codesReplaced, this, &mapWindow::redrawAfterAirportChange);
    show();
}

mapWindow::~mapWindow() = default;

void mapWindow::Show()
{
    // raise and activateWindow bring an open window that sits behind others to the front.
    show();
    raise();
    activateWindow();
}

void mapWindow::buildLayout()
{
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    content->setFixedSize(kContentSize);
    // Children inherit this 11-pixel font unless they set their own.
    content->setFont(fontOfSize(11));
    setCentralWidget(content);

    // Gives a widget its object name, geometry and tooltip; an empty tag leaves no tooltip.
    auto place = [](QWidget *widget, const char *name, const QRect &rect, const QString &tag = QString()) {
        widget->setObjectName(QString::fromLatin1(name));
        widget->setGeometry(rect);
        widget->setToolTip(tag);
    };
    auto group = [&](const char *name, const QString &caption, const QRect &rect) {
        auto *box = new QGroupBox(caption, content);
        place(box, name, rect);
        // The bold caption font would pass to the box's children, so label, field and distance
        // each set their own font.
        box->setFont(fontOfSize(11, true));
        return box;
    };
    auto label = [&](QWidget *parent, const char *name, const QString &text, const QRect &rect, int size,
                     Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, const QString &tag = QString()) {
        auto *l = new QLabel(text, parent);
        place(l, name, rect, tag);
        l->setFont(fontOfSize(size));
        l->setAlignment(alignment);
        return l;
    };
    auto field = [&](QWidget *parent, const char *name, const QRect &rect, const QString &tag) {
        auto *f = new EditField(parent);
        place(f, name, rect, tag);
        f->setFont(fontOfSize(11));
        return f;
    };
    auto distance = [&](QWidget *parent, const char *name, const QRect &rect, const QString &tag) {
        auto *f = new FormattedEdit(parent);
        place(f, name, rect, tag);
        f->setFont(fontOfSize(11));
        // Distances are only written by updateScene, never typed.
        f->setReadOnly(true);
        f->setDisplayFormat(QStringLiteral("#,##0"));
        return f;
    };
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

    worldmap = new WorldMapCanvas(content);
    place(worldmap, "worldmap", QRect(20, 14, 800, 400));
    worldmap->setFont(fontOfSize(11));
    // The canvas draws this picture unscaled at its top-left corner over its window colour.
    worldmap->setBackdrop(WorldMapCanvas::worldMap());

    // Single Route: code, city name, distance and unit in two rows.
    GroupBox1 = group("GroupBox1", QStringLiteral("Single Route"), QRect(20, 417, 397, 100));
    StaticText1 = label(GroupBox1, "StaticText1", QStringLiteral("From"), QRect(6, 28, 40, 18), 11, right);
    FromCity = field(GroupBox1, "FromCity", QRect(50, 26, 50, 22),
                     QStringLiteral("Airport code for departure city. Contextual click to look up codes."));
    // The field's text uses the colour MapScene names for the departure end.
    setTextColor(FromCity, MapScene::kFromColor);
    fromCityLong = label(GroupBox1, "fromCityLong", QString(), QRect(106, 29, 160, 16), 10, Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("Departure city"));
    distMiS = distance(GroupBox1, "distMiS", QRect(272, 26, 80, 22), QStringLiteral("Single Route distance in miles."));
    StaticText2 = label(GroupBox1, "StaticText2", QStringLiteral("mi"), QRect(356, 29, 30, 16), 10);
    StaticText3 = label(GroupBox1, "StaticText3", QStringLiteral("To"), QRect(6, 62, 40, 18), 11, right);
    ToCity = field(GroupBox1, "ToCity", QRect(50, 60, 50, 22),
                   QStringLiteral("Airport code for destination. Contextual click to look up codes."));
    setTextColor(ToCity, QColor(0x0C, 0xFF, 0x00));
    toCityLong = label(GroupBox1, "toCityLong", QString(), QRect(106, 63, 160, 16), 10, Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("Arrival city"));
    distkmS = distance(GroupBox1, "distkmS", QRect(272, 60, 80, 22), QStringLiteral("Single Route distance in kilometers."));
    StaticText4 = label(GroupBox1, "StaticText4", QStringLiteral("km"), QRect(356, 63, 30, 16), 10);
    // Right-clicks then emit customContextMenuRequested instead of showing the field's own edit
    // menu; the constructor routes that signal to the airport look-up.
    for (QLineEdit *codeField : {FromCity, ToCity})
        codeField->setContextMenuPolicy(Qt::CustomContextMenu);

    // Multi Route: the code list and its Plot Route button, with the totals beside them.
    GroupBox2 = group("GroupBox2", QStringLiteral("Multi Route"), QRect(448, 417, 372, 100));
    multiRoute = field(GroupBox2, "multiRoute", QRect(12, 26, 215, 22),
                       QStringLiteral("City list to plot route. Enter a comma-separated city code list here, then click on "
                                      "Plot Route"));
    distMi = distance(GroupBox2, "distMi", QRect(240, 26, 80, 22),
                      QStringLiteral("Multiroute distance in miles. Invalid cities are not included."));
    StaticText5 = label(GroupBox2, "StaticText5", QStringLiteral("mi"), QRect(326, 29, 30, 16), 10);
    PushButton1 = new QPushButton(QStringLiteral("Plot Route"), GroupBox2);
    place(PushButton1, "PushButton1", QRect(12, 60, 100, 22), QStringLiteral("Plot the Multi-Route flight route on the map."));
    PushButton1->setFont(fontOfSize(11));
    // keyPressEvent also clicks this button on Return or Enter that no field took.
    PushButton1->setDefault(true);
    distkm = distance(GroupBox2, "distkm", QRect(240, 60, 80, 22),
                      QStringLiteral("Multiroute distance in kilometers. Invalid cities are not included."));
    StaticText6 = label(GroupBox2, "StaticText6", QStringLiteral("km"), QRect(326, 63, 30, 16), 10);
}

MapScene::State mapWindow::state() const
{
    // updateScene compares this snapshot with the one the scene was built from to skip rebuilding.
    return MapScene::State{FromCity->text(), ToCity->text(), multiRoute->text(), fromCityExists, toCityExists, plotTheRoute};
}

void mapWindow::drawNScale(const QPixmap *picture, QPainter &painter)
{
    // The background fills the whole window's size, while the picture is fitted into the canvas's
    // smaller size.
    MapScene::drawNScale(painter, picture, worldmap->size(), size(), palette().color(QPalette::Window));
}
