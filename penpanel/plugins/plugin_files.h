#pragma once
// What the plug-in pages do to plug-in folders on disk: install a downloaded
// archive as one plug-in folder, remove one, and end a plug-in's processes.
// Only this user's processes whose executable lies inside the plug-in's own
// folder are ended, never others that merely share the executable's name.

#include <QString>

namespace penpanel {

// A folder name that is one plain path component.
bool IsSafePluginFolderName(const QString& name);
// Ends (SIGKILL) this user's processes whose executable lies below `folder`;
// returns how many were signalled.
int KillProcessesInFolder(const QString& folder);
// Unpacks `archive` into <pluginDir>/<folderName>, replacing an earlier copy.
// The archive is unpacked into a fresh folder beside it first, so an archive
// with entries outside its target ("../", absolute names), a damaged one or
// an unsafe folder name changes nothing; such a refusal is logged. True when
// the new folder is in place.
bool InstallPluginArchive(const QString& archive, const QString& pluginDir, const QString& folderName);
// Ends the plug-in's processes and deletes the folder holding `exePath`,
// when that folder is a sub-folder of one of the plug-in folders.
bool RemovePluginFolder(const QString& exePath);

}  // namespace penpanel
