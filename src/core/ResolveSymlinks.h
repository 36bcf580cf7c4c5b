// Follows a chain of symbolic links to the file it finally names, so that checks, locks
// and writes all act on the same file whichever link the user handed over.
#pragma once

#include <QString>

#include <optional>

// Links followed before a chain counts as a loop, as the system's own limit.
constexpr int MaxSymlinkHops = 40;

// The absolute path at the end of the chain that starts at path, its folder without
// any link or "..": the path itself when it is no link, and the missing target of a
// dangling link (a first save creates it). Nothing, with the system's reason in
// failureReason, for a chain longer than MaxSymlinkHops or a link that cannot be read.
[[nodiscard]] std::optional<QString> ResolveSymlinks(const QString &path, QString &failureReason);
