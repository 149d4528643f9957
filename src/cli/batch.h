// Many pictures in one process: the lines of a batch, or the pictures a sweep makes, drawn on
// several threads, each picture's files written whole or not at all.
#pragma once

#include <functional>
#include <string>

#include "cli/options.h"
#include "errors/user_error.h"

namespace goldspiral {

// How a failure reads on standard error: the renderer's own words for it.
using MessageOf = std::function<std::string(const UserError&)>;

// Draws every line of the batch in `path` ("-" for standard input) on `jobs` threads. A line
// that fails is reported as "goldspiral-render: line N: MESSAGE" and the others go on. Two
// lines that would write one file are refused before anything is written: a file is read
// twice for that, first keeping only a hash of each name; standard input, read as it goes,
// refuses the later line. Returns the exit status: 0, or 1 if any line failed.
int runBatch(const std::string& path, int jobs, const MessageOf& messageOf);

// Draws a picture for every combination of the sweeps' values, its names filled from its
// fields, on `jobs` threads; a picture that fails is reported by its values and the others go
// on. Throws UsageError, before anything is written, where two pictures would write one file,
// and AnimationError where a sweep cannot be made. Returns 0, or 1 if any picture failed.
int runSweep(const RenderOptions& options, int jobs, const MessageOf& messageOf);

}  // namespace goldspiral
