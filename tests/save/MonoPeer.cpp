/*
 * Starts other programs, waits for them to end, and moves whole files to and from memory for the
 * tests. MonoPeer::Run puts the runtime and the peer in front of the caller's arguments and passes
 * the line to RunProgram, which sends both output streams to files in a temporary folder and reads
 * them back once the child has ended. Failures come back in the result and do not throw: a program
 * that did not start, or was ended by a signal, keeps the status of -1.
 */
#include "save/MonoPeer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

extern char** environ;

namespace vantor::test {

namespace {

// A file that cannot be opened reads as empty text, so callers cannot tell it from an empty one.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

bool MonoPeer::Available() {
  std::string mono = VANTOR_MONO, peer = VANTOR_SAVE_PEER;
  return !mono.empty() && !peer.empty() && ::access(mono.c_str(), X_OK) == 0 && ::access(peer.c_str(), R_OK) == 0;
}

PeerRun MonoPeer::Run(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {VANTOR_MONO, VANTOR_SAVE_PEER};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv);
}

PeerRun RunProgram(const std::vector<std::string>& argv) {
  TempDir dir;
  std::string out = dir.File("out"), err = dir.File("err");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // With files instead of pipes the child can fill either stream without blocking while the parent
  // sits in waitpid.
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  PeerRun run;
  // posix_spawn does not search PATH, so argv[0] must be a path to the program.
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = Slurp(out);
  run.err = Slurp(err);
  return run;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::string s = Slurp(path);
  return {s.begin(), s.end()};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace vantor::test
