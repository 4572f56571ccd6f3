// The reports window's code-list filters that take a code picked in a code window.

#include "reports/reportswindow.h"

#include "codes/codelookup.h"
#include "codes/picktargets.h"
#include "platform/windowregistry.h"

#include <QLineEdit>

// Each filter (airlinesQ, fromCitiesQ, toCitiesQ, classesQ, aircraftQ) gets the code appended by
// the comma rule, with the insertion point at the end. Referring to the reports window opens it
// again, in its design state, when it was closed meanwhile.
void reportsWindow::registerPickTargets()
{
    for (const char *name : {"airlinesQ", "fromCitiesQ", "toCitiesQ", "classesQ", "aircraftQ"}) {
        const QString caller = QLatin1String(name);
        PickTargets::add(caller, [caller](const QString &code) -> QWidget * {
            QLineEdit *field = WindowRegistry::instance<reportsWindow>()->codeField(caller);
            field->setText(CodeLookup::appendCode(field->text(), code));
            field->setCursorPosition(int(field->text().size()));
            return field;
        });
    }
}
