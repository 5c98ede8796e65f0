#include "offline/support/MountNamespace.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace quorvex::offline::fixtures {

std::optional<std::string> InMountNamespace(const std::function<bool()>& mountThere,
                                            const std::function<std::string()>& body) {
    char result[] = "/tmp/quorvex-mount-namespace-XXXXXX";
    const int fd = mkstemp(result);
    if (fd < 0)
        return std::nullopt;
    close(fd);
    const pid_t child = fork();
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 || !mountThere())
            _exit(77);
        std::ofstream(result, std::ios::binary) << body();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::optional<std::string> text;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        std::ifstream file(result, std::ios::binary);
        text = std::string(std::istreambuf_iterator<char>(file), {});
    }
    unlink(result);
    return text;
}

std::optional<OfflineRun> RunQuorvexOfflineIn(const std::function<bool()>& mountThere,
                                              const std::vector<std::string>& args) {
    std::optional<std::string> text = InMountNamespace(mountThere, [&] {
        OfflineRun run = RunQuorvexOffline(args);
        return std::to_string(run.ExitCode) + '\0' + run.Out + '\0' + run.Err;
    });
    if (!text)
        return std::nullopt;
    const std::size_t first = text->find('\0');
    const std::size_t second = text->find('\0', first + 1);
    return OfflineRun{std::stoi(text->substr(0, first)),
                      text->substr(first + 1, second - first - 1), text->substr(second + 1)};
}

} // namespace quorvex::offline::fixtures
