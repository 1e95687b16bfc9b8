// Where the program's own clips are found.
#pragma once

#include <QString>

namespace startup {

// The clip beside the program (the build tree), or in the data folder of an installation
// (<prefix>/share/kelvaro/media); empty when neither has it.
QString programMediaFile(const QString &name);

} // namespace startup
