// The string library's version check when the splash closes.
#pragma once

#include <QString>

#include <optional>

namespace startup {

// The warning for a version text, or nothing when the library passes.
std::optional<QString> versionWarning(const QString &versionText);

} // namespace startup
