#pragma once
// Starting a child program with its stdout on a pipe, for tests that drive real executables.
#include <spawn.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace kora::teste {

// Starts args[0] (looked up in PATH) with env_extra ahead of the inherited environment
// (the first occurrence wins). Returns the pid, or -1; *leitura gets the stdout pipe.
inline pid_t lancar(std::vector<std::string> args, const std::vector<std::string>& env_extra, int* leitura) {
  *leitura = -1;
  int canos[2];
  if (::pipe(canos) != 0) return -1;
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_adddup2(&acoes, canos[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&acoes, canos[0]);
  posix_spawn_file_actions_addclose(&acoes, canos[1]);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_txt = env_extra;
  for (char** e = environ; *e; ++e) env_txt.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& e : env_txt) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &acoes, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&acoes);
  ::close(canos[1]);
  *leitura = canos[0];
  return pid;
}

}  // namespace kora::teste
