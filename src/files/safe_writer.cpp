// Several files at once: staged together, put in place together.
#include "files/safe_writer.h"

#include <algorithm>
#include <memory>

#include "files/signal_masks.h"

namespace goldspiral {

void writeFileSafely(const std::string& path, std::span<const std::uint8_t> bytes) {
  writeFilesSafely({{path, Pieces{bytes}}});
}

void writeFilesSafely(const std::vector<FileToWrite>& files, const std::function<void()>& beforeCommit,
                      const std::vector<StagedFile*>& streamed) {
  // The streamed files come first: they are staged already.
  std::vector<std::unique_ptr<StagedFile>> owned;
  std::vector<StagedFile*> staged;
  for (StagedFile* file : streamed) {
    for (const StagedFile* other : staged)
      if (other->identity() == file->identity())
        throw FileCreateError(file->shown(), EINVAL, "the same file as " + other->shown());
    staged.push_back(file);
  }
  for (const FileToWrite& file : files) {
    owned.push_back(std::make_unique<StagedFile>(file.path, file.pieces));
    for (const StagedFile* other : staged)
      if (other->identity() == owned.back()->identity())
        throw FileCreateError(owned.back()->shown(), EINVAL, "the same file as " + other->shown());
    staged.push_back(owned.back().get());
  }
  std::vector<StagedFile*> inPlace;
  for (StagedFile* file : staged)
    if (file->inPlace()) inPlace.push_back(file);
  std::sort(inPlace.begin(), inPlace.end(), [](const StagedFile* a, const StagedFile* b) {
    return std::pair(a->identity().device, a->identity().inode) < std::pair(b->identity().device, b->identity().inode);
  });
  for (StagedFile* file : inPlace) file->lock();
  if (beforeCommit) beforeCommit();
  // A request to stop waits until every file is in place, unless one is a pipe or a device that
  // may block for good.
  const bool mayBlock =
      std::any_of(staged.begin(), staged.end(), [](const StagedFile* file) { return file->inPlace() && !file->regular(); });
  const HeldStopSignals held(!mayBlock);
  for (StagedFile* file : staged) file->commit();
}

}  // namespace goldspiral
