#include "StartupWork.h"

#include "AddOthersDiskDialog.h"
#include "AddOwnDiskDialog.h"
#include "EditDiskWindow.h"
#include "GiveDialog.h"
#include "Services.h"

namespace startup {
namespace {

QStringList loadOrCreate(Services &services, const QString &fileName)
{
    if (std::optional<QStringList> lines = services.catalogue.loadList(fileName))
        return *lines;
    services.reportWrite(services.catalogue.writeList(fileName, {}));
    return {};
}

} // namespace

void loadChoosers(Services &services, TForm2 &addOwn, TForm7 &addOthers, TForm3 &give, TForm14 &edit)
{
    const QStringList types = loadOrCreate(services, kTypeList);
    addOwn.setTypes(types);
    addOthers.setTypes(types);
    addOthers.setOwners(loadOrCreate(services, kOwnerList));
    give.setDebtors(loadOrCreate(services, kDebtorList));
    edit.setTypes(types);
}

} // namespace startup
