/*
 * Holds one delivery function per pick key, in a table indexed by the key's value: add fills or
 * replaces a slot, and deliver calls it, reporting nothing delivered while the slot is empty.
 */
#include "windows/codes/picktargets.h"

#include <QLineEdit>

namespace PickTargets {

namespace {
std::array<Deliver, allPickKeys.size()> &targets()
{
    static std::array<Deliver, allPickKeys.size()> registered;
    return registered;
}
} // namespace

void add(PickKey key, Deliver deliver)
{
    targets().at(size_t(key)) = std::move(deliver);
}

bool registered(PickKey key)
{
    return bool(targets().at(size_t(key)));
}

PickTarget deliver(PickKey key, const QString &code)
{
    const Deliver &target = targets().at(size_t(key));
    if (!target)
        return {};
    // Delivered even when the target returns nullptr, so a caller must not read a null focus as a
    // failed pick.
    return {true, target(code)};
}

QWidget *replaceText(QLineEdit *field, const QString &code, int length)
{
    field->setText(code);
    field->setSelection(0, length);
    return field;
}

} // namespace PickTargets
