#include "startup/StartupWork.h"

#include "widgets/Services.h"

namespace startup {

void loadChoosers(Services &services)
{
    services.report(services.session.loadChooserLists());
}

} // namespace startup
