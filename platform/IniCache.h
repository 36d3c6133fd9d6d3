#pragma once
#include "platform/IniFile.h"

#include <memory>

// Ini files read again and again while they stay as they are (the panel model list, the
// settings the editor keeps, the tool window places): each is parsed once and parsed again
// only after its size, inode or modification time changed.
namespace IniCache {
// The file as IniFile would read it now; a missing file gives one not Loaded().
std::shared_ptr<const IniFile> Read(const QString& fileName);
// Called by the editor's own writes: the next Read parses the file again, whatever its times.
void Forget(const QString& fileName);
}
