// A table's column widths kept in the settings: the settings put them in place at every
// load, a drag puts the new width into the settings, for the save at the close to write.
#pragma once

#include "base/Settings.h"

class QTableView;

namespace startup {

void bindColumnWidths(QTableView *view, Settings &settings, Settings::Table table);

} // namespace startup
