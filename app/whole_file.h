#pragma once

#include <string>
#include <string_view>

namespace app {

// The files the program writes (a picture) are written whole or not at all: into a
// temporary file beside the target, synced to the disk, then renamed over it, so that a
// reader, an interrupt or a full disk finds the old file or the new one and never a
// part of it.

// What stops `path` from being written, in words for the error line after the path, or
// empty when nothing does: tried as the writing will do it, by making (and removing) a
// temporary file beside it. Called before any computing, so that a run is not wasted.
std::string whyNotWritable(const std::string& path);

// Writes `contents` to `path` whole, the interrupting signals held off until the new file
// is in place (they then act as usual). A file that is there keeps its permissions; a new
// one gets those the user's umask gives. A path to a device or a pipe (/dev/stdout) is
// written straight. Empty when done, else what went wrong, in words for the error line
// after the path; the old file is then as it was and no temporary file is left.
std::string writeWholeFile(const std::string& path, std::string_view contents);

}  // namespace app
