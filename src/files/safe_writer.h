// Writing whole files so that a failed save never damages what was there before: one file or
// several at once, each a StagedFile.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "errors/file_errors.h"
#include "files/bytes.h"
#include "files/file_identity.h"
#include "files/staged_file.h"
#include "files/write_all.h"

namespace goldspiral {

// Writes bytes to path, replacing an existing file without asking.
void writeFileSafely(const std::string& path, std::span<const std::uint8_t> bytes);

// Writes several files: all are staged (the in-place ones locked and reserved, in one order for
// every process, so that two writers of the same files cannot wait on each other) before any is
// put in place, so a failure on one leaves every target as it was. beforeCommit, if given, runs
// between (the renderer's standard output). Two paths that name one file are refused.
struct FileToWrite {
  std::string path;
  Pieces pieces;
};
// Files given their bytes by append() beforehand (streamed) are held to the same rules and put
// in place with the rest, after beforeCommit.
void writeFilesSafely(const std::vector<FileToWrite>& files, const std::function<void()>& beforeCommit = {},
                      const std::vector<StagedFile*>& streamed = {});

}  // namespace goldspiral
