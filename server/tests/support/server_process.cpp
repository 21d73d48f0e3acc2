/*
 * Runs shell commands and the server program as child processes for tests. The server's output
 * goes to a log file, which the constructor polls for the announced port and the destructor quotes
 * when the process ended unexpectedly. A failed start does not throw: port() stays 0.
 */
#include "support/server_process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <thread>
#include <vector>

namespace curavel::testing {

// Collects output until the pipe closes, then pclose waits for the shell and yields its status. An
// exit with 3 gives 3; a shell ended by a signal gives -1. Standard error is captured only if the
// command line redirects it.
std::string runCommand(const std::string &commandLine, int *exitCode)
{
    std::string output;
    FILE *pipe = popen(commandLine.c_str(), "r");
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), n);
    const int status = pclose(pipe);
    if (exitCode)
        *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

namespace {
// Several instances may serve one data folder, each with a log of its own.
int nextLogNumber()
{
    static std::atomic<int> started = 0;
    return ++started;
}
} // namespace

ServerProcess::ServerProcess(const std::string &binary, const std::filesystem::path &dataFolder,
                             const std::vector<std::string> &options)
    : m_log(dataFolder / ("serve-" + std::to_string(nextLogNumber()) + ".log"))
{
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, m_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // This must follow the opening of standard output, since it duplicates that descriptor to send
    // both streams to one file.
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    std::vector<std::string> arguments{binary, "serve", "--data", dataFolder.string(), "--port", "0"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    std::vector<char *> argv;
    // argv points into the strings of `arguments`, so that vector must not change from here until
    // the spawn.
    for (auto &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int failed = posix_spawn(&m_pid, binary.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (failed) {
        m_pid = -1;
        return;
    }
    // The pattern includes the newline so that a half-written line cannot yield a shortened port,
    // such as 431 from 43127.
    const std::regex announced(R"(listening on 127\.0\.0\.1:(\d+)\n)");
    // 400 rounds of 50 ms allow about 20 seconds.
    for (int i = 0; i < 400; ++i) {
        std::smatch found;
        const std::string text = log();
        if (std::regex_search(text, found, announced)) {
            m_port = std::stoi(found[1]);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

ServerProcess::~ServerProcess()
{
    if (m_pid <= 0)
        return;
    int status = 0;
    // A result of 0 means the server is still running. Otherwise this call has already collected
    // its status, and no signal is sent.
    if (waitpid(m_pid, &status, WNOHANG) == 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, &status, 0);
    }
    // Anything but the stop asked for (a crash, a sanitizer's report) fails the test that ran it.
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGTERM)
        ADD_FAILURE() << "the server ended by itself (wait status " << status << "):\n" << log();
}

std::string ServerProcess::log() const
{
    std::ifstream in(m_log);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace curavel::testing
