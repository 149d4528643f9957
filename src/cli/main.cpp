// goldspiral-render: the drawing of the window from the command line, as the files of every
// output kind, a video, or a trace.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cli/batch.h"
#include "cli/help_text.h"
#include "cli/options.h"
#include "cli/progress_line.h"
#include "drawing/drawing_errors.h"
#include "errors/full_stop.h"
#include "errors/shown_text.h"
#include "files/safe_writer.h"
#include "fonts/font_config.h"
#include "output/output_pipeline.h"
#include "sheet/contact_sheet.h"

using namespace goldspiral;

namespace {

constexpr const char* program = "goldspiral-render";

// Messages go out with one write each, so that nothing can stop one half-way.
void complain(const std::string& message) {
  const std::string line = std::string(program) + ": " + message + "\n";
  [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
}

std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Standard output is written like any file: a full or closed one is a write error.
void writeToStandardOutput(const Pieces& pieces) {
  if (!writeAll(STDOUT_FILENO, pieces)) throw FileWriteError(errno, "standard output");
}

void printTrace(const PaintOps& ops) {
  std::string out;
  for (const PaintOp& op : ops)
    if (paintsSomething(op)) out += traceLine(op) + '\n';
  writeToStandardOutput({bytesOf(out)});
}

// Numbers need the stand-in face; say once what writes them when it is missing.
void warnOfAMissingFace(const PaintOps& ops, TextPainter& text) {
  bool numbers = false;
  for (const PaintOp& op : ops) numbers = numbers || op.kind == PaintOp::Kind::Text;
  if (!numbers) return;
  const FontFace& face = text.face();
  if (!face.loaded())
    complain("warning: no font is installed; the numbers cannot be drawn");
  else if (face.familyName() != standInFontFamily)
    complain("warning: " + std::string(standInFontFamily) + " is not installed; the numbers are written in " +
             oneLine(face.familyName()));
}

// The pictures, documents or video the options name, and the trace: on a terminal, a line tells
// how far an output painted in bands or a video has come.
int render(const RenderOptions& options) {
  const OutputRequest request = requestOf(options);
  OutputEvents events;
  if (options.trace) events.recorded = printTrace;
  events.made = warnOfAMissingFace;
  std::optional<Progress> line;
  events.progress = [&](const Output* output, long long done, long long of) {
    if (output == nullptr) return true;  // the outputs held whole take no line
    if (!line) line.emplace(output->path);
    line->done(done, of);
    if (done == of) line.reset();  // each ends before the next begins
    return true;
  };
  writeOutputs(request, events);
  return 0;
}

// The message a user reads, on one line with its values shown safely: which option a bad value
// came from, and the file and the system's reason for a file that failed.
std::string messageOf(const UserError& e) {
  std::string message = oneLine(e.what());
  if (const auto* conversion = dynamic_cast<const ConversionError*>(&e); conversion != nullptr) {
    message = ConversionError(shownValue(conversion->text)).what();
    if (conversion->field) message = std::string(infoOf(*conversion->field).option) + ": " + message;
  }
  if (const auto* file = dynamic_cast<const FileError*>(&e); file != nullptr) {
    std::string reason = oneLine(file->reason());
    // A write error's text is the save's own; the file it concerns goes beside it.
    if (dynamic_cast<const FileWriteError*>(&e) != nullptr && !file->file().empty())
      reason = oneLine(file->file()) + (reason.empty() ? "" : ": " + reason);
    if (!reason.empty()) message += " (" + reason + ")";
  }
  return withFullStop(message);
}

// A standard descriptor that is closed is held by /dev/null opened for reading, so that no
// file the program opens takes its number: standard output written there is still refused, as
// a closed one is.
void holdClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int held = open("/dev/null", O_RDONLY | O_NOCTTY);
    if (held >= 0 && held != fd) {
      dup2(held, fd);
      close(held);
    }
  }
}

// With almost no memory left not even the exception that says so can be made: the program says it
// before it tries anything, when it cannot have a little room to start in.
bool roomToStart() {
  constexpr std::size_t room = std::size_t{1} << 20;
  void* start = mmap(nullptr, room, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (start == MAP_FAILED) return false;
  munmap(start, room);
  return true;
}

int run(int argc, char** argv) {
  // The whole command line is read before any file it names, which resolving reads in its order.
  const CommandLine line = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  RenderOptions options;
  try {
    options = resolveCommandLine(line);
  } catch (const UsageError& e) {
    complain(oneLine(e.what()) + " (see " + program + " --help)");
    return 2;
  }
  if (options.help) {
    writeToStandardOutput({bytesOf(helpText())});
    return 0;
  }
  if (options.version) {
    writeToStandardOutput({bytesOf(std::string(program) + " " + GOLDSPIRAL_VERSION + "\n")});
    return 0;
  }
  const int jobs = options.jobs.value_or(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
  if (!options.batchPath.empty()) return runBatch(options.batchPath, jobs, messageOf);
  if (options.grid) {
    writeContactSheet({.recipe = options.recipe,
                       .grid = *options.grid,
                       .cellSize = options.cellSize.value_or(ContactSheet::defaultCellSize),
                       .dpi = options.dpi,
                       .outputs = options.outputs,
                       .svgOutlines = options.svgOutlines},
                      jobs);
    return 0;
  }
  if (!options.sweeps.empty()) {
    try {
      return runSweep(options, jobs, messageOf);
    } catch (const UsageError& e) {
      complain(oneLine(e.what()) + " (see " + program + " --help)");
      return 2;
    }
  }
  return render(options);
}

}  // namespace

int main(int argc, char** argv) {
  holdClosedStandardDescriptors();
  static const char outOfMemory[] = "goldspiral-render: メモリが足りません (out of memory)\n";
  if (!roomToStart()) {
    [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, outOfMemory, sizeof outOfMemory - 1);
    return 1;
  }
  try {
    return run(argc, argv);
  } catch (const UserError& e) {
    complain(messageOf(e));
  } catch (const std::bad_alloc&) {
    [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, outOfMemory, sizeof outOfMemory - 1);
  } catch (const std::exception& e) {
    // A library's own failure (a stream that cannot read, a size beyond its reach).
    complain(withFullStop(oneLine(e.what())));
  }
  return 1;
}
