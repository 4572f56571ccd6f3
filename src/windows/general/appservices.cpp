/*
 * App() hands out one global pointer to the running services. The constructor sets it and asserts
 * that no other instance is set, and the destructor clears it, so App() is null outside that
 * lifetime.
 */
#include "windows/general/appservices.h"

#include "data/flights/flightlisting.h"

#include <QDir>

namespace {
AppServices *theServices = nullptr;
}

AppServices *App()
{
    return theServices;
}

AppServices::AppServices(const QString &appDir, std::unique_ptr<Prompts> prompts, std::unique_ptr<Clock> clock)
    : m_prompts(std::move(prompts)), m_database(makeDatabase()), m_appDir(appDir), m_clock(std::move(clock)),
      m_changes(std::make_unique<ChangeNotice>())
{
    Q_ASSERT(!theServices);
    theServices = this;
}

AppServices::~AppServices()
{
    theServices = nullptr;
}

std::unique_ptr<FlightListing::ReadAhead> AppServices::takeListAhead()
{
    // Moving the rows out leaves the member empty, so a second call returns null.
    return std::move(m_listAhead);
}

QString AppServices::appFile(const QString &name) const
{
    return QDir(m_appDir).filePath(name);
}
