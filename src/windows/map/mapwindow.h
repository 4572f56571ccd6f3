#pragma once

#include "data/common/changenotice.h"
#include "data/map/mapscene.h"

#include <QImage>
#include <QMainWindow>

class FormattedEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPixmap;
class QPushButton;
class WorldMapCanvas;

// The route map: the world map picture with the airports of a single route (FromCity, ToCity) and
// of a chain of codes (multiRoute) marked on it, the great-circle routes between them, and the
// distances in miles and kilometres. One instance at a time (WindowRegistry).
class mapWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit mapWindow(QWidget *parent = nullptr);
    ~mapWindow() override;

    // Makes the window visible and brings it to the front.
    void Show();
    // Registers FromCity and ToCity as targets of the airport window's pick-back.
    static void registerPickTargets();

    // FromCity and ToCity hold a code found in the airports table.
    bool fromCityExists = false;
    bool toCityExists = false;
    // Whether the last airport mark found its code.
    bool cityExists = false;
    // The multi-route is drawn; set by Plot Route, for the window's life.
    bool plotTheRoute = false;

    // What the painting reads.
    MapScene::State state() const;
    // Fits a picture into the canvas over the window's background (not used by the painting).
    void drawNScale(const QPixmap *picture, QPainter &painter);

    WorldMapCanvas *worldmap = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QLabel *StaticText1 = nullptr;
    QLineEdit *FromCity = nullptr;
    QLabel *fromCityLong = nullptr;
    FormattedEdit *distMiS = nullptr;
    QLabel *StaticText2 = nullptr;
    QLabel *StaticText3 = nullptr;
    QLineEdit *ToCity = nullptr;
    QLabel *toCityLong = nullptr;
    FormattedEdit *distkmS = nullptr;
    QLabel *StaticText4 = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QLineEdit *multiRoute = nullptr;
    FormattedEdit *distMi = nullptr;
    QLabel *StaticText5 = nullptr;
    QPushButton *PushButton1 = nullptr;
    FormattedEdit *distkm = nullptr;
    QLabel *StaticText6 = nullptr;

public slots:
    void FromCity_TextChange();
    void ToCity_TextChange();
    // A contextual click in the field at pos; true when the look-up menu item was chosen.
    bool FromCity_MouseDown(const QPoint &pos);
    bool ToCity_MouseDown(const QPoint &pos);
    void PushButton1_Action();
    void worldmap_Paint(QPainter &g);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Builds the scene again when the route, the canvas or the airports changed since it was
    // built, and writes the distance fields from it.
    void updateScene();
    // Airports written anywhere (the change notice): the scene is built and drawn again.
    void redrawAfterAirportChange(CodeTable table);

    void buildLayout();
    void singleRouteChanged(QLineEdit *field, QLabel *cityLabel, bool &exists);
    // Shows the city of a three-character code in the label and sets the flag to whether it was found.
    void lookUpCity(const QString &code, QLabel *cityLabel, bool &exists);
    bool lookupAirport(QLineEdit *field, const QPoint &pos);

    // The scene and what it was built for; its drawing, made at the first paint after a build.
    MapScene::Scene m_scene;
    MapScene::State m_sceneState;
    QSize m_sceneCanvas;
    bool m_sceneBuilt = false;
    QImage m_overlay;
};
