/*
 * Keeps a program-wide registry of delivery callbacks, keyed by caller name with case ignored;
 * deliver hands a code to the caller's callback.
 */
#include "codes/picktargets.h"

#include <QHash>
#include <QLineEdit>

namespace PickTargets {

namespace {
QHash<QString, Deliver> &registered()
{
    static QHash<QString, Deliver> targets;
    return targets;
}
} // namespace

void add(const QString &caller, Deliver deliver)
{
    // Registering a caller again replaces its earlier callback.
    registered().insert(caller.toLower(), std::move(deliver));
}

PickTarget deliver(const QString &servedCaller, const QString &code)
{
    const auto found = registered().constFind(servedCaller.toLower());
    if (found == registered().cend())
        return {};
    return {true, (*found)(code)};
}

QWidget *replaceText(QLineEdit *field, const QString &code, int length)
{
    field->setText(code);
    field->setSelection(0, length);
    return field;
}

} // namespace PickTargets
