// Runs a program with arguments through the shell and keeps its exit code and output.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace goldspiral::testing {

struct CommandResult {
  int exitCode = -1;
  std::string out, err;
};

inline std::string shellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline CommandResult runCommand(const std::string& program, const std::vector<std::string>& args) {
  // One file per process: ctest runs the tests of one binary side by side.
  const std::string errFile = ::testing::TempDir() + "/command_stderr." + std::to_string(getpid()) + ".txt";
  std::string command = shellQuote(program);
  for (const std::string& a : args) command += ' ' + shellQuote(a);
  command += " 2>" + shellQuote(errFile) + " </dev/null";
  CommandResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[65536];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  {
    std::ifstream err(errFile);
    std::stringstream s;
    s << err.rdbuf();
    result.err = s.str();
  }
  std::remove(errFile.c_str());
  return result;
}

inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace goldspiral::testing
