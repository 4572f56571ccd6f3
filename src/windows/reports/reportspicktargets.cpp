// The reports window's code-list filters that take a code picked in a code window.

#include "windows/reports/reportswindow.h"

#include "controls/windowregistry.h"
#include "windows/codes/codepickback.h"
#include "windows/codes/picktargets.h"

#include <QLineEdit>

// Each filter (airlinesQ, fromCitiesQ, toCitiesQ, classesQ, aircraftQ) gets the code appended by
// the comma rule, with the insertion point at the end. Referring to the reports window opens it
// again, in its design state, when it was closed meanwhile.
void reportsWindow::registerPickTargets()
{
    for (PickKey key : {PickKey::AirlinesQ, PickKey::FromCitiesQ, PickKey::ToCitiesQ, PickKey::ClassesQ, PickKey::AircraftQ}) {
        PickTargets::add(key, [key](const QString &code) -> QWidget * {
            // The filter's objectName is the text its key asks with.
            QLineEdit *field = WindowRegistry::instance<reportsWindow>()->codeField(pickKeyCaller(key));
            field->setText(CodePickBack::appendCode(field->text(), code));
            field->setCursorPosition(int(field->text().size()));
            return field;
        });
    }
}
