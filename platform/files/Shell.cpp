/*
 * Starts external programs from argument vectors, so a file name or address reaches them as a
 * single argument with no shell parsing. The open and print functions check their input, build the
 * vector and pass it to launch, which calls the replacement launcher when one is set and
 * startDetached otherwise. runAndWait does not go through the replacement.
 */
#include "platform/files/Shell.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <thread>

#include "platform/files/Settings.h"

extern char** environ;

namespace files {

namespace {

std::mutex launcherMutex;
std::function<bool(const std::vector<std::string>&)> launcher;

pid_t spawn(const std::vector<std::string>& argv) {
    if (argv.empty())
        return -1;
    // The pointers borrow from argv's strings, which outlive the call; the closing null marks the
    // vector's end.
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return -1;
    return pid;
}

bool launch(std::vector<std::string> argv) {
    std::function<bool(const std::vector<std::string>&)> l;
    {
        // Copied under the lock but called after its release, so a launcher may itself call
        // setShellLauncher without deadlock.
        std::lock_guard lock(launcherMutex);
        l = launcher;
    }
    return l ? l(argv) : startDetached(argv);
}

} // namespace

int runAndWait(const std::vector<std::string>& argv) {
    pid_t pid = spawn(argv);
    if (pid < 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    if (WIFEXITED(status)) {
        // posix_spawnp reports a missing program through the child's status 127.
        return WEXITSTATUS(status);
    }
    // Ended by a signal, so there is no exit status to give.
    return -1;
}

bool startDetached(const std::vector<std::string>& argv) {
    pid_t pid = spawn(argv);
    if (pid < 0)
        return false;
    // A child that is not waited for stays a zombie, so a detached thread collects it; true says
    // only that it started.
    std::thread([pid] {
        int status;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

bool openFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return false;
    // An absolute path never reads as an option.
    return launch({"xdg-open", std::filesystem::absolute(file, ec).string()});
}

bool openUrl(const std::string& url) {
    // Only a web address: never a local file or an option of the opener.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return false;
    // The cast keeps UTF-8 bytes above 127 from comparing as negative where char is signed.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ') return false;
    return launch({"xdg-open", url});
}

bool printFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return false;
    std::vector<std::string> lp{"lp"};
    if (std::string queue = pdfPrinter(); !queue.empty()) lp.insert(lp.end(), {"-d", queue});
    // For a queue Q the arguments are lp -d Q -- /path/file; "--" ends the options.
    lp.insert(lp.end(), {"--", std::filesystem::absolute(file, ec).string()});
    return launch(lp);
}

void setShellLauncher(std::function<bool(const std::vector<std::string>&)> l) {
    std::lock_guard lock(launcherMutex);
    launcher = std::move(l);
}

} // namespace files
