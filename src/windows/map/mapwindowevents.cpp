// The route map's handlers: the two airport fields, their contextual look-up, Plot Route, Return
// and the paint of the canvas.

#include "windows/map/mapwindow.h"

#include "controls/codecapitals.h"
#include "controls/formattededit.h"
#include "controls/windowregistry.h"
#include "data/common/codecase.h"
#include "windows/codes/airportwindow.h"
#include "windows/general/appservices.h"
#include "windows/map/mapdrawing.h"
#include "windows/map/worldmapcanvas.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

void mapWindow::FromCity_TextChange()
{
    singleRouteChanged(FromCity, fromCityLong, fromCityExists);
}

void mapWindow::ToCity_TextChange()
{
    singleRouteChanged(ToCity, toCityLong, toCityExists);
}

void mapWindow::singleRouteChanged(QLineEdit *field, QLabel *cityLabel, bool &exists)
{
    // The write runs this handler again on the capitals, which does the rest.
    if (capitalsInPlace(field))
        return;
    const QString code = field->text();
    field->setCursorPosition(int(code.size()));
    if (code.size() == 3)
        field->setSelection(0, 3);
    lookUpCity(code, cityLabel, exists);
    worldmap->update();
}

void mapWindow::lookUpCity(const QString &code, QLabel *cityLabel, bool &exists)
{
    // The flag holds only while the field holds a found code.
    exists = false;
    cityLabel->clear();
    if (code.size() != 3)
        return;
    // A code stored in another case (a reload or the import keeps the file's) is found too.
    if (const auto city = MapScene::cityName(App()->database(), code)) {
        cityLabel->setText(*city);
        exists = true;
    }
}

bool mapWindow::FromCity_MouseDown(const QPoint &pos)
{
    return lookupAirport(FromCity, pos);
}

bool mapWindow::ToCity_MouseDown(const QPoint &pos)
{
    return lookupAirport(ToCity, pos);
}

bool mapWindow::lookupAirport(QLineEdit *field, const QPoint &pos)
{
    const int chosen = App()->prompts().popupMenu({QStringLiteral("Lookup Airport Code...")}, field->mapToGlobal(pos));
    if (chosen != 0)
        return false;
    // The airport window's double-click writes the picked code back into this field.
    airportWindow *codes = WindowRegistry::instance<airportWindow>();
    codes->askFor(field == FromCity ? PickKey::MapFromCity : PickKey::MapToCity);
    if (field->text().isEmpty()) {
        codes->lookupItem->setCurrentIndex(1); // "City Name"
    } else {
        // A code is looked up as a code, whatever column the popup last held.
        codes->lookupItem->setCurrentIndex(0); // "Airport Code"
        codes->lookupValue->setText(field->text());
        codes->pushLookup();
        codes->lookupValue->setSelection(0, 3);
    }
    codes->Show();
    codes->lookupValue->setFocus();
    return true;
}

void mapWindow::PushButton1_Action()
{
    // The list goes into capitals as one step the user can undo.
    const QString route = CodeCase::capitals(multiRoute->text());
    if (route != multiRoute->text()) {
        multiRoute->selectAll();
        multiRoute->insert(route);
    }
    multiRoute->setCursorPosition(int(multiRoute->text().size()));
    plotTheRoute = true;
    worldmap->update();
}

void mapWindow::keyPressEvent(QKeyEvent *event)
{
    // Return or Enter that no field took pushes the default button, Plot Route.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        PushButton1->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void mapWindow::updateScene()
{
    Database &db = App()->database();
    const MapScene::State now = state();
    if (m_sceneBuilt && now == m_sceneState && worldmap->size() == m_sceneCanvas)
        return;
    m_scene = MapScene::build(now, db, worldmap->size());
    m_sceneState = now;
    m_sceneCanvas = worldmap->size();
    m_sceneBuilt = true;
    m_overlay = QImage();
    cityExists = m_scene.cityExists;
    distMiS->setText(m_scene.distMiS);
    distkmS->setText(m_scene.distkmS);
    if (m_scene.distMi)
        distMi->setText(*m_scene.distMi);
    if (m_scene.distkm)
        distkm->setText(*m_scene.distkm);
}

void mapWindow::redrawAfterAirportChange(CodeTable table)
{
    if (table != CodeTable::Airports)
        return;
    // The codes shown may have been added, renamed or deleted: each is looked up again.
    lookUpCity(FromCity->text(), fromCityLong, fromCityExists);
    lookUpCity(ToCity->text(), toCityLong, toCityExists);
    m_sceneBuilt = false;
    worldmap->update();
}

void mapWindow::worldmap_Paint(QPainter &g)
{
    updateScene();
    // The scene is drawn once over a transparent picture; every paint until it changes shows that.
    if (m_overlay.isNull()) {
        const qreal ratio = worldmap->devicePixelRatioF();
        m_overlay = QImage(m_sceneCanvas * ratio, QImage::Format_ARGB32_Premultiplied);
        m_overlay.setDevicePixelRatio(ratio);
        m_overlay.fill(Qt::transparent);
        MapScene::draw(m_overlay, m_scene, g.font());
    }
    g.drawImage(0, 0, m_overlay);
}
