// What the first refresh runs once before the program is shown.
#pragma once

struct Services;

namespace startup {

// Loads the choosers' lists from the list files, creating a list file that cannot be read.
void loadChoosers(Services &services);

} // namespace startup
