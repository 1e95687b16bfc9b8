// What the first refresh runs once before the program is shown.
#pragma once

struct Services;
class TForm2;
class TForm3;
class TForm7;
class TForm14;

namespace startup {

// Fills the dialogs' choosers from the list files, creating a list file that cannot be read.
void loadChoosers(Services &services, TForm2 &addOwn, TForm7 &addOthers, TForm3 &give, TForm14 &edit);

} // namespace startup
